/*
 * Runs a pop-up that shows a number and hides itself again. Each reason to be visible, a value
 * change or one of the two holds, adds one to m_pending, and a timer or the end of a hold takes it
 * away; the pop-up hides when the last one goes. Setters store their value and go through
 * updateInternal(), which decides between showing, repainting and doing nothing. Painting uses a
 * picture frame if one covers the value, otherwise text split between bitmap glyphs and the
 * widget's font.
 */
#include "controls/strip/Indicator.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTimerEvent>

#include "controls/strip/StripCommon.h"

CIndicator::CIndicator(QWidget* parent, const char* name) : QFrame(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // An explicit hide keeps the pop-up hidden when its parent is shown, which would otherwise show
  // this child as well.
  QFrame::hide();
}

CIndicator::~CIndicator() = default;

namespace {
// The colour of a bitmap font's lit dots: its brightest opaque pixel.
QColor litColour(const QPixmap& strip) {
  const QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
  QColor lit;
  int brightest = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // Starting at -1 lets a black pixel (grey 0) count. On equal brightness the first pixel
      // found stays, and a strip without a pixel of alpha 128 or more leaves the colour invalid.
      if (qAlpha(c) < 128 || qGray(c) <= brightest) continue;
      brightest = qGray(c);
      lit = QColor::fromRgb(qRed(c), qGreen(c), qBlue(c));
    }
  return lit;
}
}  // namespace

void CIndicator::setImage(const QPixmap& p) {
  m_image = p;
  updateInternal();
}
void CIndicator::setnSubImages(int n) {
  m_nSubImages = n;
  updateInternal();
}
void CIndicator::setFontImage(const QPixmap& p) {
  m_fontImage = p;
  m_fontInk = litColour(p);
  updateInternal();
}
void CIndicator::setFontLetter(const QString& s) {
  m_fontLetter = s;
  updateInternal();
}
void CIndicator::setFontOffset(const QPoint& p) {
  m_fontOffset = p;
  updateInternal();
}
void CIndicator::setFontOffsetRight(bool on) {
  m_fontOffsetRight = on;
  updateInternal();
}
void CIndicator::setValueFormat(const QString& f) {
  if (isOneFloatFormat(f)) {
    m_valueFormat = f;
  } else {
    // A format is handed to printf with one double: anything else is refused.
    qWarning("CIndicator: value format \"%s\" is not one floating conversion; \"%%0.0f\" kept",
             qPrintable(f));
    // The default replaces whatever format was set before; a refused string does not leave the
    // previous one in force.
    m_valueFormat = QStringLiteral("%0.0f");
  }
  updateInternal();
}
void CIndicator::setValueDiv(int d) {
  m_valueDiv = d;
  updateInternal();
}
void CIndicator::setValueOffset(int o) {
  m_valueOffset = o;
  updateInternal();
}

bool CIndicator::isOneFloatFormat(const QString& format) {
  // The capture holds the conversion letter and is empty for "%%". "%5.1f dB%%" gives one float
  // and leaves " dB", so it passes. "%ld" captures "l" and fails; "%*f" does not match at all, and
  // its '%' is found in the rest.
  static const QRegularExpression conv(QStringLiteral("%(?:%|[-+ #0]*\\d*(?:\\.\\d*)?([a-zA-Z]))"));
  int floats = 0;
  auto it = conv.globalMatch(format);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const QString c = m.captured(1);
    if (c.isEmpty()) continue;  // "%%"
    if (c.size() != 1 || !QStringLiteral("eEfFgG").contains(c)) return false;
    ++floats;
  }
  // A lone or unfinished '%' is refused as well.
  QString rest = format;
  rest.remove(conv);
  return floats == 1 && !rest.contains(QLatin1Char('%'));
}

// ------------------------------------------------------------------ display

void CIndicator::updateInternal() {
  if (!isEnabled()) return;
  // Only an armed pop-up without a hold gets a timed display. During a hold a change just
  // repaints, since the hold already keeps the pop-up visible.
  if (m_armed && !m_absolute && !m_alternative) {
    ++m_pending;
    if (isVisible())
      update();
    else
      show();
    startDisplayTimer();
  } else if (isVisible()) {
    update();
  }
}

// The timer id is not kept, so several timers may run side by side, each standing for one count in
// m_pending. Three quick changes raise it to 3; the first two timers lower it to 1 and the third
// hides the pop-up.
void CIndicator::startDisplayTimer() { startTimer(m_displayTime, Qt::CoarseTimer); }

void CIndicator::setValue(int v) {
  m_value = v;
  if (!m_valueSeen) {
    m_valueSeen = true;
    // With m_ignoreFirstSet the first value is stored without arming, so it does not pop up; the
    // second call arms in either case.
    if (!m_ignoreFirstSet) m_armed = true;
  } else {
    m_armed = true;
  }
  updateInternal();
}

void CIndicator::show() {
  // Without a pending reason the call does nothing, so callers must raise m_pending first.
  if (m_pending <= 0) return;
  if (isHidden()) {
    NS_Strip::updateErasePixmap(this, NS_Strip::eRefresh, QPixmap(),
                                [this](QPainter& p) { repaintScreenPrimitive(p); });
  }
  QFrame::show();
}

void CIndicator::absDisplayBegin() {
  if (m_absolute) return;
  m_armed = true;
  if (!isEnabled()) return;
  // A hold counts as one reason and starts no timer. The early returns keep repeated calls from
  // counting twice, and when disabled no flag is set, so the matching end call does nothing
  // either.
  ++m_pending;
  m_absolute = true;
  show();
}

void CIndicator::altDisplayBegin() {
  if (m_alternative) return;
  m_armed = true;
  if (!isEnabled()) return;
  ++m_pending;
  m_alternative = true;
  show();
}

void CIndicator::absDisplayEnd() {
  if (!m_absolute) return;
  m_absolute = false;
  // The count still includes this hold, so 1 means that nothing else wants the pop-up. If a
  // change's timer is still running the count is 2, and that timer does the hiding.
  if (!m_alternative && m_pending <= 1) hide();
  m_pending = qMax(0, m_pending - 1);
}

void CIndicator::altDisplayEnd() {
  if (!m_alternative) return;
  m_alternative = false;
  // Unlike absDisplayEnd(), this hands the hold's count to a timer, so the pop-up stays for the
  // display time and timerEvent() lowers m_pending.
  startDisplayTimer();
}

void CIndicator::timerEvent(QTimerEvent* e) {
  // QObject timers repeat; killing this one here makes it a single shot.
  killTimer(e->timerId());
  if (!m_absolute && !m_alternative && m_pending <= 1) hide();
  m_pending = qMax(0, m_pending - 1);
}

void CIndicator::setGeometry(const QRect& r) {
  QFrame::setGeometry(r);
  m_origin = r.topLeft();
}

void CIndicator::setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }

void CIndicator::setPosition(QPoint p) {
  m_position = p;
  // Moves relative to the place given to setGeometry(), so calls do not add up: with an origin of
  // (10,20), positions (5,0) and then (0,5) lead to (15,20) and then (10,25).
  move(m_origin + p);
}

// ----------------------------------------------------------------- drawing

QString CIndicator::displayText() const { return textOf(m_value); }

QString CIndicator::textOf(int value) const {
  if (!m_image.isNull() && value >= 0 && value < m_nSubImages) return QString();
  QString text;
  if (m_lookup && m_lookup(text, value)) return text;
  // The offset is added after the division: value 15 with divisor 10 and offset 2 gives 3.5. A
  // divisor of 0 means no division.
  const double x =
      m_valueDiv != 0 ? double(value) / m_valueDiv + m_valueOffset : double(value) + m_valueOffset;
  return QString::asprintf(m_valueFormat.toUtf8().constData(), x);
}

void CIndicator::repaintScreen() {
  NS_Strip::updateErasePixmap(this, NS_Strip::eRefresh, QPixmap());
  repaint();
}

void CIndicator::repaintScreenPrimitive(QPainter& p) {
  const QColor back = palette().color(backgroundRole());
  p.setPen(back);
  p.setBrush(back);
  p.drawRect(rect());
  p.fillRect(rect(), back);
  if (!m_fontBack.isNull()) p.drawTiledPixmap(rect(), m_fontBack);
  p.setPen(palette().color(foregroundRole()));
  p.setBrush(Qt::NoBrush);
  if (!m_image.isNull() && m_value >= 0 && m_value < m_nSubImages) {
    // The range check above ensures m_nSubImages is at least 1. A strip 100 high with 5 frames has
    // frames of 20, and value 3 is copied from y 60.
    const int fh = m_image.height() / m_nSubImages;
    p.drawPixmap((width() - m_image.width()) / 2, (height() - fh) / 2, m_image, 0, m_value * fh,
                 m_image.width(), fh);
    return;
  }
  for (const TGlyphCell& g : bitmapGlyphs())
    p.drawPixmap(g.cell.topLeft(), m_fontImage,
                 QRect(QPoint(0, g.row * g.cell.height()), g.cell.size()));
  // A character the bitmap font lacks is drawn in the colour of its dots, so
  // that it reads as part of the same display.
  if (showsBitmapText() && m_fontInk.isValid()) p.setPen(m_fontInk);
  for (const TDrawnText& t : drawnTexts()) drawListedText(p, t);
}

bool CIndicator::showsBitmapText() const {
  // Requiring at least one pixel row per letter keeps the division in cellOf() away from zero and
  // its cells at least one pixel high.
  return !m_fontImage.isNull() && !m_fontLetter.isEmpty() &&
         m_fontImage.height() >= m_fontLetter.size();
}

QRect CIndicator::cellOf(int i) const {
  const int cw = m_fontImage.width();
  // Call only when showsBitmapText() holds. The 20 default letters on a strip 240 high give cells
  // 12 high.
  const int ch = m_fontImage.height() / m_fontLetter.size();
  return QRect(m_fontOffset.x() + i * cw, m_fontOffset.y(), cw, ch);
}

QVector<CIndicator::TGlyphCell> CIndicator::bitmapGlyphs() const {
  QVector<TGlyphCell> cells;
  if (!showsBitmapText()) return cells;
  const QString text = displayText();
  for (int i = 0; i < text.size(); ++i) {
    // The index in m_fontLetter is also the row in the strip. A character that is not found keeps
    // its cell empty here, and drawnTexts() fills the same cell.
    const int k = m_fontLetter.indexOf(text[i]);
    if (k >= 0) cells.append({text[i], cellOf(i), k});
  }
  return cells;
}

QVector<TDrawnText> CIndicator::drawnTexts() const {
  QVector<TDrawnText> texts;
  const QString text = displayText();
  if (text.isEmpty()) return texts;
  if (showsBitmapText()) {
    for (int i = 0; i < text.size(); ++i)
      if (!m_fontLetter.contains(text[i]))
        texts.append({QString(text[i]), font(), cellOf(i), Qt::AlignCenter, {}});
    return texts;
  }
  if (!m_fontOffsetRight)
    texts.append({text,
                  font(),
                  QRect(m_fontOffset, rect().bottomRight()),
                  Qt::AlignLeft | Qt::AlignTop,
                  {}});
  else
    texts.append(
        {text,
         font(),
         QRect(QPoint(0, m_fontOffset.y()), QPoint(width() - m_fontOffset.x() - 1, height() - 1)),
         Qt::AlignRight | Qt::AlignTop,
         {}});
  return texts;
}

void CIndicator::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    repaintScreenPrimitive(p);
  }
  QFrame::paintEvent(e);
}
