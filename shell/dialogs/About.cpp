#include "shell/dialogs/About.h"

#include <QFontDatabase>
#include <QMouseEvent>

#include "server/Utilities.h"
#include "shell/Fonts.h"

const char* const About::kPictureName = ":/images/About_Tamarin.png";

namespace {
void setTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::All, w->foregroundRole(), c);
  w->setPalette(p);
}

// A right-aligned line that its font makes wider than the label grows to
// the left, its right edge kept, so that no character is cut.
void fitLeftwards(QLabel* label) {
  const QRect g = label->geometry();
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
  if (needed <= g.width()) return;
  const int left = qMax(0, g.right() + 1 - needed);
  label->setGeometry(left, g.y(), g.right() + 1 - left, g.height());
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
  const QPixmap picture = NS_Utilities::loadPixmap(QString::fromLatin1(kPictureName));
  if (picture.isNull()) {
    // Without its picture the box keeps a dark panel under its light lines.
    About_Frame->setinsideColor(QColor(34, 38, 46));
    About_Frame->setxRnd(2);
    About_Frame->setyRnd(5);
  }
  About_Frame->setPaletteBackgroundPixmap(picture);
  setTextColour(VersionTextLabel, QColor(192, 160, 85));
  setTextColour(noticeTextLabel, QColor(227, 232, 238));
}

void About::showVersion(const QString& model, const QString& version) {
  VersionTextLabel->setText(VersionTextLabel->text().arg(model).arg(version));
  // A dot font that is not installed would come out as a wide substitute
  // that the lines cannot hold: they keep the form's font then.
  if (QFontDatabase().families().contains(QStringLiteral("Orrery Dot Font 3"))) {
    for (QLabel* label : {noticeTextLabel, VersionTextLabel}) {
      QFont f = label->font();
      f.setFamily(QStringLiteral("Orrery Dot Font 3"));
      EditorFonts::setFormSize(f, 10);
      label->setFont(f);
    }
  }
  for (QLabel* label : {noticeTextLabel, VersionTextLabel}) fitLeftwards(label);
}

void About::mousePressEvent(QMouseEvent* event) {
  if (event) event->accept();
  close();
}
