#include "shell/EditorMdiSubWindow.h"

#include "shell/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindowStateChangeEvent>

namespace {

// The smallest pixel size a title is set in: below it the desktop faces no longer read.
constexpr int kSmallestTitlePixels = 8;
// The frame QMdiSubWindow draws round a title bar that has a border.
constexpr int kTitleBorder = 4;
// The editor's style (Fusion) elides the title once more, within its label less this much.
constexpr int kStyleTitleMargin = 14;

// The title bar's own font, as the sub-window draws it until told otherwise.
QFont titleBarFont() { return QApplication::font("QMdiSubWindowTitleBar"); }

// The pixel size of the title bar's font as a 96-dpi screen shows it: a desktop font given in
// points would otherwise take more or fewer pixels with the screen's dpi, and the title bar's
// height (and with it every window's outer size) with them.
int titlePixels(const QFont& f) {
  if (f.pixelSize() > 0) return f.pixelSize();
  return qMax(kSmallestTitlePixels, qRound(f.pointSizeF() * 96.0 / 72.0));
}

}  // namespace

EditorMdiSubWindow::EditorMdiSubWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags) {}

EditorMdiSubWindow::~EditorMdiSubWindow() = default;

QFont EditorMdiSubWindow::titleFont() const {
  return testAttribute(Qt::WA_SetFont) ? font() : titleBarFont();
}

int EditorMdiSubWindow::titleRoom() const {
  QStyleOptionTitleBar opt;
  opt.initFrom(this);
  opt.subControls = QStyle::SC_All;
  opt.titleBarFlags = windowFlags();
  opt.titleBarState = windowState();
  opt.icon = windowIcon();
  opt.text = windowTitle();
  opt.fontMetrics = QFontMetrics(titleFont());
  const int border =
      style()->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, this) ? 0 : kTitleBorder;
  const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, this);
  opt.rect = QRect(border, border, width() - 2 * border, height);
  const QRect label =
      style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, this);
  return label.width() - kStyleTitleMargin;
}

bool EditorMdiSubWindow::event(QEvent* event) {
  const bool done = QMdiSubWindow::event(event);
  switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::StyleChange:
      fitTitle();
      break;
    default:
      break;
  }
  return done;
}

void EditorMdiSubWindow::fitTitle() {
  if (m_fitting || !isVisible()) return;
  m_fitting = true;
  // The window inside keeps the font it has: the title font set here would reach every
  // attribute of it that it leaves to its parent.
  if (QWidget* inner = widget()) {
    QFont own = inner->font();
    own.resolve(QFont::AllPropertiesResolved);
    if (!inner->testAttribute(Qt::WA_SetFont) || inner->font().resolve() != own.resolve())
      inner->setFont(own);
  }
  // The title bar's measures follow the font it is drawn in, so each face is tried in place:
  // whole as the title bar draws it, which elides what does not fit its label. The title is
  // set by pixel size, as the windows' fonts are, so its bar measures alike at any dpi.
  const QString title = windowTitle();
  const auto fits = [&](const QFont& f) {
    if (!testAttribute(Qt::WA_SetFont) || font() != f) setFont(f);
    return QFontMetrics(f).elidedText(title, Qt::ElideRight, titleRoom()) == title;
  };
  QFont base = titleBarFont();
  EditorFonts::setFormSize(base, titlePixels(base));
  if (!fits(base) && EditorFonts::isDotFace(base)) {
    // A dot face keeps its whole dots: its narrow face, never a smaller size.
    const QFont narrow = EditorFonts::narrowFace(base);
    if (!narrow.family().isEmpty()) fits(narrow);
  } else if (!fits(base)) {
    // A pixel smaller at a time, the face's own width kept: a squeezed face greys its strokes.
    for (int size = base.pixelSize() - 1; size >= kSmallestTitlePixels; --size) {
      QFont smaller = base;
      smaller.setPixelSize(size);
      if (fits(smaller)) break;
    }
  }
  m_fitting = false;
}

void EditorMdiSubWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && mdiArea()) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (change->isOverride()) {
      event->ignore();
      return;
    }
    if (!(change->oldState() & Qt::WindowMaximized) && (windowState() & Qt::WindowMaximized)) {
      event->ignore();
      specificMaximize();
      return;
    }
  }
  QMdiSubWindow::changeEvent(event);
}

void EditorMdiSubWindow::specificMaximize() {
  QMdiArea* area = mdiArea();
  if (!area) return;
  QWidget* focus = QApplication::focusWidget();
  showNormal();
  if (focus) focus->setFocus(Qt::TabFocusReason);
  const QSize max = maximumSize();
  QPoint pos = this->pos();
  const QSize room = area->size();
  bool move = false;
  int h = max.height();
  if (room.height() < max.height()) {
    h = qMax(room.height(), minimumHeight());
    pos.setY(0);
    move = true;
  }
  int w = max.width();
  if (room.width() < max.width()) {
    w = qMax(room.width(), minimumWidth());
    pos.setX(0);
    move = true;
  }
  if (move) this->move(pos);
  resize(w, h);
}
