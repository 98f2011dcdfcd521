#include "controls/TextSlider.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOption>
#include <QWheelEvent>
#include <QtMath>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "shell/Fonts.h"

const char* const CTextSlider::kDefaultFormat = "%0.1f";

CTextSlider::CTextSlider(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  if (flags) setWindowFlags(flags);
  setFocusPolicy(Qt::ClickFocus);
}

CTextSlider::CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent,
                         const char* name)
    : CTextSlider(parent, name) {
  m_valueLabel.clear();
  m_formatLabel.clear();
  setRange(minValue, maxValue);
  setSingleStep(1);
  setPageStep(pageStep);
  QAbstractSlider::setValue(value);
}

void CTextSlider::initWidget() {
  m_lookup = nullptr;
  setFocusPolicy(Qt::ClickFocus);
}

bool CTextSlider::isFloatFormat(const QString& format) {
  static const QRegularExpression one(
      QStringLiteral("^(?:[^%]|%%)*%[-+ #0]*[0-9]{0,2}(?:\\.[0-9]{0,2})?[fFeEgGaA](?:[^%]|%%)*$"));
  return one.match(format).hasMatch();
}

void CTextSlider::setFormatLabel(const QString& format) {
  // The label becomes a printf format: anything but one floating-point
  // conversion would read arguments that are not there.
  if (!format.isEmpty() && !isFloatFormat(format)) {
    qWarning(
        "CTextSlider: format label \"%s\" is not one floating-point conversion; \"%s\" is used",
        qPrintable(format), kDefaultFormat);
    m_formatLabel = QString::fromLatin1(kDefaultFormat);
    return;
  }
  m_formatLabel = format;
}

void CTextSlider::setRangeDiv(int d) {
  if (d == m_rangeDiv) return;
  m_rangeDiv = d;
  rebuildText(value());
  update();
}

bool CTextSlider::valueLookup(QString& text, int value) {
  if (m_lookup) {
    m_lookup(text, value);
    return true;
  }
  qWarning("Attempted value lookup (%d) on CTextSlider widget in non-static mode", value);
  text = QStringLiteral(" ");
  return true;
}

double CTextSlider::divisor() const {
  if (m_rangeDiv >= 1) return m_rangeDiv;
  return m_server ? m_server->frequency() : 1.0;
}

// ----------------------------------------------------------------- the value

void CTextSlider::sliderChange(SliderChange change) {
  if (change == SliderValueChange)
    valueChange();
  else
    update();
}

void CTextSlider::setValue(int v) {
  v = qBound(minimum(), v, maximum());
  // The model may keep another value (limits, link rules) or refuse the
  // write: written first, the slider then takes, shows and signals the value
  // the model kept.
  if (v != value() && NS_Bound::writeEdit(*this, v)) {
    setKeptValue(NS_Bound::readValue(*this));
    return;
  }
  QAbstractSlider::setValue(v);
}

void CTextSlider::setKeptValue(int kept) {
  m_settingKept = true;
  QAbstractSlider::setValue(kept);
  m_settingKept = false;
}

void CTextSlider::valueChange() {
  m_forceText = false;
  const int v = value();
  // A change made by the base slider itself (a range that clamps the value)
  // is written here and, when the model keeps another value, replaced by it.
  if (!m_settingKept && NS_Bound::writeEdit(*this, v)) {
    const int kept = NS_Bound::readValue(*this);
    if (kept != v) {
      setKeptValue(kept);
      return;
    }
  }
  rebuildText(v);
  update();
}

void CTextSlider::rebuildText(int v) {
  if (m_lookup) {
    valueLookup(m_text, value());
  } else {
    // Table texts need the server; without one the old text stays.
    textOf(v, m_text);
  }
}

bool CTextSlider::textOf(int v, QString& text) const {
  if (m_lookup) return m_lookup(text, v);
  if (m_useTableId) {
    QPixmap unused;
    return NS_Bound::valueText(*this, m_tableId, v, 0, text, unused);
  }
  const QString number = m_formatLabel.isEmpty()
                             ? QString()
                             : QString::asprintf(qPrintable(m_formatLabel), v / divisor());
  text = number + m_valueLabel;
  return true;
}

QString CTextSlider::widestText() const {
  const TWidestFor key{minimum(),           maximum(), m_formatLabel,
                       m_valueLabel,        divisor(), m_useTableId ? m_tableId : -1,
                       m_lookup != nullptr, font()};
  if (m_widestFor && *m_widestFor == key) return m_widest;
  // A formatted number is widest at an end of the range (the most digits, the sign); a table
  // or lookup text may be widest anywhere: every value of a short range is read, else values
  // evenly spread over it with both ends.
  QVector<int> values{minimum(), maximum()};
  const qint64 span = qint64(maximum()) - minimum();
  if ((m_lookup || m_useTableId) && span > 1) {
    const qint64 steps = qMin<qint64>(span, 512);
    for (qint64 i = 1; i < steps; ++i) values.append(int(minimum() + span * i / steps));
  }
  // The texts by their advance, and the ink of the few widest: measuring the ink of every
  // text would cost a glyph walk each.
  QSet<QString> texts;
  for (int v : values) {
    QString text;
    if (textOf(v, text) && !text.isEmpty()) texts.insert(text);
  }
  const QFontMetrics metrics(font());
  QVector<QPair<int, QString>> byAdvance;
  for (const QString& t : texts) byAdvance.append({metrics.horizontalAdvance(t), t});
  std::sort(byAdvance.begin(), byAdvance.end(),
            [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a > b; });
  QString widest;
  int widestInk = -1;
  for (int i = 0; i < qMin(4, byAdvance.size()); ++i) {
    const QString& text = byAdvance[i].second;
    int left = INT_MAX, right = -1;
    for (const EditorFonts::TGlyphInk& g : EditorFonts::glyphInks(font(), text))
      if (g.inked) {
        left = qMin(left, g.left);
        right = qMax(right, g.right);
      }
    const int ink = right < 0 ? 0 : right - left + 1;
    if (ink > widestInk) {
      widestInk = ink;
      widest = text;
    }
  }
  m_widestFor = key;
  m_widest = widest;
  return m_widest;
}

void CTextSlider::reloadMemoryAPIValues() {
  m_forceText = true;
  process(nullptr, eProcessChanged, 0);
}

void CTextSlider::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
  rebuildText(value());
  update();
}

void CTextSlider::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  {
    NS_Bound::TGuard guard(*this);
    setRange(NS_Bound::readMinimum(*this), NS_Bound::readMaximum(*this));
  }
  int v = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    setValue(v);
  } else if (outcome == NS_Bound::eEdit) {
    setValue(v);
  }
  if (m_forceText) {
    NS_Bound::TGuard guard(*this);
    valueChange();
  }
}

// --------------------------------------------------------------------- steps

bool CTextSlider::sampleStep(int step) {
  // The value in tenths of a millisecond, rounded; the step moves that time.
  qint64 v = 0;
  if (!m_server || !NS_Bound::sampleStep(value(), m_server->frequency(), step, v)) return false;
  setValue(int(qBound<qint64>(minimum(), v, maximum())));
  return true;
}

void CTextSlider::addLine() {
  if (m_rangeDiv >= 1)
    setValue(int(qBound<qint64>(minimum(), qint64(value()) + singleStep(), maximum())));
  else
    sampleStep(singleStep());
}

void CTextSlider::subtractLine() {
  if (m_rangeDiv >= 1)
    setValue(int(qBound<qint64>(minimum(), qint64(value()) - singleStep(), maximum())));
  else
    sampleStep(-singleStep());
}

void CTextSlider::addPage() {
  if (m_rangeDiv >= 1)
    setValue(int(qBound<qint64>(minimum(), qint64(value()) + pageStep(), maximum())));
  else
    sampleStep(pageStep());
}

void CTextSlider::subtractPage() {
  if (m_rangeDiv >= 1)
    setValue(int(qBound<qint64>(minimum(), qint64(value()) - pageStep(), maximum())));
  else
    sampleStep(-pageStep());
}

// --------------------------------------------------------------------- input

void CTextSlider::setValueBase(int v, int x, int y) {
  m_pressValue = v;
  m_pressX = x;
  m_pressOffset = height() / 2 - y;
}

int CTextSlider::valueFromPoint(const QPoint& p) const {
  // Two pixels up add one step; further left the steps are coarser.
  const qint64 steps = qint64(height() / 2 - p.y() - m_pressOffset) / m_pixelsPerStep;
  const qint64 range = qint64(maximum()) - minimum();
  qint64 factor = 1;
  if (range >= 1000)
    factor = m_pressX < width() / 3 ? 100 : (m_pressX < 2 * (width() / 3) ? 10 : 1);
  else if (range >= 100)
    factor = m_pressX < width() / 2 ? 10 : 1;
  return int(qBound<qint64>(minimum(), qint64(m_pressValue) + steps * factor, maximum()));
}

void CTextSlider::mousePressEvent(QMouseEvent* e) {
  if (m_pressed) return;
  m_pressed = true;
  setValueBase(value(), e->pos().x(), e->pos().y());
  setValue(valueFromPoint(e->pos()));
  emit dialPressed();
}

void CTextSlider::mouseMoveEvent(QMouseEvent* e) {
  if (!m_pressed || !m_tracking || !(e->buttons() & Qt::LeftButton)) return;
  m_moving = true;
  setValue(valueFromPoint(e->pos()));
  emit dialMoved(value());
  m_moving = false;
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_pressed) return;
  m_pressed = false;
  setValue(valueFromPoint(e->pos()));
  emit dialReleased();
}

void CTextSlider::wheelEvent(QWheelEvent* e) {
  // One notch is one unit, whatever the line step.
  const int notches = e->angleDelta().y() / 120;
  setValue(int(qBound<qint64>(minimum(), qint64(value()) + notches, maximum())));
  e->accept();
}

void CTextSlider::keyPressEvent(QKeyEvent* e) {
  if (NS_Bound::stepByKey(*this, e->key(), &CTextSlider::addPage, &CTextSlider::subtractPage))
    e->accept();
  else
    e->ignore();
}

void CTextSlider::focusInEvent(QFocusEvent*) { update(); }
void CTextSlider::focusOutEvent(QFocusEvent*) { update(); }
void CTextSlider::resizeEvent(QResizeEvent*) { update(); }

// ------------------------------------------------------------------ painting

void CTextSlider::repaintScreen(const QRect*) { repaint(); }

EditorFonts::TFittedText CTextSlider::fitted() const {
  // Clear columns kept on each side, so that read-outs side by side (the strips' 36-pixel
  // fields a seam apart) stand apart: three where the widest text of the range stands whole
  // with them, else two, so a value keeps its unit. The face is the one the widest text of
  // the range fits, so a row of read-outs never mixes faces as their values change; a text
  // the face cannot show whole (one the range does not give) is fitted alone.
  const QString widest = widestText();
  if (m_fitFor.width == width() && m_fitFor.text == m_text && m_fitFor.widest == widest &&
      m_fitFor.font == font())
    return m_fit;
  m_fitFor = {m_text, widest, font(), width()};
  m_fit = fitFor(widest);
  m_fitOffset = EditorFonts::inkCentredOffset(width(), m_fit.font, m_fit.text);
  return m_fit;
}

EditorFonts::TFittedText CTextSlider::fitFor(const QString& widest) const {
  for (int clear = kClearColumns; clear >= kLeastClearColumns; --clear) {
    const int width = this->width() - 2 * clear;
    if (widest.isEmpty() || widest == m_text) {
      const EditorFonts::TFittedText own = EditorFonts::fitValueText(font(), m_text, width);
      if (own.text == m_text || clear == kLeastClearColumns) return own;
      continue;
    }
    const EditorFonts::TFittedText range = EditorFonts::fitValueText(font(), widest, width);
    if (range.text != widest) continue;
    int left = INT_MAX, right = -1;
    for (const EditorFonts::TGlyphInk& g : EditorFonts::glyphInks(range.font, m_text))
      if (g.inked) {
        left = qMin(left, g.left);
        right = qMax(right, g.right);
      }
    if (right >= 0 && right - left + 1 > width) break;
    return {m_text, range.font};
  }
  return EditorFonts::fitValueText(font(), m_text, width() - 2 * kLeastClearColumns);
}

QFont CTextSlider::drawingFont() const { return fitted().font; }

QString CTextSlider::drawnText() const { return fitted().text; }

QRect CTextSlider::textRect() const {
  // Centred by its ink from a whole pixel, so that it keeps as many clear columns to either
  // side of the field, then drawn from its left.
  const EditorFonts::TFittedText shown = fitted();
  const int advance =
      int(std::ceil(QFontMetricsF(shown.font).horizontalAdvance(shown.text) - 1e-6));
  return QRect(rect().left() + m_fitOffset, rect().top(), advance, rect().height());
}

void CTextSlider::repaintScreenPrimitive(QPainter& painter, const QRect*) const {
  const EditorFonts::TFittedText shown = fitted();
  painter.setFont(shown.font);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(textRect(), kTextAlignment, shown.text);
}

void CTextSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  repaintScreenPrimitive(painter, nullptr);
}
