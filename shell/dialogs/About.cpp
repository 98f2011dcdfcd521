#include "shell/dialogs/About.h"

#include <QMouseEvent>

#include "server/Utilities.h"

const char* const About::kPictureName = ":/images/About_Tamarin.png";

namespace {
void setTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::All, w->foregroundRole(), c);
  w->setPalette(p);
}
}  // namespace

About::About(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
  init();
}

About::~About() = default;

void About::init() {
  setFixedSize(size());
  // A missing picture leaves the frame's plain painting.
  About_Frame->setPaletteBackgroundPixmap(
      NS_Utilities::loadPixmap(QString::fromLatin1(kPictureName)));
  setTextColour(VersionTextLabel, QColor(192, 160, 85));
  setTextColour(noticeTextLabel, QColor(227, 232, 238));
}

void About::showVersion(const QString& model, const QString& version) {
  VersionTextLabel->setText(VersionTextLabel->text().arg(model).arg(version));
  for (QLabel* label : {noticeTextLabel, VersionTextLabel}) {
    QFont f = label->font();
    f.setFamily(QStringLiteral("Orrery Dot Font 3"));
    f.setPointSize(10);
    label->setFont(f);
  }
}

void About::mousePressEvent(QMouseEvent* event) {
  if (event) event->accept();
  close();
}
