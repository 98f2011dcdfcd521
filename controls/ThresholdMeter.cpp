/*
 * Turns a meter level, a state value and a threshold value into the index of the picture to draw.
 * connectMemAPI picks the threshold source, subscribes to the meter and creates the notifiers;
 * from then on process stores levels, while the notifiers' slots store the state and the
 * threshold. state() combines the three into an index, show() makes it current and paintEvent
 * draws it. Off the main thread process writes only the atomic level and leaves the choice of
 * picture to the main thread.
 */
#include "controls/ThresholdMeter.h"

#include <QPainter>
#include <algorithm>

#include "controls/BoundControl.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

CThresholdMeter::CThresholdMeter(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
  setFocusPolicy(Qt::ClickFocus);
}

// Runs before the base classes are destroyed, so server() can still be asked for the server to
// cancel with.
CThresholdMeter::~CThresholdMeter() { unsubscribe(); }

void CThresholdMeter::setImageList(const QString& list) {
  if (list == imageList()) return;
  m_names = list.split(QLatin1Char(';'));
  reloadImages();
}

void CThresholdMeter::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  reloadImages();
}

void CThresholdMeter::reloadImages() {
  m_images = NS_Bound::loadPictures(m_names, m_prefix);
  if (!m_images.isEmpty() && !m_images.first().isNull()) setFixedSize(m_images.first().size());
  if (m_images.isEmpty()) return;
  // The new list starts at its first picture; process compares state() with m_current, so a later
  // message corrects it.
  m_current = 0;
  update();
}

void CThresholdMeter::connectMemAPI() {
  // The fixed level serves as a table of one row, so state() needs no separate case for it.
  m_table = &m_thresholdLevel;
  m_thresholdCount = 0;
  if (isBound() && m_tableId != 0) {
    int count = 0;
    const unsigned short* t = server()->meterTable(m_tableId, count);
    if (t && count > 0) {
      m_table = t;
      // The last valid row, not the number of rows: a table of 61 rows gives 60.
      m_thresholdCount = count - 1;
    }
  }
  m_thresholdValue = 0;
  if (!isBound()) return;
  if (isConnected()) {
    // Must come before the next lines, which overwrite the element, parameter and channel the old
    // request is cancelled with.
    unsubscribe();
    TMemAPIBasic* s = server();
    m_subElement = unsigned(elementNumber());
    m_subParam = unsigned(parameter());
    m_subChannel = channel();
    m_subscribed = true;
    s->reqMeterData(true, this, m_subElement, m_subParam, m_subChannel);
    connect(s, SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)), Qt::UniqueConnection);
    m_online = s->onlineSwitch();
    deleteNotifiers();
    const int strip = int(rangeBase()) + int(channel());
    if (!m_stateAddress.isEmpty())
      m_stateNotifier =
          CSimpleNotifier::Create(*s, this, m_stateAddress, strip, SLOT(changeState(int)));
    if (!m_thresholdAddress.isEmpty())
      m_thresholdNotifier =
          CSimpleNotifier::Create(*s, this, m_thresholdAddress, strip, SLOT(changeThreshold(int)));
  }
  m_level.store(0);
  if (!m_images.isEmpty()) showFirst();
}

void CThresholdMeter::unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (TMemAPIBasic* s = server()) {
    s->reqMeterData(false, this, m_subElement, m_subParam, m_subChannel);
    disconnect(s, SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)));
  }
}

void CThresholdMeter::deleteNotifiers() {
  delete m_stateNotifier;
  m_stateNotifier = nullptr;
  delete m_thresholdNotifier;
  m_thresholdNotifier = nullptr;
}

void CThresholdMeter::disconnectMemAPI() {
  if (isBound()) {
    if (m_subscribed) {
      unsubscribe();
      m_online = false;
      deleteNotifiers();
    }
    m_level.store(0);
    if (!m_images.isEmpty()) showFirst();
  }
  setProxyFlag(kFlagConnected, false);
}

int CThresholdMeter::state() const {
  if (!m_online || m_stateValue == 0) return 0;
  // The absolute value of any int, the most negative one included.
  const qint64 magnitude = m_thresholdValue < 0 ? -qint64(m_thresholdValue) : m_thresholdValue;
  // The sign is dropped and the row held to the last one: with 60 as the last row, -12 reads row
  // 12 and -80 reads row 60. Without a table the row is always 0.
  const int i = int(std::min<qint64>(magnitude, m_thresholdCount));
  return m_level.load() < int(m_table[i]) ? 2 : 1;
}

void CThresholdMeter::process(const UINT8* data, int operation, UInt32) {
  if (operation != eProcessChanged) return;
  // Two 7-bit halves, high one first: bytes 3 and 16 give 3 * 128 + 16 = 400. Null data keeps the
  // last level.
  if (data) m_level.store((data[0] & 0x7F) << 7 | (data[1] & 0x7F));
  if (!mainThreadRunning()) {
    if (TMemAPIBasic* s = server()) s->postObserverEvent(this);
    return;
  }
  const int s = state();
  if (s != m_current) show(s);
}

void CThresholdMeter::show(int s) {
  // With fewer pictures than states, the previous picture stays.
  if (s >= m_images.size()) return;
  m_current = s;
  update();
}

void CThresholdMeter::showFirst() {
  m_current = 0;
  update();
}

void CThresholdMeter::changeState(int value) {
  if (value == m_stateValue) return;
  m_stateValue = value;
  show(state());
}

void CThresholdMeter::changeThreshold(int value) {
  if (value == m_thresholdValue) return;
  m_thresholdValue = value;
  show(state());
}

void CThresholdMeter::triggerUpdate() { show(state()); }

void CThresholdMeter::onlineChange(bool on) {
  m_online = on;
  m_level.store(0);
  show(state());
}

void CThresholdMeter::resetMeter() {
  m_level.store(0);
  if (!m_images.isEmpty()) showFirst();
}

void CThresholdMeter::setCurrentImage(int index) {
  if (index < 0 || index >= m_images.size()) return;
  m_current = index;
  update();
}

QString CThresholdMeter::classifyState() const {
  return QStringLiteral("CThresholdMeter/%1/%2").arg(objectName()).arg(m_current);
}

void CThresholdMeter::paintEvent(QPaintEvent*) {
  if (m_images.isEmpty()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_images.value(m_current < m_images.size() ? m_current : 0));
}
