#pragma once
// The legal notice: the text file "Legal/readme.txt" one folder above the
// executable's folder, or a warning naming the file and the error when it
// cannot be read (the dialog then opens empty).
#include <QDialog>
#include <QString>

class QPushButton;
class QTextEdit;

namespace Ui {
class Legal;
}

class Legal : public QDialog {
  Q_OBJECT
 public:
  static const char* const kFontFamily;  // "Sans Serif"

  Legal(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
        Qt::WindowFlags flags = Qt::WindowFlags());
  ~Legal() override;

  void setupFont();
  void setupDocument();

  // The notice file: "<executable folder>/../Legal/readme.txt", or the file
  // set here (tests); an empty path restores the default.
  static QString noticePath();
  static void setNoticePath(const QString& path);
  // The text given to the text area ("" when the file was not read).
  const QString& documentText() const { return m_text; }
  // Whether the file was read.
  bool loaded() const { return m_loaded; }
  // Reads a notice file: every line followed by CR LF; false with the
  // file's error string when it cannot be opened.
  static bool readNotice(const QString& path, QString* text, QString* error);

  QTextEdit* textArea() const;
  QPushButton* okButton() const;

 private:
  Ui::Legal* m_form;
  QString m_text;
  bool m_loaded = false;
};
