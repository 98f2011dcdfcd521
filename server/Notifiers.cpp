/*
 * Turns parameter changes on the server into Qt signals and writes values set here back to it.
 * connectMemAPI registers a notifier for its parameter keys; an alert then reaches process, which
 * posts an event when it is not on the GUI thread and otherwise reads the value and emits. The
 * busy count marks values that came from the server, so that setValue does not write them back.
 * The name observer follows a run of parameters with one character each and reloads the whole name
 * once for a burst of alerts.
 */
#include "server/Notifiers.h"

#include <QDataStream>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"

// ------------------------------------------------------------ CSimpleNotifier

CSimpleNotifier::CSimpleNotifier(QObject* parent, const char* name) : QObject(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

CSimpleNotifier::~CSimpleNotifier() = default;

CSimpleNotifier* CSimpleNotifier::Create(TMemAPIBasic& server, QObject* parent,
                                         const QString& address, int strip, const char* slot) {
  auto* n = new CSimpleNotifier(parent, nullptr);
  if (slot && parent) QObject::connect(n, SIGNAL(valueChanged(int)), parent, slot);
  n->setNamedAddress(address);
  if (strip >= 0) server.assignServerChannel(n, strip);
  return n;
}

void CSimpleNotifier::connectMemAPI() {
  if (!isBound()) return;
  // While busy is raised, setValue does not write, so a value delivered during registration is not
  // sent back to the server.
  raiseBusy();
  m_server->registerObserver(
      this, buildUniqueKey(unsigned(elementNumber()), m_param, unsigned(m_channel)));
  lowerBusy();
}

// Refreshes the cache without a signal, so a later alert with the same value is silent too.
// Unbound, it returns the last cached value, at first kUnread.
int CSimpleNotifier::getValue() {
  if (isBound())
    m_value = m_server->getIndParam(unsigned(elementNumber()), unsigned(m_param), m_channel);
  return m_value;
}

void CSimpleNotifier::process(const UINT8* data, int operation, UInt32) {
  if (!isBound()) return;
  if (!mainThreadRunning()) {
    // The call passes on neither data nor operation, so copy, paste and default have to be
    // requested on the GUI thread.
    m_server->postObserverEvent(this);
    return;
  }
  processOnGuiThread(data, operation);
}

// Starts from the server's current value, lets the operation replace it and passes the result to
// setValue. A paste that does not match, or an operation without a case, therefore keeps the
// current value.
void CSimpleNotifier::processOnGuiThread(const UINT8* data, int operation) {
  const int e = elementNumber();
  int v = m_server->getIndParam(unsigned(e), unsigned(m_param), m_channel);
  bool busy = false;
  switch (operation) {
    case eProcessCopy:
      if (data) {
        auto* s = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
        s->setVersion(6);
        TParamInfoWriter(*this, v, s);
      }
      break;
    case eProcessPaste:
      if (data) {
        auto* s = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
        s->setVersion(6);
        TParamInfoReader r(s);
        // The comparison is given element and parameter but not the channel, so a value copied
        // from one channel can be pasted to another.
        if (s->status() == QDataStream::Ok && r.identicalElements(m_element, m_param)) v = r.value;
      }
      break;
    case eProcessDefault:
      v = m_server->getIndParamDefault(unsigned(e), unsigned(m_param), m_channel);
      break;
    case eProcessChanged:
      raiseBusy();
      busy = true;
      break;
    default:
      break;
  }
  setValue(v);
  if (busy) lowerBusy();
}

void CSimpleNotifier::setValue(int v) {
  if (v == m_value) return;
  // The cache is set before the write, so an alert that comes back at once with the same value
  // ends at the test above.
  m_value = v;
  if (isBound() && m_busy == 0)
    m_server->setIndParam(elementNumber(), m_param, m_channel, v, m_server->dirtyAllFlags(),
                          ePostSend);
  emit valueChanged(m_value);
  emit valueChangedObj(m_value, this);
}

// ------------------------------------------------------- CSimpleNotifierRange

CSimpleNotifierRange::CSimpleNotifierRange(QObject* parent, const char* name, int count)
    : CSimpleNotifier(parent, name), m_count(count) {}

void CSimpleNotifierRange::connectMemAPI() {
  if (!isBound()) return;
  raiseBusy();
  const unsigned e = unsigned(elementNumber());
  // With channel 4 and count 3 this registers 6, 5 and 4. disconnectMemAPI walks the same range,
  // so the count may change only while disconnected.
  for (int c = m_channel + m_count - 1; c >= m_channel; --c)
    m_server->registerObserver(this, buildUniqueKey(e, m_param, unsigned(c)));
  lowerBusy();
}

void CSimpleNotifierRange::disconnectMemAPI() {
  if (isBound() && isConnected()) {
    const unsigned e = unsigned(elementNumber());
    for (int c = m_channel + m_count - 1; c >= m_channel; --c)
      m_server->unregisterObserver(this, buildUniqueKey(e, m_param, unsigned(c)));
  }
  setProxyFlag(kFlagConnected, false);
}

// ---------------------------------------------------------- COrrMngrNotifier

void COrrMngrNotifier::process(const UINT8*, int operation, UInt32) {
  if (operation != eProcessChanged || !isBound()) return;
  if (!mainThreadRunning()) {
    m_server->postObserverEvent(this);
    return;
  }
  m_value = m_server->getIndParam(unsigned(elementNumber()), unsigned(m_param), m_channel);
  emit valueChanged(m_value);
}

// Writes even an unchanged value and emits nothing itself; the signal comes from process.
void COrrMngrNotifier::setValue(int v) {
  m_value = v;
  if (isBound() && m_busy == 0)
    m_server->setIndParam(elementNumber(), m_param, m_channel, v, m_server->dirtyAllFlags(),
                          ePostSend);
}

// ------------------------------------------------------------- TNameObserver

TNameObserver::TNameObserver(QObject* parent, const QString& address, int first, int last)
    : QObject(parent), m_first(quint8(first)), m_last(quint8(last)) {
  setNamedAddress(address);
}

void TNameObserver::connectMemAPI() {
  if (!isBound() || m_first > m_last) return;
  const unsigned e = unsigned(elementNumber());
  for (int p = m_first; p <= m_last; ++p)
    m_server->registerObserver(this, buildUniqueKey(e, p, unsigned(m_channel)));
}

void TNameObserver::disconnectMemAPI() {
  if (isBound() && isConnected() && m_first <= m_last) {
    const unsigned e = unsigned(elementNumber());
    for (int p = m_first; p <= m_last; ++p)
      m_server->unregisterObserver(this, buildUniqueKey(e, p, unsigned(m_channel)));
  }
  setProxyFlag(kFlagConnected, false);
}

int TNameObserver::pendingReloads() const {
  std::lock_guard<std::recursive_mutex> g(m_nameMutex);
  return m_pending;
}

void TNameObserver::process(const UINT8*, int operation, UInt32) {
  if (operation != eProcessChanged || !isBound()) return;
  // Lock order: the server's mutex before the name's.
  std::lock_guard<std::recursive_mutex> sg(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_nameMutex);
  // One pending reload reads the whole name, so alerts for its other characters add no events.
  if (m_pending != 0) return;
  m_pending = 1;
  QObject* target = CAppServer::MS();
  TMarshallEvent::post(target ? target : static_cast<QObject*>(m_server),
                       new TMarshallEvent(this, &reloadBridge));
}

void TNameObserver::reloadBridge(QObject* receiver) {
  auto* o = qobject_cast<TNameObserver*>(receiver);
  if (!o) return;
  std::unique_lock<std::recursive_mutex> sg;
  if (o->m_server) sg = std::unique_lock<std::recursive_mutex>(o->m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(o->m_nameMutex);
  o->doReloadValues(false);
  // The count drops after the reload with both mutexes still held, so an alert from another thread
  // waits and then posts a new reload.
  if (o->m_pending > 0) --o->m_pending;
}

void TNameObserver::doReloadValues(bool bump) {
  std::unique_lock<std::recursive_mutex> sg;
  if (m_server) sg = std::unique_lock<std::recursive_mutex>(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_nameMutex);
  if (bump) ++m_pending;
  if (!isBound()) return;
  const unsigned e = unsigned(elementNumber());
  auto readName = [&](int from, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
      s += QChar::fromLatin1(char(m_server->getIndParam(e, unsigned(from + i), m_channel) & 0xFF));
    return s;
  };
  // A last parameter of 19 means 20 characters, short name first: with m_param 0 the short name is
  // 0 to 3 and the long name 4 to 19. Any other last parameter means a long name alone, starting
  // at m_param.
  if (m_last == 19) {
    m_short = readName(m_param, 4);
    emit nameChange(true, m_short);
  }
  m_long = readName(m_last == 19 ? m_param + 4 : m_param, 16);
  emit nameChange(false, m_long);
}

QString TNameObserver::getName(bool isShort) const {
  std::lock_guard<std::recursive_mutex> g(m_nameMutex);
  return isShort && m_last == 19 ? m_short : m_long;
}

void TNameObserver::setName(bool isShort, const QString& name) {
  if (isShort && m_last != 19) return;
  std::unique_lock<std::recursive_mutex> sg;
  if (m_server) sg = std::unique_lock<std::recursive_mutex>(m_server->mutex());
  std::lock_guard<std::recursive_mutex> g(m_nameMutex);
  QString& stored = isShort ? m_short : m_long;
  if (name == stored) return;
  stored = name;
  if (m_server && isBound()) {
    std::lock_guard<std::recursive_mutex> sg(m_server->mutex());
    const int e = elementNumber();
    const int first = isShort ? m_param : (m_last == 19 ? m_param + 4 : m_param);
    const int count = isShort ? 4 : 16;
    m_server->raiseDeferredTrigger();
    for (int i = 0; i < count; ++i) {
      int code = 32;
      // A character beyond Latin-1 is written as 0, and a short text is padded with blanks: Ann as
      // a short name gives 65, 110, 110, 32.
      if (i < name.size()) code = name[i].unicode() > 255 ? 0 : name[i].unicode();
      m_server->setIndParam(e, first + i, m_channel, code, m_server->dirtyAllFlags(), ePostSend);
    }
    // Must come before the test below, which would otherwise find the counter still raised by this
    // call and skip the single alert for the name.
    m_server->lowerDeferredTrigger();
    if (m_server->memTask() && m_server->triggerSuppress() <= 0 && m_server->deferredTrigger() <= 0)
      m_server->alertProxy(e, first, m_channel);
  }
  emit nameChange(isShort, name);
}
