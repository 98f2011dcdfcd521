/*
 * Counts which meter groups are in use, asks the console for them and passes the levels on to the
 * controls. reqMeterData keeps the counts and sends the first requests; a timer repeats them.
 * Incoming messages reach TMeterObserverProxy::activate, which hands each level pair to the
 * element in the matching slot, and updateMeter periodically lets the changed elements signal
 * their controls. halt, resume and setState gate both requests and incoming levels. The usage map
 * and the slots change under the request mutex, which a sending path takes after the server mutex;
 * each element guards its levels with its own mutex.
 */
#include "protocol/MeterHub.h"

#include <QTimer>

#include "model/ElementIds.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "protocol/SysExMessages.h"
#include "protocol/SysExProtocol.h"

namespace {

int g_repeatMs = 8000;
int g_updateMs = 100;
int g_pointDelayMs = 200;

// A value's slot is slotBase + row * perRow + channel. A negative requestCount marks an element
// that has no request group of its own.
struct MeterRow {
  unsigned element;
  int type;
  int slotBase;
  int perRow;
  int requestCount;
};
const MeterRow kMeters[] = {{370, 0, 0, 40, 16}, {373, 1, 240, 8, 8}, {376, 2, 272, 8, 8},
                            {379, 3, 304, 0, 0}, {382, 4, 304, 2, 2}, {396, 5, 312, 0, -1},
                            {387, 6, 312, 4, 4}};
// The same bases and row widths as in kMeters, indexed by type for incoming messages. Both tables
// must agree, or levels land in slots that no control looked up.
const int kTypeBase[7] = {0, 240, 272, 304, 304, 312, 312};
const int kTypePerRow[7] = {40, 8, 8, 0, 2, 0, 4};

const MeterRow* meterRow(unsigned element) {
  for (const MeterRow& r : kMeters)
    if (r.element == element) return &r;
  return nullptr;
}

// Compares the high byte first and the low byte only on a tie: (1, 0) is higher than (0, 127).
bool higher(const UINT8* a, const UINT8* b) { return a[0] > b[0] || (a[0] == b[0] && a[1] > b[1]); }

TMeterObserverProxy* hubOf(QObject* r) {
  TConsoleProtocol* p = TConsoleProtocol::of(qobject_cast<TMemAPI*>(r));
  return p ? p->meterHub() : nullptr;
}

// The bridges run later on the main thread, so they look the hub up again and do nothing if it is
// gone.
void bridgeUpdate(QObject* r) {
  if (TMeterObserverProxy* hub = hubOf(r)) hub->updateMeter();
}

void bridgeStartTimer(QObject* r) {
  if (TMeterObserverProxy* hub = hubOf(r)) hub->startMeterRequestTimer();
}

}  // namespace

// ---------------------------------------------------------------- element

CMeterObserverElement::CMeterObserverElement(bool reversed)
    : TObserverProxy(false), m_reversed(reversed) {
  m_level[0] = UINT8(restHigh());
  m_level[1] = UINT8(restLow());
}

// Between two updates the element keeps the highest pair, or the lowest one if it is reversed. The
// first pair after an update is taken whatever its height, because updateMeter clears m_hasData.
void CMeterObserverElement::activatePair(const UINT8* pair) {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  const bool take = !m_hasData || (m_reversed ? higher(m_level, pair) : higher(pair, m_level));
  if (take && (m_level[0] != pair[0] || m_level[1] != pair[1])) {
    m_level[0] = pair[0];
    m_level[1] = pair[1];
    m_dirty = true;
  }
  // The held peak is independent of the level: it only rises, and updateMeter does not clear it.
  if (!m_reversed && m_peakHold && higher(pair, m_peak)) {
    m_peak[0] = pair[0];
    m_peak[1] = pair[1];
    m_dirty = true;
  }
  m_hasData = true;
}

void CMeterObserverElement::snapshot(UINT8 out[4]) const {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  out[0] = m_level[0];
  out[1] = m_level[1];
  out[2] = m_peak[0];
  out[3] = m_peak[1];
}

bool CMeterObserverElement::isDirty() const {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  return m_dirty;
}

void CMeterObserverElement::markDirty() {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  m_dirty = true;
}

void CMeterObserverElement::updateMeter() {
  {
    // The values are copied under the lock and signalled after it is released, so a receiver may
    // call back or take other locks. The signal carries a pointer to m_out, whose bytes last until
    // the next update that finds the element dirty.
    std::lock_guard<std::recursive_mutex> g(m_elemMutex);
    if (!m_dirty) return;
    m_out[0] = m_level[0];
    m_out[1] = m_level[1];
    m_out[2] = m_peak[0];
    m_out[3] = m_peak[1];
    m_level[0] = UINT8(restHigh());
    m_level[1] = UINT8(restLow());
    m_dirty = false;
    m_hasData = false;
  }
  emit trigger(m_out, 0, 0);
}

void CMeterObserverElement::resetMeter() {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  m_level[0] = UINT8(restHigh());
  m_level[1] = UINT8(restLow());
  m_peak[0] = m_peak[1] = 0;
  m_dirty = true;
}

void CMeterObserverElement::peakHoldChange(int v) {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  m_peakHold = v;
  // Without hold no old peak may stay on display, so switching it off clears the peak at once.
  if (!v) m_peak[0] = m_peak[1] = 0;
  m_dirty = true;
}

void CMeterObserverElement::positionChange(int p) {
  std::lock_guard<std::recursive_mutex> g(m_elemMutex);
  // Levels and peak measured at another point say nothing about the new one and are dropped. The
  // same point again only causes a redraw.
  if (p != m_point) {
    m_point = p;
    m_level[0] = UINT8(restHigh());
    m_level[1] = UINT8(restLow());
    m_peak[0] = m_peak[1] = 0;
  }
  m_dirty = true;
}

// -------------------------------------------------------------------- hub

void TMeterObserverProxy::setTiming(int repeatMs, int updateMs, int pointDelayMs) {
  // These values are shared by all hubs. A request timer that is already running keeps its old
  // period; the display cycle reads its value anew each round.
  g_repeatMs = repeatMs;
  g_updateMs = updateMs;
  g_pointDelayMs = pointDelayMs;
}

TMeterObserverProxy::TMeterObserverProxy(TMemAPI* server)
    : TObserverProxy(false), m_server(server) {
  // Without a server there are no notifiers, and the code that reads them falls back to 0.
  if (!server) return;
  connect(server, SIGNAL(onlineStateChanged(bool)), this, SLOT(handleResetMeter()));
  m_peakHold = CSimpleNotifier::Create(
      *server, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupPeakHold"), -1, nullptr);
  m_inpPoint = CSimpleNotifier::Create(
      *server, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), -1, nullptr);
  m_outPoint = CSimpleNotifier::Create(
      *server, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), -1, nullptr);
  for (CSimpleNotifier* n : {m_peakHold, m_inpPoint, m_outPoint})
    if (n && mainThreadRunning()) server->assignServerChannel(n, 0);
  if (m_peakHold)
    connect(m_peakHold, SIGNAL(valueChanged(int)), this, SLOT(handlePeakHoldChanged(int)));
  if (m_inpPoint)
    connect(m_inpPoint, SIGNAL(valueChanged(int)), this, SLOT(handleMeterPointChanged(int)));
  if (m_outPoint)
    connect(m_outPoint, SIGNAL(valueChanged(int)), this, SLOT(handleMeterPointChanged(int)));
}

TMeterObserverProxy::~TMeterObserverProxy() {
  // The elements have no parent object, so the hub has to delete them itself.
  for (CMeterObserverElement*& e : m_slots) {
    delete e;
    e = nullptr;
  }
}

quint32 TMeterObserverProxy::groupKey(unsigned element, unsigned row, int channel) {
  // Packs type, row, first channel and count into one byte each, which sendRequest unpacks again.
  // Type 0 is requested in blocks of 16 channels: element 370, row 1, channel 35 has block 32 and
  // gives 0x00012010. The fallback 16 is 0x10, the key of type 0, row 0, channels 0 to 15.
  const MeterRow* r = meterRow(element);
  if (!r || r->requestCount < 0) return 16;
  const int block = r->type == 0 ? (channel / 16) * 16 : 0;
  const int count = r->type == 0 ? 16 : r->requestCount;
  return quint32(r->type) << 24 | quint32(row & 0xFF) << 16 | quint32(block) << 8 | quint32(count);
}

int TMeterObserverProxy::slotOf(unsigned element, unsigned row, int channel) {
  // Element 373, row 2, channel 3 gives 240 + 2 * 8 + 3 = 259. A result outside the slot array
  // falls back to slot 0.
  const MeterRow* r = meterRow(element);
  if (!r) return 0;
  const int s = r->slotBase + int(row) * r->perRow + channel;
  return s >= 0 && s < kSlots ? s : 0;
}

CMeterObserverElement* TMeterObserverProxy::createElement(unsigned element, unsigned row) {
  // These rows run downwards: their elements rest at (63, 127) and keep the lowest pair instead of
  // the highest.
  const bool reversed = (element == elem::kMeterInputRaw && (row == 3 || row == 5)) ||
                        ((element == elem::kMeterBusRaw || element == elem::kMeterAUXRaw ||
                          element == elem::kMeterMatrixRaw || element == elem::kMeterStereoRaw) &&
                         row == 3) ||
                        (element == elem::kMeterEffectRaw && row >= 16 && row <= 23);
  auto* e = new CMeterObserverElement(reversed);
  // The caller may be on another thread. The element has to live in the hub's thread so that the
  // hub's signals reach its slots there; the move works only from the thread that made it, which
  // is this one.
  if (thread() != e->thread()) e->moveToThread(thread());
  connect(this, SIGNAL(meterUpdate()), e, SLOT(updateMeter()));
  connect(this, SIGNAL(meterReset()), e, SLOT(resetMeter()));
  connect(this, SIGNAL(peakHoldChanged(int)), e, SLOT(peakHoldChange(int)));
  // A setting that has not been read yet counts as hold off.
  e->peakHoldChange(m_peakHold ? m_peakHold->cachedValue() == CSimpleNotifier::kUnread
                                     ? 0
                                     : m_peakHold->cachedValue()
                               : 0);
  // Only row 0 follows the metering point, inputs the input point and the four output kinds the
  // output point.
  if (element == elem::kMeterInputRaw && row == 0) {
    connect(this, SIGNAL(inpPointChanged(int)), e, SLOT(positionChange(int)));
    if (m_inpPoint && m_inpPoint->cachedValue() != CSimpleNotifier::kUnread)
      e->positionChange(m_inpPoint->cachedValue());
  } else if ((element == elem::kMeterBusRaw || element == elem::kMeterAUXRaw ||
              element == elem::kMeterMatrixRaw || element == elem::kMeterStereoRaw) &&
             row == 0) {
    connect(this, SIGNAL(outPointChanged(int)), e, SLOT(positionChange(int)));
    if (m_outPoint && m_outPoint->cachedValue() != CSimpleNotifier::kUnread)
      e->positionChange(m_outPoint->cachedValue());
  }
  return e;
}

CMeterObserverElement* TMeterObserverProxy::channelProxy(unsigned element, unsigned row,
                                                         int channel) {
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  const int s = slotOf(element, row, channel);
  if (m_slots[s]) {
    m_slots[s]->markDirty();
    return m_slots[s];
  }
  m_slots[s] = createElement(element, row);
  return m_slots[s];
}

int TMeterObserverProxy::groupCount(quint32 key) const {
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  return m_usage.value(key, 0);
}

void TMeterObserverProxy::reqMeterData(bool on, TMemProxyBasic* observer, unsigned element,
                                       unsigned row, int channel) {
  CMeterObserverElement* e = channelProxy(element, row, channel);
  QObject* o = observer ? dynamic_cast<QObject*>(observer) : nullptr;
  // Disconnecting first keeps a control that subscribes twice from getting each update twice. It
  // also serves the unsubscribe case, which returns before the connect below.
  if (o)
    disconnect(e, SIGNAL(trigger(const UINT8*, int, UInt32)), o,
               SLOT(process(const UINT8*, int, UInt32)));
  const quint32 key = groupKey(element, row, channel);
  int groupNow;
  {
    std::lock_guard<std::recursive_mutex> g(m_requestMutex);
    // A count that falls to 0 stays in the map; the senders skip it by testing for more than 0.
    groupNow = (m_usage[key] += on ? 1 : -1);
  }
  if (!on) {
    // The request timer is not stopped here. It keeps firing, but postMeterRequest returns early
    // without subscriptions, and the display cycle ends at its next round.
    if (--m_subscriptions == 0) m_server->unregisterObserver(nullptr, kMeterObserverKey);
    return;
  }
  // The first subscriber starts everything: registration, the requests with their timer and the
  // display cycle. Later ones send a request only if their group was unused, so that they need not
  // wait for the next repetition.
  if (m_subscriptions++ == 0) {
    m_server->registerObserver(nullptr, kMeterObserverKey, this);
    postMeterRequest();
    updateMeter();
  } else if (groupNow == 1) {
    postMeterRequest(key);
  }
  if (o) {
    connect(e, SIGNAL(trigger(const UINT8*, int, UInt32)), o,
            SLOT(process(const UINT8*, int, UInt32)));
    // Takes the hold setting straight from the server and marks the element dirty, so the new
    // control gets its first picture at the next update.
    e->peakHoldChange(m_server->getIndParam(elem::kSetupMeterSetup, 6, 0));
  }
}

void TMeterObserverProxy::sendRequest(quint32 key) {
  uint8_t m[12];
  const int n =
      NS_SysEx::buildMeterRequest(m, uint8_t(m_server->deviceNumber()), int(key >> 24),
                                  int((key >> 16) & 0xFF), int((key >> 8) & 0xFF), int(key & 0xFF));
  m_server->writeMidi(m, n);
}

// Sending writes to the transport under the server mutex, so every path that
// sends takes the server mutex before the request mutex (the server's lock
// order, TMemAPIBasic::m_mutex).
void TMeterObserverProxy::postMeterRequest() {
  {
    std::lock_guard<std::recursive_mutex> s(m_server->mutex());
    std::lock_guard<std::recursive_mutex> g(m_requestMutex);
    // An early return also skips the timer start below. A timer that already runs tests the
    // conditions again at each timeout.
    if (!m_on.load() || m_halt.load() > 0 || m_subscriptions.load() <= 0) return;
    for (auto it = m_usage.begin(); it != m_usage.end(); ++it)
      if (it.value() > 0) sendRequest(it.key());
  }
  startMeterRequestTimer();
}

void TMeterObserverProxy::postMeterRequest(quint32 key) {
  std::lock_guard<std::recursive_mutex> s(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  if (!m_on.load() || m_halt.load() > 0 || m_subscriptions.load() <= 0) return;
  if (m_usage.value(key, 0) > 0) sendRequest(key);
}

void TMeterObserverProxy::postMeterStopRequest() {
  std::lock_guard<std::recursive_mutex> s(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  uint8_t m[12];
  const int n = NS_SysEx::buildMeterStop(m, uint8_t(m_server->deviceNumber()));
  m_server->writeMidi(m, n);
}

void TMeterObserverProxy::startMeterRequestTimer() {
  if (m_subscriptions.load() <= 0) return;
  // The timer belongs to the main thread. Other threads post an event that calls this method again
  // there.
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeStartTimer));
    return;
  }
  if (!m_requestTimer) {
    m_requestTimer = new QTimer(this);
    connect(m_requestTimer, SIGNAL(timeout()), this, SLOT(postMeterRequest()));
  }
  // Starting an active timer again would restart its period and put off the next repetition.
  if (!m_requestTimer->isActive()) m_requestTimer->start(g_repeatMs);
}

void TMeterObserverProxy::updateMeter() {
  if (m_subscriptions.load() <= 0) return;
  if (mainThreadRunning()) {
    // Cleared before the signal, so that a request from another thread during the redraw can post
    // a new event. The flag keeps at most one such event waiting.
    m_updatePosted.store(false);
    emit meterUpdate();
    QTimer::singleShot(g_updateMs, this, SLOT(updateMeter()));
    return;
  }
  bool expected = false;
  if (m_updatePosted.compare_exchange_strong(expected, true))
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeUpdate));
}

// The halt count and the switch change under both locks, so that a request
// never goes out between a stop request and the count that it stands for.
void TMeterObserverProxy::halt() {
  std::lock_guard<std::recursive_mutex> s(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  // Halts nest. Of two halts only the first sends the stop, and only the second resume, which
  // brings the count back to 0, sends the requests again.
  if (m_on.load() && m_halt.load() == 0) postMeterStopRequest();
  ++m_halt;
}

void TMeterObserverProxy::resume() {
  bool send;
  {
    std::lock_guard<std::recursive_mutex> s(m_server->mutex());
    std::lock_guard<std::recursive_mutex> g(m_requestMutex);
    send = --m_halt == 0 && m_on.load();
  }
  // Sent after the locks are released; postMeterRequest takes them itself and tests the state once
  // more.
  if (send) postMeterRequest();
}

void TMeterObserverProxy::setState(bool on) {
  bool send = false, stopped = false;
  {
    std::lock_guard<std::recursive_mutex> s(m_server->mutex());
    std::lock_guard<std::recursive_mutex> g(m_requestMutex);
    if (m_on.load() == on) return;
    m_on.store(on);
    if (on) {
      send = m_halt.load() == 0;
    } else if (m_halt.load() == 0) {
      // If the hub is halted, the stop has already gone out and nothing is sent here. The reset
      // signal waits until both locks are free.
      postMeterStopRequest();
      stopped = true;
    }
  }
  if (send) postMeterRequest();
  if (stopped) emit meterReset();
}

void TMeterObserverProxy::handlePeakHoldChanged(int) {
  // The argument is ignored and the cached value is sent, so callers may pass anything.
  emit peakHoldChanged(m_peakHold && m_peakHold->cachedValue() != CSimpleNotifier::kUnread
                           ? m_peakHold->cachedValue()
                           : 0);
}

void TMeterObserverProxy::handleMeterPointChanged(int) {
  // Every change starts its own delay. Each timeout reads both points again, and an element whose
  // point is unchanged keeps its levels.
  QTimer::singleShot(g_pointDelayMs, this, SLOT(changeMeterPoint()));
}

void TMeterObserverProxy::changeMeterPoint() {
  emit inpPointChanged(m_inpPoint ? m_inpPoint->cachedValue() : 0);
  emit outPointChanged(m_outPoint ? m_outPoint->cachedValue() : 0);
}

void TMeterObserverProxy::handleResetMeter() { emit meterReset(); }

void TMeterObserverProxy::activate(const UINT8* m, int length) {
  if (!m || !m_on.load() || m_halt.load() > 0) return;
  // The caller gave no length: count up to and including F7, looking at no more than 4096 bytes.
  if (length < 0) {
    length = 0;
    while (length < 4096 && m[length] != 0xF7) ++length;
    ++length;
  }
  // F0 43 1n 3E 1A 21 type row first [pairs] F7.
  if (length < 10) return;
  const int type = m[6];
  // The two tables have seven entries, so a type above 6 must not reach them.
  if (type > 6 || m[9] == 0xF7) return;
  // Gives the same slot as slotOf: type 1, row 2, first channel 3 is 240 + 3 + 2 * 8 = 259.
  int index = kTypeBase[type] + m[8] + m[7] * kTypePerRow[type];
  std::lock_guard<std::recursive_mutex> g(m_requestMutex);
  // Successive pairs go to successive slots. The walk ends at F7, at a half pair or at the last
  // slot, and slots without an element are passed over.
  for (int i = 9; i + 1 < length && m[i] != 0xF7 && m[i + 1] != 0xF7 && index < kSlots;
       i += 2, ++index)
    if (CMeterObserverElement* e = m_slots[index]) e->activatePair(m + i);
}
