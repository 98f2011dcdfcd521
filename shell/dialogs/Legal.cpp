/*
 * Shows a notice text in a dialog that fills itself while it is constructed: fonts first, then the
 * file that noticePath() names, read whole by readNotice(). A failed read leaves the text empty
 * and raises a warning box before the dialog itself is shown.
 */
#include "shell/dialogs/Legal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include "shell/MessageBox.h"
#include <QTextStream>

#include "shell/Fonts.h"
#include "ui_Legal.h"

const char* const Legal::kFontFamily = "Sans Serif";

namespace {
QString& overridePath() {
  static QString path;
  return path;
}
// A notice larger than this is not a notice: it is refused rather than read.
constexpr qint64 kMaxNoticeBytes = 4 * 1024 * 1024;
}  // namespace

Legal::Legal(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_form(new Ui::Legal) {
  m_form->setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
  setupFont();
  setupDocument();
}

// The form object is not a widget, so Qt's parent ownership does not free it; the widgets it
// points to belong to the dialog.
Legal::~Legal() { delete m_form; }

QTextEdit* Legal::textArea() const { return m_form->textArea; }
QPushButton* Legal::okButton() const { return m_form->okButton; }

void Legal::setupFont() {
  // The form's sizes (the OK button's) as pixels, whatever the screen's dpi.
  EditorFonts::setFormFonts(this);
  QFont f = m_form->textArea->font();
  f.setFamily(QString::fromLatin1(kFontFamily));
  EditorFonts::setFormSize(f, 12);
  m_form->textArea->setFont(f);
  m_form->textArea->setTabStopDistance(48);
}

QString Legal::noticePath() {
  if (!overridePath().isEmpty()) return overridePath();
  // cleanPath() folds the "..": with the executable in /opt/app/bin the result is
  // /opt/app/Legal/readme.txt.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../Legal/readme.txt"));
}

void Legal::setNoticePath(const QString& path) { overridePath() = path; }

bool Legal::readNotice(const QString& path, QString* text, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (error) *error = file.errorString();
    return false;
  }
  // The limit is 4 * 1024 * 1024 = 4194304 bytes; a file of exactly that size is still read.
  if (file.size() > kMaxNoticeBytes) {
    if (error)
      *error = QCoreApplication::translate("Legal", "The file is larger than %1 bytes.")
                   .arg(kMaxNoticeBytes);
    return false;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  // readLineInto() strips the line end, so a last line without one gains CR LF as well. An empty
  // file gives "" and still counts as read.
  QString out;
  QString line;
  while (in.readLineInto(&line)) out += line + QStringLiteral("\r\n");
  if (text) *text = out;
  return true;
}

void Legal::setupDocument() {
  const QString path = noticePath();
  QString error;
  m_loaded = readNotice(path, &m_text, &error);
  if (m_loaded) {
    m_form->textArea->setText(m_text);
    return;
  }
  m_text.clear();
  NS_Shell::messageBox(
      QMessageBox::Warning, this, QStringLiteral("Tamarin"),
      QCoreApplication::translate("Legal", "Failed to load \"%1\"\n\n%2\n").arg(path, error),
      QMessageBox::Ok);
}
