/*
 * Turns 14-bit level and peak samples into counts of lit segments by threshold lookup and paints
 * the matching part of a picture of the lit meter. Samples reach process, possibly on another
 * thread, which stores them in atomics; valueUpdate does the lookup on the GUI thread and repaints
 * when a count changed. The slider's maximum is the number of segments and its value the level's
 * count. Changing the meter image, reduction mode or 32-point mode runs setUpTable, which also
 * resets the display. The helpers at the end clone a template meter into rows and assign the
 * channels.
 */
#include "controls/Meter.h"

#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "controls/BoundControl.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"

const quint16 CMeter::s_db48[13] = {2052, 2563, 2819, 3074, 3329, 3436, 3585,
                                    3691, 3840, 3946, 4095, 8191, 65535};
const quint16 CMeter::s_db72[33] = {1031, 1542, 1695, 1865, 2052, 2160, 2308, 2415, 2563,
                                    2670, 2819, 2925, 3074, 3181, 3329, 3396, 3480, 3530,
                                    3585, 3616, 3651, 3691, 3735, 3785, 3840, 3871, 3907,
                                    3946, 3990, 4040, 4095, 8191, 65535};
const quint16 CMeter::s_db48gr[13] = {3331, 3586, 3756, 3799, 3842,  3883, 3926,
                                      3969, 4012, 4055, 4095, 65535, 65535};

namespace {
// Entries among the first count that are at or below level.
int countAtOrBelow(const quint16* table, int count, quint16 level) {
  // The table must ascend. A level equal to a threshold counts it: with s_db48, 2562 gives 1 and
  // 2563 gives 2.
  return int(std::upper_bound(table, table + count, level) - table);
}
}  // namespace

CMeter::CMeter(QWidget* parent, const char* name) : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setUpTable();
  setNumDefaultKind(0);
  setUndoEnable(false);
}

// The server was handed this pointer in reqMeterData, so the subscription has to end before the
// meter does.
CMeter::~CMeter() { unsubscribe(); }

void CMeter::setUpTable() {
  int segments;
  // Reduction takes precedence over the 32-segment choice, and a horizontal meter outside
  // reduction gets 32 segments whatever m_points32 says.
  if (m_reduction) {
    m_table = s_db48gr;
    segments = 12;
  } else if (m_vertical && !m_points32) {
    m_table = s_db48;
    segments = 12;
  } else {
    m_table = s_db72;
    segments = 32;
  }
  setRange(0, segments);
  m_peakCount = 0;
  m_peak.store(0);
  m_lookedUpPeak = 0;
  // In reduction mode a full count means nothing is lit. 65535 passes all 12 thresholds searched,
  // so a lookup before the first sample agrees with the value set below.
  m_level.store(m_reduction ? 65535 : 0);
  setValue(m_reduction ? segments : 0);
  update();
}

void CMeter::setMeterImage(const QPixmap& image) {
  m_meterImage = image;
  if (image.isNull()) return;
  setFixedSize(image.size());
  // A square image counts as horizontal. The orientation is set before setUpTable, which picks the
  // table by it.
  m_vertical = image.width() < image.height();
  setUpTable();
  updateGeometry();
}

void CMeter::setReductionImage(const QPixmap& image) {
  m_reductionImage = image;
  update();
}

void CMeter::setReductionMode(bool on) {
  m_reduction = on;
  setUpTable();
  updateGeometry();
}

void CMeter::setPoints32Mode(bool on) {
  m_points32 = on;
  setUpTable();
  updateGeometry();
}

void CMeter::setChMode(meterChMode mode) {
  // The subscription was made for the old mode: a window changing the mode
  // unbinds the meter first and binds it again afterwards.
  if (isConnected()) return;
  m_chMode = mode;
}

void CMeter::resetMeter() {
  m_peak.store(0);
  m_peakCount = 0;
  m_lookedUpPeak = 0;
  m_level.store(m_reduction ? 65535 : 0);
  setValue(m_reduction ? maximum() : 0);
  update();
}

void CMeter::onlineChange(bool) { resetMeter(); }

// QAbstractSlider would change the value on a wheel turn; ignoring the event passes it on to the
// parent.
void CMeter::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CMeter::connectMemAPI() {
  if (!isBound()) return;
  if (isConnected()) {
    unsubscribe();
    int ch = channel();
    // Picks one side of a channel pair: 5 becomes 4 for evenCh, 4 becomes 5 for oddCh, and anyCh
    // keeps the channel.
    if (m_chMode == evenCh)
      ch &= ~1;
    else if (m_chMode == oddCh)
      ch |= 1;
    // Saved because the binding may have changed by the time unsubscribe has to give the server
    // the same three numbers.
    m_subElement = unsigned(elementNumber());
    m_subParam = unsigned(parameter());
    m_subChannel = ch;
    m_subscribed = true;
    server()->reqMeterData(true, this, m_subElement, m_subParam, m_subChannel);
    connect(server(), SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)),
            Qt::UniqueConnection);
  }
  resetMeter();
}

void CMeter::unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (TMemAPIBasic* s = server()) {
    s->reqMeterData(false, this, m_subElement, m_subParam, m_subChannel);
    disconnect(s, SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)));
  }
}

void CMeter::disconnectMemAPI() {
  unsubscribe();
  setProxyFlag(kFlagConnected, false);
}

void CMeter::process(const UINT8* data, int operation, UInt32) {
  if (operation != eProcessChanged) return;
  // Needs at least four bytes. Bytes 32 and 3 give 32 * 128 + 3 = 4099, which lights 11 segments
  // with s_db48. Null data, as from reloadMemoryAPIValues, re-evaluates the stored values.
  if (data) {
    // Level and held peak, 14 bits each from two 7-bit bytes. The peak is
    // kept in reduction mode too, where the value update leaves it unused.
    m_level.store(quint16((data[0] & 0x7F) << 7 | (data[1] & 0x7F)));
    m_peak.store(quint16((data[2] & 0x7F) << 7 | (data[3] & 0x7F)));
  }
  if (!mainThreadRunning()) {
    // One event at most is pending per meter; the flag is set before the
    // post, so the GUI thread clearing it can never leave it set.
    if (!m_deliveryPending.exchange(true))
      if (TMemAPIBasic* s = server()) s->postObserverEvent(this);
    return;
  }
  valueUpdate();
}

void CMeter::valueUpdate() {
  // Cleared before the level is read: a sample stored after the read then finds the flag down and
  // posts a new event. Clearing it last could lose that sample.
  m_deliveryPending.store(false);
  const int segments = maximum();
  const int lit = countAtOrBelow(m_table, segments, m_level.load());
  int peakCount = m_peakCount;
  const quint16 peak = m_reduction ? 0 : m_peak.load();
  // An unchanged peak keeps its count without a new search. setUpTable resets both, since a count
  // from the old table would not fit the new one.
  if (peak != m_lookedUpPeak) {
    m_lookedUpPeak = peak;
    peakCount = countAtOrBelow(m_table, segments, peak);
  }
  if (lit == value() && peakCount == m_peakCount) return;
  m_peakCount = peakCount;
  setValue(lit);
  update();
}

const QPixmap& CMeter::activeImage() const {
  // In reduction mode the reduction image stands in the meter image's place.
  return m_reduction && !m_reductionImage.isNull() ? m_reductionImage : m_meterImage;
}

void CMeter::repaintScreenPrimitive(QPainter& painter) const {
  auto* self = const_cast<CMeter*>(this);
  // The parent's background picture shows under the meter; a parent without
  // one shows through the unpainted widget.
  if (!NS_Bound::drawParentBackground(self, painter) && !parentWidget()) painter.eraseRect(rect());
  const QPixmap& image = activeImage();
  const int segments = maximum();
  if (image.isNull() || segments <= 0) return;
  const int length = available();
  const int segment = length / segments;
  // The unlit length from the top, or from the right when horizontal. With 12 segments on 120
  // pixels, value 9 gives 30: a vertical meter lights rows 30 to 119, or rows 11 to 30 in
  // reduction mode.
  const int pos = QStyle::sliderPositionFromValue(0, segments, segments - value(), length, false);
  const int w = width(), h = height();
  QRect lit;
  if (m_vertical)
    lit = m_reduction ? QRect(QPoint(0, segment + 1), QPoint(w - 1, pos))
                      : QRect(QPoint(0, pos), QPoint(w - 1, h - 1));
  else
    lit = m_reduction ? QRect(QPoint(w - pos, 0), QPoint(w - 1, h - 1))
                      : QRect(QPoint(0, 0), QPoint(w - 1 - pos, h - 1));
  // An empty rectangle stays empty (intersecting would normalise it).
  if (!lit.isEmpty()) lit &= rect();
  if (!lit.isEmpty()) {
    painter.setClipRect(lit, Qt::ReplaceClip);
    painter.drawPixmap(0, 0, image);
  }
  if (m_reduction) return;
  const int peakPos =
      QStyle::sliderPositionFromValue(0, segments, segments - m_peakCount, length, false);
  // The mark shows when the held peak lies beyond the lit bar. In the same example a peak count of
  // 11 gives peakPos 10 and marks rows 10 to 19.
  if (peakPos >= pos) return;
  const QRect mark =
      m_vertical ? QRect(0, peakPos, w, segment) : QRect(w - peakPos - segment, 0, segment, h);
  if (mark.isEmpty()) return;
  painter.setClipRect(mark & rect(), Qt::ReplaceClip);
  painter.drawPixmap(0, 0, image);
}

void CMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  repaintScreenPrimitive(painter);
}

QImage CMeter::picture() const {
  // A zero-sized QImage is null and cannot be painted on, hence at least one pixel.
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  repaintScreenPrimitive(painter);
  return image;
}

QString CMeter::classifyState() const {
  const int segments = maximum();
  const int pos = segments > 0 ? QStyle::sliderPositionFromValue(0, segments, segments - value(),
                                                                 available(), false)
                               : 0;
  return QStringLiteral("CMeter/%1/%2/%3")
      .arg(objectName())
      .arg(pos)
      .arg(m_reduction && !m_reductionImage.isNull() ? QStringLiteral("reduction")
                                                     : QStringLiteral("level"));
}

// ---------------------------------------------------------- meter rows

namespace NS_MeterCommon {

namespace {

CMeter* cloneOf(QWidget* parent, CMeter* templ, const QString& address) {
  auto* clone = new CMeter(parent, nullptr);
  clone->setNamedAddress(address);
  // The size first: a template without a meter image keeps the form's size.
  clone->resize(templ->size());
  clone->setMeterImage(templ->meterImage());
  clone->setReductionImage(templ->reductionImage());
  return clone;
}

// Binds the template to channel and places count - 1 clones at x(i), each
// bound to channel(i).
template <typename X, typename C>
void buildRow(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int templChannel, int count,
              X x, C channelOf) {
  if (!templ || !server) return;
  server->assignServerChannel(templ, templChannel);
  // Without a parent, or with a count of 1 or less, the template is bound and no clones are made.
  if (!parent) return;
  const int y0 = templ->y();
  for (int i = 1; i < count; ++i) {
    CMeter* clone = cloneOf(parent, templ, templ->namedAddress());
    clone->move(x(i), y0);
    server->assignServerChannel(clone, channelOf(i));
  }
}

}  // namespace

void input_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count) {
  if (!templ) return;
  // With x0 = 10 and w = 12 the meters stand 18 apart, with 6 more after eight of them: clone 7 is
  // at 136, clone 8 at 160.
  const int x0 = templ->x(), w = templ->width();
  buildRow(
      parent, server, templ, first, count, [=](int i) { return x0 + i * (w + 6) + (i / 8) * 6; },
      [=](int i) { return first + i; });
}

void master_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count,
                   int g) {
  if (!templ) return;
  const int x0 = templ->x(), w = templ->width();
  // g / 2 is integer division. For w = 12, g = 2 gives step 16 and g = 4 gives 26, so clone 5 with
  // g = 4 lands at x0 + 130 + 6. The test on g below avoids dividing by zero.
  const int step = w * (g / 2) + (g == 2 ? 2 : 0) + 2;
  const int gap = g == 4 ? 6 : 3;
  buildRow(
      parent, server, templ, first, count,
      [=](int i) { return x0 + i * step + (g ? i / g : 0) * gap; },
      [=](int i) { return first + i; });
}

void effect_ch_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count,
                      int columns, int groups) {
  if (!templ) return;
  const int x0 = templ->x(), w = templ->width();
  // Number of meters between extra gaps: count 8 and groups 1 give 4, so clone 5 has passed one
  // gap. The range test keeps the divisor above zero.
  const int p = groups >= 0 && groups < count ? std::max(1, count / (groups + 1)) : 1;
  buildRow(
      parent, server, templ, first, count,
      [=](int i) { return x0 + i * columns * (w + 7) + (i / p) * 4; },
      [=](int i) { return first + i; });
}

void effect_index_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int channel,
                         int firstIndex, int count, int columns) {
  if (!templ || !server) return;
  // Copied before the template's own address replaces it, because the clones still need the %1.
  // The template drops its old subscription before the address changes. First index 4 and count 3
  // give it index 4 and the clones 5 and 6.
  const QString pattern = templ->namedAddress();
  templ->disconnectMemAPI();
  templ->setNamedAddress(pattern.arg(firstIndex));
  server->assignServerChannel(templ, channel);
  if (!parent) return;
  const int x0 = templ->x(), y0 = templ->y(), w = templ->width();
  for (int i = 1; i < count; ++i) {
    CMeter* clone = cloneOf(parent, templ, pattern.arg(firstIndex + i));
    clone->move(x0 + i * columns * (w + 7), y0);
    server->assignServerChannel(clone, channel);
  }
}

}  // namespace NS_MeterCommon
