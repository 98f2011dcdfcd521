/*
 * Links a server parameter to a slider thumb, optionally mirrored and bent by the server's fader
 * law. process brings server values in; sliderChange passes the slider's value on, reads back what
 * the server holds and emits its text. The slider works in flipped values, so
 * applyFlipedTransformation stands at each crossing between slider and server. drawLayers paints
 * both the screen and a picture installed as the widget's background, which for a visible fader
 * waits until the value has rested.
 */
#include "controls/Fader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"

namespace {
int clampToInt(qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); }
// The server's fader law works on 16-bit values; wider values pass unchanged.
bool lawApplies(int v) { return v >= SHRT_MIN && v <= SHRT_MAX; }
}  // namespace

// The placeholder limits hold only until process reads the real ones from the server.
CFader::CFader(QWidget* parent, const char* name)
    : CSlider(kPlaceholderMin, kPlaceholderMax, 10, kPlaceholderMin, Qt::Vertical, parent, name) {
  setFocusPolicy(Qt::ClickFocus);
}

CFader::~CFader() = default;

void CFader::setFlipValues(bool on) {
  if (on == m_flip) return;
  m_flip = on;
  update();
}

// Each of the three forms undoes itself, so the same call serves both directions. For 0 to 100, 30
// becomes 70; for -10 to 10, 4 becomes -4; for -100 to 0, -30 becomes 30 - 100 = -70.
int CFader::applyFlipedTransformation(int v) const {
  if (!m_flip) return v;
  const qint64 mx = maximum(), mn = minimum();
  if (mx > 0 && mn >= 0) return clampToInt(mx - v);
  if (mx > 0) return clampToInt(-qint64(v));
  return clampToInt(-qint64(v) - qAbs(mx - mn));
}

QRect CFader::sliderRect() const {
  if (m_thumb.isNull() || m_thumb.width() <= 0) return CSlider::sliderRect();
  QRect r(QPoint(0, 0), m_thumb.size());
  if (orientation() == Qt::Vertical)
    r.translate(0, thumbPosition());
  else
    r.translate(thumbPosition(), 0);
  return r;
}

int CFader::getSlideLength() const {
  const QRect r = sliderRect();
  return orientation() == Qt::Vertical ? r.height() : r.width();
}

int CFader::getSlideThickness() const {
  const QRect r = sliderRect();
  return orientation() == Qt::Vertical ? r.width() : r.height();
}

int CFader::available() const {
  return (orientation() == Qt::Vertical ? height() : width()) - getSlideLength();
}

bool CFader::isBoundSlider() const { return NS_Bound::resolved(*this); }

// The fader law works on model values, so the slider value is unflipped, converted and flipped
// again before it is scaled to pixels. valueFromPosition takes the same steps backwards and has to
// stay its counterpart, or the thumb would drift from the pointer.
int CFader::positionFromValue(int q) const {
  const int model = applyFlipedTransformation(q);
  if (m_server && m_element >= 0 && lawApplies(model))
    q = applyFlipedTransformation(
        m_server->FaderConvertNonLinearToLinear(m_element, m_param, model));
  const int a = qMax(0, available());
  const int p = QStyle::sliderPositionFromValue(minimum(), maximum(), q, a);
  return orientation() == Qt::Horizontal && rightToLeft() ? a - p : p;
}

int CFader::valueFromPosition(int p) const {
  int q = QStyle::sliderValueFromPosition(minimum(), maximum(), p, qMax(0, available()));
  // Mirrors within the range: for -10 to 30, 0 becomes 20.
  if (orientation() == Qt::Horizontal && rightToLeft())
    q = clampToInt(qint64(maximum()) + minimum() - q);
  const int linear = applyFlipedTransformation(q);
  if (m_server && m_element >= 0 && lawApplies(linear))
    q = applyFlipedTransformation(
        m_server->FaderConvertLinearToNonLinear(m_element, m_param, linear));
  return q;
}

QSize CFader::sizeHint() const {
  ensurePolished();
  QSize s = sliderRect().size();
  if (orientation() == Qt::Vertical)
    s.setHeight(s.height() * 4);
  else
    s.setWidth(s.width() * 4);
  return s;
}

void CFader::connectMemAPI() {
  if (NS_Bound::resolved(*this)) {
    NS_Bound::TGuard guard(*this);
    // Not direct: a change made on another thread reaches the fader through
    // one coalesced event on the GUI thread, never on the writing thread.
    NS_Bound::registerKey(*this);
  }
  m_force = true;
}

void CFader::reloadMemoryAPIValues() {
  m_force = true;
  process(nullptr, eProcessChanged, 0);
}

void CFader::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  {
    NS_Bound::TGuard guard(*this);
    setRange(NS_Bound::readMinimum(*this), NS_Bound::readMaximum(*this));
  }
  int v = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome = NS_Bound::applyOperation(*this, data, operation, v);
  // Leaves m_force set, so the forced publication waits for a later call.
  if (outcome == NS_Bound::eStop) return;
  const bool show = outcome == NS_Bound::eShow;
  if (show) raiseBusy();
  setValue(applyFlipedTransformation(v));
  rangeChange();
  // sliderChange clears the flag, so it is still set here only when nothing above led to a slider
  // change.
  if (m_force) {
    NS_Bound::TGuard guard(*this);
    sliderChange(SliderValueChange);
  }
  if (show) lowerBusy();
}

void CFader::sliderChange(SliderChange change) {
  CSlider::sliderChange(change);
  m_force = false;
  const int model = applyFlipedTransformation(QAbstractSlider::value());
  if (NS_Bound::resolved(*this)) {
    NS_Bound::writeEdit(*this, model);
    // The text shows what the server holds now, not what was sent.
    const int now = NS_Bound::readValue(*this);
    const int channel = NS_Bound::absoluteChannel(*this);
    QString text;
    if (channel >= 58 && channel <= 73) {
      text = QString::number(now);
    } else {
      QPixmap unused;
      NS_Bound::valueText(*this, m_tableId, now, 0, text, unused);
    }
    emit textualValueChange(text);
  }
  if (isVisible()) {
    if (!m_pictureTimer) {
      m_pictureTimer = new QTimer(this);
      m_pictureTimer->setSingleShot(true);
      connect(m_pictureTimer, &QTimer::timeout, this, [this] {
        // The timer is not restarted on each change; it checks on expiry how long the fader has
        // rested. If the last change came 60% into the period, 40% has elapsed and it runs for the
        // remaining 60%. A quick drag thus renders no picture at each step.
        const qint64 rest = m_lastChange.elapsed();
        if (rest < kPictureRestMs)
          m_pictureTimer->start(int(kPictureRestMs - rest));
        else
          installPicture();
      });
    }
    m_lastChange.start();
    if (!m_pictureTimer->isActive()) m_pictureTimer->start(kPictureRestMs);
  } else {
    installPicture();
  }
}

void CFader::installPicture() {
  // A picture installed directly makes a pending one needless.
  if (m_pictureTimer) m_pictureTimer->stop();
  // Setting the background changes the palette, and changeEvent drops that event while this flag
  // is up.
  m_installing = true;
  NS_Bound::installBackground(this, renderPicture());
  m_installing = false;
}

void CFader::changeEvent(QEvent* e) {
  // The installed picture is what the fader shows already: no repaint.
  if (m_installing && e->type() == QEvent::PaletteChange) return;
  CSlider::changeEvent(e);
}

// Swallowed, so the second press of a double click does not reach the base class.
void CFader::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void CFader::drawLayers(QPainter& painter) const {
  NS_Bound::drawParentBackground(const_cast<CFader*>(this), painter);
  if (m_thumb.isNull()) return;
  if (orientation() == Qt::Vertical)
    painter.drawPixmap(0, thumbPosition(), m_thumb);
  else
    painter.drawPixmap(thumbPosition(), 0, m_thumb);
}

QPixmap CFader::renderPicture() const {
  // A fader without a size would give a null pixmap, on which a painter cannot open.
  QPixmap picture(size().expandedTo(QSize(1, 1)));
  // A new pixmap has undefined contents, and the layers need not cover all of it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  drawLayers(painter);
  return picture;
}

void CFader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawLayers(painter);
}
