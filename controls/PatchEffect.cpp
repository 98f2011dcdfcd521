/*
 * Draws a numbered list of texts under a title and lets a left click change one of them through a
 * popup menu. mousePressEvent finds the row with itemAt, stores it in m_current and runs the menu;
 * the menu's triggered signal brings the choice to menuActivated, which writes it into m_items.
 * drawnTexts supplies the texts and their rectangles to paintEvent, which adds the fills and
 * lines.
 */
#include "controls/PatchEffect.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
void runModal(QMenu* menu, const QPoint& globalPos) { menu->exec(globalPos); }
CPatchEffect::MenuRunner g_runner = runModal;
}  // namespace

// The runner is shared by every CPatchEffect; null brings back the modal one.
void CPatchEffect::setMenuRunner(MenuRunner runner) { g_runner = runner ? runner : runModal; }

CPatchEffect::CPatchEffect(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // The menu must exist before setMenuString runs, which clears and refills it.
  m_menu = new QMenu(this);
  const QString five = QStringLiteral("item 1;item 2;item 3;item 4;item 5");
  setTitleFGColor(QColor(222, 223, 222));
  setTitleBGColor(QColor(57, 56, 57));
  setItemFGColor(QColor(198, 130, 0));
  setItemBGColor(QColor(24, 28, 33));
  setTitleWidth(11);
  setItemHeight(13);
  setItemTitle(QStringLiteral("title"));
  setItemsString(five);
  setMenuString(five);
  connect(m_menu, &QMenu::triggered, this, &CPatchEffect::menuActivated);
}

void CPatchEffect::setTitleFGColor(const QColor& c) {
  m_titleFG = c;
  update();
}
void CPatchEffect::setTitleBGColor(const QColor& c) {
  m_titleBG = c;
  update();
}
void CPatchEffect::setItemFGColor(const QColor& c) {
  m_itemFG = c;
  update();
}
void CPatchEffect::setItemBGColor(const QColor& c) {
  m_itemBG = c;
  update();
}
void CPatchEffect::setTitleWidth(int w) {
  m_titleWidth = w;
  update();
}
void CPatchEffect::setItemHeight(int h) {
  m_itemHeight = h;
  update();
}
void CPatchEffect::setItemTitle(const QString& t) {
  m_itemTitle = t;
  update();
}

void CPatchEffect::setItemsString(const QString& text) {
  // Choices made so far are lost, since m_items is rebuilt. itemsString returns the text set here,
  // without later choices.
  m_itemsString = text;
  m_items = text.split(QLatin1Char(';'));
  update();
}

void CPatchEffect::setMenuString(const QString& text) {
  m_menuString = text;
  m_choices = text.split(QLatin1Char(';'));
  m_menu->clear();
  for (const QString& c : m_choices) m_menu->addAction(c);
  update();
}

// With height 13, row 0 takes y 17 to 29 and row 1 takes 30 to 44, so the two line pixels above
// row 1 count as row 1. The number column gives -1.
int CPatchEffect::itemAt(const QPoint& p) const {
  const int h = m_itemHeight, n = m_items.size();
  if (p.x() < m_titleWidth + 4 || p.y() < h + 4 || n == 0 || p.y() >= (h + 2) * (n + 1)) return -1;
  for (int r = 0; r < n; ++r)
    if (p.y() < (h + 2) * (r + 2)) return r;
  return -1;
}

void CPatchEffect::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->localPos().toPoint();
  const int r = itemAt(p);
  if (r < 0) return;
  // Stored before the menu runs, because the modal menu reports its choice to menuActivated before
  // the runner returns.
  m_current = r;
  g_runner(m_menu, mapToGlobal(p));
}

void CPatchEffect::menuActivated(QAction* action) {
  // The list may have been replaced by a shorter one since the press, so the row is checked again.
  if (!action || m_current < 0 || m_current >= m_items.size()) return;
  for (const QString& c : m_choices)
    if (c == action->text()) m_items[m_current] = c;
  update();
}

void CPatchEffect::paintEvent(QPaintEvent*) {
  const int W = width(), h = m_itemHeight, t = m_titleWidth, n = m_items.size();
  // The lower of the two lines under the last row: 5 rows of height 13 give 6 * 15 + 1 = 91.
  const int B = (n + 1) * (h + 2) + 1;
  QPainter p(this);
  const QPen initial = p.pen();
  p.fillRect(QRect(QPoint(t + 4, 2), QPoint(W - 3, h + 1)), m_titleBG);
  p.fillRect(QRect(QPoint(2, h + 4), QPoint(t + 1, (h + 2) * (n + 1))), m_titleBG);
  p.fillRect(QRect(QPoint(t + 4, h + 4), QPoint(W - 1, (h + 2) * (n + 1))), m_itemBG);
  p.setPen(initial);
  for (int x : {0, 1}) p.drawLine(x, h + 4, x, B);
  for (int x : {t + 2, t + 3, W - 2, W - 1}) p.drawLine(x, 0, x, B);
  for (int y : {0, 1}) p.drawLine(t + 2, y, W - 1, y);
  for (int y : {h + 2, h + 3}) p.drawLine(0, y, W - 1, y);
  for (int r = 0; r < n; ++r) {
    const int y = (h + 2) * (r + 2);
    p.drawLine(0, y, W - 1, y);
    p.drawLine(0, y + 1, W - 1, y + 1);
  }
  const QVector<TDrawnText> texts = drawnTexts();
  for (int k = 0; k < texts.size(); ++k) {
    // Relies on the order of drawnTexts: entry 0 is the title, odd entries are row numbers, and
    // even ones from 2 on are items.
    p.setPen(k > 0 && k % 2 == 0 ? m_itemFG : m_titleFG);
    drawListedText(p, texts[k]);
  }
}

QVector<TDrawnText> CPatchEffect::drawnTexts() const {
  const int h = m_itemHeight, t = m_titleWidth;
  QVector<TDrawnText> texts{{m_itemTitle,
                             font(),
                             QRect(QPoint(t + 4, 2), QPoint(width() - 3, h + 1)),
                             Qt::AlignCenter,
                             {}}};
  for (int r = 0; r < m_items.size(); ++r) {
    texts.append({QString::number(r + 1),
                  font(),
                  QRect(QPoint(2, cellTop(r)), QPoint(t + 1, cellBottom(r))),
                  Qt::AlignCenter,
                  {}});
    texts.append({m_items[r],
                  font(),
                  QRect(QPoint(cellLeft(), cellTop(r)), QPoint(cellRight(), cellBottom(r))),
                  Qt::AlignCenter,
                  {}});
  }
  return texts;
}
