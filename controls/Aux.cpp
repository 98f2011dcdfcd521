/*
 * Shows one bound parameter as a bar and writes it back when the user drags. Server values enter
 * through process and are set under a TGuard, while edits are set without one; both reach
 * sliderChange, where writeEdit declines if the proxy is busy. The same QStyle slider functions,
 * spanning the widget's width, convert x to a value and a value to a bar length.
 */
#include "controls/Aux.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <cmath>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"

CAux::CAux(QWidget* parent, const char* name) : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(2);
}

CAux::~CAux() = default;

QPixmap NS_AuxBar::greyed(const QPixmap& picture) {
  if (picture.isNull()) return picture;
  QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Squeezes the lightness into 56 to 151: black gives 56, 128 gives 104, white gives 56 + 95.
      const int v = 56 + qGray(line[x]) * 3 / 8;
      line[x] = qRgba(v, v, v, qAlpha(line[x]));
    }
  }
  return QPixmap::fromImage(img);
}

void CAux::setThumbImage(const QPixmap& picture) {
  setFixedSize(picture.size());
  m_thumb = picture;
  m_greyThumb = NS_AuxBar::greyed(picture);
  updateGeometry();
}

// Over a width of 100 and a range of 0 to 200, x 25 gives 50, and barLength(50) gives 25 again.
int CAux::valueFromX(int x) const {
  const int w = width();
  // No width or an empty range gives the minimum.
  if (w <= 0 || x <= 0 || maximum() <= minimum()) return minimum();
  if (x >= w) return maximum();
  return QStyle::sliderValueFromPosition(minimum(), maximum(), x, w, false);
}

int CAux::barLength(int v) const {
  const int w = width();
  if (w <= 0 || maximum() <= minimum()) return 0;
  return QStyle::sliderPositionFromValue(minimum(), maximum(), v, w, false);
}

int CAux::xOf(QMouseEvent* e) const { return int(std::lround(e->localPos().x())); }

void CAux::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  {
    // setRange can clamp the current value and so trigger sliderChange; the guard covers that
    // change, which is no edit by the user.
    NS_Bound::TGuard guard(*this);
    setRange(NS_Bound::readMinimum(*this), NS_Bound::readMaximum(*this));
    NS_Bound::registerKey(*this);
  }
  update();
}

void CAux::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int v = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  // A default or paste is set unguarded, so sliderChange writes it like a drag. If the value
  // equals the slider's own, setValue changes nothing and nothing is written.
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    setValue(v);
  } else {
    setValue(v);
  }
}

void CAux::sliderChange(SliderChange change) {
  QAbstractSlider::sliderChange(change);
  if (change != SliderValueChange) return;
  NS_Bound::writeEdit(*this, value());
  if (m_text && m_server) {
    QString text;
    QPixmap picture;
    // The text is looked up by the distance from the minimum: in a range of -50 to 50, value 10
    // asks for 60. The subtraction is done in 64 bits so that it cannot overflow.
    NS_Bound::valueText(*this, m_tableId, int(qint64(value()) - minimum()), 0, text, picture);
    if (picture.isNull())
      emit textualValueChange(text);
    else
      emit pixmapValueChange(picture);
  }
  update();
}

void CAux::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  m_drag = true;
  // Set before setValue, so that the first change of the press already sends its text.
  m_text = true;
  emit alternativeDisplayBegin();
  setValue(valueFromX(xOf(e)));
}

void CAux::mouseMoveEvent(QMouseEvent* e) {
  if (m_drag) setValue(valueFromX(xOf(e)));
}

void CAux::mouseReleaseEvent(QMouseEvent* e) {
  m_text = false;
  if (!m_drag) return;
  setValue(valueFromX(xOf(e)));
  m_drag = false;
  emit alternativeDisplayEnd();
}

void CAux::repaintScreenPrimitive(QPainter& painter, const QRect&) const {
  if (!NS_Bound::drawParentBackground(const_cast<CAux*>(this), painter))
    painter.eraseRect(0, 0, width(), height());
  const int p = barLength(value());
  if (p > 0 && !m_thumb.isNull()) {
    // The clip uncovers the picture from the left; the picture itself is neither moved nor scaled.
    painter.setClipRect(QRect(0, 0, p, height()), Qt::ReplaceClip);
    painter.drawPixmap(0, 0, isEnabled() ? m_thumb : m_greyThumb);
  }
}

void CAux::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  repaintScreenPrimitive(painter, e->rect());
}

QString CAux::classifyState() const {
  return QStringLiteral("CAux/%1/%2").arg(objectName()).arg(barLength(value()));
}

QPixmap CAux::lookupPixmapInCache() const {
  QPixmap cached;
  if (QPixmapCache::find(classifyState(), &cached)) return cached;
  // At least one pixel, since a painter cannot open on a null pixmap.
  QPixmap picture(size().expandedTo(QSize(1, 1)));
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  repaintScreenPrimitive(painter, rect());
  return picture;
}
