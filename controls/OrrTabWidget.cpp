#include "controls/OrrTabWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "shell/Fonts.h"

// ---------------------------------------------------------------- COrrTabBar

COrrTabBar::COrrTabBar(QWidget* parent, const char* name) : QTabBar(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_owner = qobject_cast<COrrTabWidget*>(parent);
  setFocusPolicy(Qt::NoFocus);
  // Tabs beyond the bar's width are clipped, never scrolled or wrapped.
  setUsesScrollButtons(false);
  setExpanding(false);
  setDrawBase(false);
}

QRect COrrTabBar::hitRect(int i) const { return QRect(i * m_tabWidth, 0, m_tabWidth, 20); }

void COrrTabBar::clearTabs() {
  m_titles.clear();
  while (count() > 0) removeTab(0);
}

void COrrTabBar::addOrrTab(const QString& title) {
  addTab(title);
  m_titles << title;
}

void COrrTabBar::mousePressEvent(QMouseEvent* e) {
  // The tabs are hit at the pitch they are painted at.
  for (int i = 0; i < count(); ++i) {
    if (hitRect(i).contains(e->pos())) {
      setCurrentIndex(i);
      return;
    }
  }
}

QFont COrrTabBar::captionFont() const {
  // The dot face at the window's raised size, one pixel a dot: a caption
  // keeps its descenders inside a lower tab's 11 rows. Each dot is a whole
  // pixel (smoothed, a round dot covers two thirds of its pixel and dark ink
  // on the light page turns grey). The letters stand two clear columns apart
  // (one, a T's bar beside a U or a C reads as one shape with it) and a word
  // space three letter gaps wide, so that two words read as two.
  QFont f = font();
  EditorFonts::setFormSize(f, kCaptionPoints);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  f.setWordSpacing(-1);
  return f;
}

EditorFonts::TFittedText COrrTabBar::fittedCaption(int i, bool selected) const {
  const QString title = i >= 0 && i < m_titles.size() ? m_titles[i] : QString();
  const int room = captionRect(i, selected).width() - 2;
  // The strip's captions are spaced alike: spaced when every title is held
  // whole by its tab spaced, in the face or its narrow one; otherwise all at
  // the face's own spacing (a letter a column apart), a title taking a
  // shorter form only when it does not fit even so.
  const QFont spaced = captionFont();
  bool allSpaced = true;
  for (const QString& t : m_titles) {
    const EditorFonts::TFittedText fitted = EditorFonts::fitNameText(spaced, t, room);
    if (fitted.text != t || inkWidth(fitted.font, t) > room) {
      allSpaced = false;
      break;
    }
  }
  if (allSpaced) return EditorFonts::fitNameText(spaced, title, room);
  QFont own = spaced;
  own.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  own.setWordSpacing(0);
  // So too the faces: where one title is held whole only in the narrow face, every title that
  // it holds whole takes it, rather than a strip of wide and narrow letters.
  const EditorFonts::TFittedText fitted = EditorFonts::fitNameText(own, title, room);
  for (const QString& t : m_titles) {
    const EditorFonts::TFittedText other = EditorFonts::fitNameText(own, t, room);
    if (other.font.family() == own.family() || other.font.family() == fitted.font.family())
      continue;
    const EditorFonts::TFittedText narrow = EditorFonts::fitNameText(other.font, title, room);
    if (narrow.text == title && inkWidth(narrow.font, title) <= room) return narrow;
    break;
  }
  return fitted;
}

int COrrTabBar::inkWidth(const QFont& f, const QString& text) {
  return EditorFonts::inkWidth(f, text);
}

QRect COrrTabBar::captionRect(int i, bool selected) const {
  // Between the outline's inner edges (x o + 4 to o + w - 4), three clear
  // pixels on either side. A lower tab's 13 fill rows hold the face's ink (a
  // blank row over its capitals, descenders included) two clear rows under
  // the outline and two over the line the tabs stand on.
  const int o = i * m_tabWidth;
  const int t = selected ? 0 : 4;
  const int fillHeight = selected ? 18 : 13;
  const int top = selected ? t + 4 : t + 3;
  return QRect(QPoint(o + 7, top), QPoint(o + m_tabWidth - 7, t + 1 + fillHeight));
}

void COrrTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = m_tabWidth;
  p.fillRect(rect(), COrrTabWidget::bgColor());
  p.setPen(palette().color(foregroundRole()));
  p.drawLine(0, 18, width() - 1, 18);
  p.drawLine(0, 19, width() - 1, 19);
  const QColor enabled = m_owner ? m_owner->enblFontColor() : palette().color(QPalette::WindowText);
  const QColor disabled = m_owner ? m_owner->disablFontColor() : palette().color(QPalette::Window);
  const QColor page =
      m_owner ? m_owner->palette().color(QPalette::Window) : palette().color(QPalette::Window);
  QPen outline(QColor(10, 10, 10), 2);
  outline.setJoinStyle(Qt::RoundJoin);
  for (int i = 0; i < count(); ++i) {
    const int o = i * w;
    if (QWidget* button = tabButton(i, QTabBar::LeftSide)) button->setGeometry(o, 0, w, 20);
    const bool selected = i == currentIndex();
    const int t = selected ? 0 : 4;
    const int fillHeight = selected ? 18 : 13;
    p.fillRect(QRect(o + 5, t + 2, w - 7, fillHeight), selected ? page : QColor(49, 48, 49));
    p.setPen(selected ? enabled : disabled);
    // A title wider than its tab's clear space takes the narrow face or a
    // shorter form rather than running into the outline.
    // Its ink a clear column inside the space at least, centred on the tab:
    // the ink, not the advance (which a glyph's bearings make uneven), is
    // centred.
    const QRect box = captionRect(i, selected);
    const EditorFonts::TFittedText fitted = fittedCaption(i, selected);
    p.setFont(fitted.font);
    int advance = 0, left = 0, right = -1;
    bool inked = false;
    for (const EditorFonts::TGlyphInk& g :
         EditorFonts::glyphInks(fitted.font, fitted.text, &advance))
      if (g.inked) {
        left = inked ? qMin(left, g.left) : g.left;
        right = inked ? qMax(right, g.right) : g.right;
        inked = true;
      }
    const int x = box.left() + (box.width() - (right - left + 1)) / 2 - left;
    p.drawText(QRect(x, box.top(), qMax(advance, 1) + 2, box.height()),
               Qt::AlignLeft | Qt::AlignTop, fitted.text);
    p.setPen(outline);
    const QPoint line[] = {{o + 3, 19},        {o + 3, t + 4},     {o + 6, t + 1},
                           {o + w - 5, t + 1}, {o + w - 2, t + 4}, {o + w - 2, 19}};
    p.drawPolyline(line, 6);
  }
}

// --------------------------------------------------------------- TOrrTabEater

TOrrTabEater::TOrrTabEater(COrrTabWidget* tabs) : QObject(tabs), m_tabs(tabs) {}

bool TOrrTabEater::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && m_tabs && watched == m_tabs->parentWidget() &&
      m_tabs->anchor())
    m_tabs->resizeToAncher();
  return false;
}

// -------------------------------------------------------------- COrrTabWidget

COrrTabWidget::COrrTabWidget(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_bar = new COrrTabBar(this, "tabBar");
  m_bar->setGeometry(5, 0, width(), 20);
  // Without a parent there is nothing to follow.
  if (parent) {
    m_filter = new TOrrTabEater(this);
    parent->installEventFilter(m_filter);
  }
  // The caption colours of the light desktop palette the tab strips were
  // drawn on (dark text on the page, light text on the dark tabs), kept
  // whatever the application's palette.
  m_enblFontColor = QColor(0, 0, 0);
  m_disablFontColor = QColor(239, 239, 239);
  setTitleString(QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT"));
  connect(m_bar, &QTabBar::currentChanged, this, &COrrTabWidget::changeTabWithInternalId);
}

COrrTabWidget::~COrrTabWidget() {
  if (m_filter && parentWidget()) parentWidget()->removeEventFilter(m_filter);
}

void COrrTabWidget::setTitleString(const QString& text) {
  m_titleString = text;
  const QStringList parts = text.split(QLatin1Char(';'));
  m_bar->m_titles.clear();
  while (m_bar->count() > 0) m_bar->removeTab(0);
  for (const QString& part : parts) {
    m_bar->addTab(part);
    m_bar->m_titles << part;
  }
  m_bar->update();
}

void COrrTabWidget::setTabWidth(int w) {
  m_bar->setTabWidthValue(w);
  m_bar->update();
}

void COrrTabWidget::setEnblFontColor(const QColor& c) {
  m_enblFontColor = c;
  m_bar->update();
}

void COrrTabWidget::setDisablFontColor(const QColor& c) {
  m_disablFontColor = c;
  m_bar->update();
}

void COrrTabWidget::setAnchor(bool on) {
  m_anchor = on;
  resizeToAncher();
}

void COrrTabWidget::setAnchorMarginRight(int m) {
  m_anchorMarginRight = m;
  resizeToAncher();
}

void COrrTabWidget::setAnchorMarginBottom(int m) {
  m_anchorMarginBottom = m;
  resizeToAncher();
}

void COrrTabWidget::setWidgetStackAnchor(bool on) {
  m_widgetStackAnchor = on;
  stackResize();
}

void COrrTabWidget::setWidgetStackMarginRight(int m) {
  m_widgetStackMarginRight = m;
  stackResize();
}

void COrrTabWidget::setWidgetStackMarginBottom(int m) {
  m_widgetStackMarginBottom = m;
  stackResize();
}

void COrrTabWidget::resizeToAncher() {
  QWidget* p = parentWidget();
  if (!p) return;
  resize(p->width() - x() - m_anchorMarginRight, p->height() - y() - m_anchorMarginBottom);
}

QWidget* COrrTabWidget::getChildWStack() const {
  for (QObject* child : children()) {
    const QString name = child->objectName();
    if (name == QLatin1String("QWidgetStack") || name == QLatin1String("QDesignerWidgetStack"))
      return qobject_cast<QWidget*>(child);
  }
  return nullptr;
}

void COrrTabWidget::select(int i) {
  if (i == m_current) return;
  m_current = i;
  m_bar->setCurrentIndex(i);
  update();
  emit tabChanged(i);
}

void COrrTabWidget::changeTab(int i) {
  if (i < 0 || i >= m_bar->count()) return;
  select(i);
}

void COrrTabWidget::changeTabWithInternalId(int i) { select(i); }

void COrrTabWidget::stackResize() {
  m_bar->resize(width() - 10, 20);
  m_bar->repaint();
  if (!m_widgetStackAnchor) return;
  if (QWidget* stack = getChildWStack())
    stack->resize(width() - stack->x() - m_widgetStackMarginRight,
                  height() - stack->y() - m_widgetStackMarginBottom);
}

void COrrTabWidget::resizeEvent(QResizeEvent*) { stackResize(); }

void COrrTabWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  p.fillRect(rect(), bgColor());
  QPen pen(Qt::black, 2);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(palette().color(QPalette::Window));
  const QPoint panel[] = {{3, 19},        {W - 4, 19}, {W - 2, 21}, {W - 2, H - 4},
                          {W - 4, H - 2}, {3, H - 2},  {1, H - 4},  {1, 21}};
  p.drawPolygon(panel, 8, Qt::WindingFill);
}
