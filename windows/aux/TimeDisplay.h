#pragma once
// The time-code counter window: the console's counter in large green digits
// on black, following the time-reference frame setting. Nothing in the
// editor's menus opens it.
#include <QWidget>

#include "ui_TimeDisplay.h"

class TMemAPIBasic;

class TimeDisplay : public QWidget, public Ui::TimeDisplay {
  Q_OBJECT
 public:
  TimeDisplay(QWidget* parent = nullptr, const char* name = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags());
  ~TimeDisplay() override;

  virtual void postInitialize(TMemAPIBasic& server);
  // The constructor's size and background settings again.
  void init();

 public slots:
  virtual void handleRefFramesChange(int frames);
};
