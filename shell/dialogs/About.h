#pragma once
// The About box: the product picture with the version line and the notice
// line; a mouse press anywhere in it closes it.
#include <QDialog>

#include "ui_About.h"

class TMemAPIBasic;

class About : public QDialog, public Ui::About {
  Q_OBJECT
 public:
  static const char* const kPictureName;  // ":/images/About_Tamarin.png"

  About(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
        Qt::WindowFlags flags = Qt::WindowFlags());
  ~About() override;

  void init();
  void postIntialize(TMemAPIBasic&) {}
  // Fills the version line (%1 model, %2 version) and sets the dot font on
  // both lines, as the help menu shows the box.
  void showVersion(const QString& model, const QString& version);

 public slots:
  void mousePressEvent(QMouseEvent* event) override;
};
