/*
 * Keeps the shared side of a parameter server: which observers listen to which key, the worker
 * task that handles changed elements, and the notifiers, transport and document part. Work from
 * other threads arrives as posted events, which event() runs on the server's thread; a few methods
 * use small bridge functions to call themselves again there. One recursive mutex guards the
 * registry and most owned pointers, and methods usually take a pointer out under it and delete or
 * join after releasing it. Once m_terminating is set, most entry points return early, and
 * requestTermination then takes the parts down in a fixed order.
 */
#include "server/MemAPIBasic.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QThread>
#include <QTimer>
#include <QtDebug>
#include <mutex>

#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"

namespace {

// The observers' process slot, looked up once per class: connecting by
// method skips the signature parsing and look-up a connection by text makes
// each time, which the binding of every control repeats. Invalid when the
// class has no such slot (the caller then connects by text, which warns).
// Both are method indices of QMetaObject::connect and disconnect.
int processSlotOf(const QMetaObject* mo) {
  static std::mutex mutex;
  static QHash<const QMetaObject*, int> indices;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = indices.constFind(mo);
  // A failed look-up is cached too: -1 is stored for a class without the slot, so the signature is
  // normalised and searched once per class either way.
  if (it == indices.constEnd())
    it = indices.insert(
        mo,
        mo->indexOfSlot(QMetaObject::normalizedSignature("process(const UINT8*, int, UInt32)")));
  return it.value();
}

int triggerSignal() {
  static const int signal = QMetaMethod::fromSignal(&TObserverProxy::trigger).methodIndex();
  return signal;
}

// Gives null for an object that is not a server, in which case the bridges below do nothing.
TMemAPIBasic* asServer(QObject* r) { return qobject_cast<TMemAPIBasic*>(r); }

// Passes direct as true, so the second call creates the task on the receiving thread instead of
// posting yet another event.
void bridgeCreateTask(QObject* r, int element) {
  if (TMemAPIBasic* s = asServer(r)) s->notifyTaskObject(element, true);
}

void bridgeThreadedConstructor(QObject* r) {
  if (TMemAPIBasic* s = asServer(r)) s->threadedConstructor();
}

void bridgeAutomix(QObject* r) {
  if (TMemAPIBasic* s = asServer(r)) s->toggleAutomixOnOffState();
}

}  // namespace

TMemAPIBasic::TMemAPIBasic(const char* moduleName, IMIDIPortAccessor* accessor,
                           const CoreServices& services)
    : QObject(nullptr),
      m_moduleName(QString::fromUtf8(moduleName)),
      m_accessor(accessor),
      m_preferences(this),
      m_services(services) {
  setObjectName(m_moduleName);
  qRegisterMetaType<ESoundSelector>("ESoundSelector");
  // The thread that constructs the server is recorded as the GUI thread, so construction has to
  // happen there.
  NS_Marshall::recordGuiThread(QThread::currentThread());
}

TMemAPIBasic::~TMemAPIBasic() {
  requestTermination();
  // Run again after requestTermination, which clears the queue before it stops the task; events
  // posted in between would otherwise still name this object.
  QCoreApplication::removePostedEvents(this);
}

// ---------------------------------------------------------------- registry

void TMemAPIBasic::registerObserver(TMemProxyBasic* observer, quint32 key, TObserverProxy* proxy,
                                    bool direct) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (m_terminating.load()) return;
  // One proxy serves all observers of a key. If the key already has one, the passed proxy and the
  // direct flag are ignored; a null observer still creates the entry.
  TObserverProxy* obj = m_observers.value(key, nullptr);
  if (!obj) {
    obj = proxy ? proxy : new TObserverProxy(direct);
    m_observers.insert(key, obj);
  }
  QObject* o = observer ? dynamic_cast<QObject*>(observer) : nullptr;
  if (!o) return;
  // The direct connection runs process() in whichever thread emits trigger. Connections are not
  // made unique, so an observer registered twice under a key is called twice per trigger.
  const int slot = processSlotOf(o->metaObject());
  if (slot >= 0)
    QMetaObject::connect(obj, triggerSignal(), o, slot, Qt::DirectConnection);
  else
    QObject::connect(obj, SIGNAL(trigger(const UINT8*, int, UInt32)), o,
                     SLOT(process(const UINT8*, int, UInt32)), Qt::DirectConnection);
}

void TMemAPIBasic::unregisterObserver(TMemProxyBasic* observer, quint32 key) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  auto it = m_observers.find(key);
  if (it == m_observers.end()) return;
  if (QObject* o = observer ? dynamic_cast<QObject*>(observer) : nullptr) {
    const int slot = processSlotOf(o->metaObject());
    if (slot >= 0)
      QMetaObject::disconnect(it.value(), triggerSignal(), o, slot);
    else
      QObject::disconnect(it.value(), SIGNAL(trigger(const UINT8*, int, UInt32)), o,
                          SLOT(process(const UINT8*, int, UInt32)));
  }
  // Other keys keep their proxy after the last observer leaves, so pointers from findObserver stay
  // valid until termination. The meter entry is dropped from the table but not deleted here.
  if (key == kMeterObserverKey) m_observers.erase(it);
}

TObserverProxy* TMemAPIBasic::findObserver(quint32 key) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_observers.value(key, nullptr);
}

int TMemAPIBasic::observerCount() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_observers.size();
}

void TMemAPIBasic::postObserverEvent(TMemProxyBasic* observer) {
  // Merges requests: while an event for this observer is pending, further ones are dropped, since
  // the queued delivery will make it process the newest state anyway.
  if (!observer || m_terminating.load() || observer->eventPending() >= 1) return;
  observer->setEventPending();
  TObserverEvent::post(this, new TObserverEvent(dynamic_cast<QObject*>(observer), observer));
}

bool TMemAPIBasic::event(QEvent* e) {
  // Marshalled and observer events come from other threads (Marshall.h).
  NS_Marshall::acquirePosted();
  const int t = int(e->type());
  if (TMarshallEvent::isMarshallType(t)) {
    static_cast<TMarshallEvent*>(e)->process();
    return true;
  }
  if (t == kObserverEventType) {
    auto* oe = static_cast<TObserverEvent*>(e);
    if (oe->guardedObject() && oe->observer()) {
      // Cleared before process(), so a change arriving while the observer is working can queue a
      // new event instead of being lost.
      oe->observer()->clrEventPending();
      oe->observer()->process(nullptr, 0, 0);
    }
    // The time display repaints at its own rate, checked after each delivery.
    if (QObject* display = m_timeDisplay.data())
      QMetaObject::invokeMethod(display, "updateIfNeeded", Qt::DirectConnection);
    return true;
  }
  return QObject::event(e);
}

bool TMemAPIBasic::eventFilter(QObject* watched, QEvent* event) {
  // The event service looks first, and a true result stops the event before it reaches the watched
  // control.
  if (m_services.events && !m_terminating.load() &&
      m_services.events->doEventFilter(watched, event))
    return true;
  return QObject::eventFilter(watched, event);
}

bool TMemAPIBasic::doEventFilter(QObject* control, QEvent* event, unsigned int packed) {
  return m_services.events && !m_terminating.load() &&
         m_services.events->doPackedEventFilter(control, event, packed);
}

void TMemAPIBasic::editor_InPatchLibrary_helper(int argument) {
  // The first argument tells the two patch libraries apart: false here, true in
  // editor_OutPatchLibrary_helper. Without a window service, or once termination has begun, the
  // request is dropped.
  if (m_services.windows && !m_terminating.load())
    m_services.windows->openPatchLibrary(false, argument);
}

void TMemAPIBasic::editor_GEQLibrary_helper(int argument) {
  if (m_services.windows && !m_terminating.load()) m_services.windows->openGEQLibrary(argument);
}

void TMemAPIBasic::editor_EffectLibrary_helper(int argument) {
  if (m_services.windows && !m_terminating.load()) m_services.windows->openEffectLibrary(argument);
}

void TMemAPIBasic::editor_OutPatchLibrary_helper(int argument) {
  if (m_services.windows && !m_terminating.load())
    m_services.windows->openPatchLibrary(true, argument);
}

QTimer* TMemAPIBasic::blinkingTimer() {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // Created on first use. The timer is a child of the server and is started here, so the first
  // call must come from the server's thread. Callers must expect null if termination began before
  // the timer existed.
  if (!m_blinkTimer && !m_terminating.load()) {
    m_blinkTimer = new QTimer(this);
    // Each timeout flips the state once, so a full on and off cycle takes 1024 ms.
    m_blinkTimer->setInterval(512);
    connect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(toggleBlinkOnOffState()));
    connect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(toggleAutomixOnOffState()));
    m_blinkTimer->start();
  }
  return m_blinkTimer;
}

void TMemAPIBasic::toggleAutomixOnOffState() {
  if (m_terminating.load() || !m_services.state) return;
  // Off the main thread the call is posted and returns at once; bridgeAutomix repeats it on the
  // server's thread, where this test passes.
  if (!mainThreadRunning()) {
    TMarshallEvent::post(this, new TMarshallEvent(this, &bridgeAutomix));
    return;
  }
  m_services.state->toggleAutomixOnOffState();
}

void TMemAPIBasic::emitSoundMode(ESoundSelector mode) {
  if (m_terminating.load()) return;
  emit surroundModeChanged(mode);
  // Any mode other than eSoundSurround is announced as stereo.
  if (mode == eSoundSurround)
    emit surroundModeActivated();
  else
    emit stereoModeActivated();
}

// ------------------------------------------------------------- memory task

MemAPITask* TMemAPIBasic::memTask() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // The raw pointer does not keep the task alive. Methods here that use the task after unlocking
  // copy the shared pointer instead.
  return m_memTask.get();
}

void TMemAPIBasic::notifyTaskObject(int element, bool direct) {
  std::shared_ptr<MemAPITask> task;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (m_terminating.load()) return;
    if (!m_memTask) {
      // Without a task, an indirect call only posts a request and returns. The element travels
      // with the event, so the task created later still processes it. The event goes to the
      // application server if there is one, but the bridge acts on this object.
      if (!direct) {
        QObject* target = CAppServer::MS();
        TMarshallEvent::post(target ? target : this,
                             new TMarshallEvent(this, &bridgeCreateTask, element));
        return;
      }
      // Created with the mutex held, so two requests close together cannot start two tasks. A
      // negative element adds no work and merely wakes the task.
      m_memTask = std::make_shared<MemAPITask>();
      m_memTask->assignServer(this, 0);
      m_memTask->start();
      if (element >= 0) m_memTask->processSingleElement(element);
      m_memTask->wake();
      return;
    }
    // The copy keeps the task alive after the lock is released, even if terminateMemApiTaskObject
    // takes it out of the member meanwhile.
    task = m_memTask;
  }
  if (element >= 0) task->processSingleElement(element);
  task->wake();
}

void TMemAPIBasic::trigerMemAPITask(int element, int param, int channel) {
  if (m_terminating.load()) return;
  notifyTaskObject(element, false);
  // Returns false while the task is still waiting to be created; the element reaches it through
  // the posted request instead.
  alertProxy(element, param, channel);
}

bool TMemAPIBasic::alertProxy(int element, int param, int channel) {
  std::shared_ptr<MemAPITask> task;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    task = m_memTask;
  }
  return task ? task->alertProxy(element, param, channel) : false;
}

void TMemAPIBasic::terminateMemApiTaskObject() {
  std::shared_ptr<MemAPITask> task;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // Emptying the member first makes later callers see no task. Outside termination, the next
    // notifyTaskObject would start a new one.
    task.swap(m_memTask);
  }
  // Joined outside the server mutex: the task takes it for every value.
  if (task) task->stop();
}

// ----------------------------------------------------------------- binding

void TMemAPIBasic::assignServerChannel(QObject* root, int strip) const {
  if (m_terminating.load() || !root) return;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto* self = const_cast<TMemAPIBasic*>(this);
    // The previous state is restored at the end, so a caller that had already blocked the server's
    // signals keeps them blocked.
    const bool was = self->blockSignals(true);
    // Each mode walks the whole tree before the next starts. All controls are therefore silent
    // before the first is assigned, and none can signal to one that is only half bound.
    assignServerChannel(eBlockSignals, root, strip);
    assignServerChannel(eAssign, root, strip);
    assignServerChannel(eUnblockSignals, root, strip);
    self->blockSignals(was);
  }
  // Refreshed after unblocking and outside the mutex, so controls show their values with signals
  // working and without holding up other threads.
  assignServerChannel(eRefresh, root, strip);
}

void TMemAPIBasic::assignServerChannel(EActionMode mode, QObject* obj, int strip) const {
  if (!obj || m_terminating.load()) return;
  const QObjectList children = obj->children();
  // Children come before their parent, and objects that are not proxies are still searched for
  // proxies beneath them.
  for (QObject* c : children) assignServerChannel(mode, c, strip);
  auto* proxy = dynamic_cast<TMemProxy*>(obj);
  if (!proxy) return;
  proxy->raiseBusy();
  switch (mode) {
    case eBlockSignals:
      obj->blockSignals(true);
      break;
    case eUnblockSignals:
      obj->blockSignals(false);
      break;
    case eAssign:
      proxy->assignServer(const_cast<TMemAPIBasic*>(this), strip);
      // The flag keeps a repeated assignment from installing the filter again, which in Qt would
      // move it to the front of the control's filters. Objects that are not widgets get no filter.
      if (!(proxy->proxyFlags() & TMemProxyBasic::kFlagEventFilter) && obj->isWidgetType()) {
        proxy->setProxyFlag(TMemProxyBasic::kFlagEventFilter, true);
        obj->installEventFilter(const_cast<TMemAPIBasic*>(this));
      }
      break;
    case eRefresh:
      proxy->process(nullptr, eProcessChanged, 0);
      break;
  }
  proxy->lowerBusy();
}

// --------------------------------------------------------------- lifecycle

void TMemAPIBasic::threadedConstructor() {
  if (!mainThreadRunning()) {
    QObject* target = CAppServer::MS();
    TMarshallEvent::post(target ? target : this,
                         new TMarshallEvent(this, &bridgeThreadedConstructor));
    return;
  }
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (m_terminating.load()) return;
  if (CSimpleNotifier* n = layerNotifier()) {
    // Disconnecting first keeps a repeated call from connecting the slot twice. The current value
    // is then read directly, because the signal reports only later changes.
    QObject::disconnect(n, SIGNAL(valueChanged(int)), this, SLOT(setInternalLayer(int)));
    QObject::connect(n, SIGNAL(valueChanged(int)), this, SLOT(setInternalLayer(int)));
    setInternalLayer(n->getValue());
  }
  fsNotifier();
}

CSimpleNotifier* TMemAPIBasic::layerNotifier() {
  // The mutex has to be recursive: threadedConstructor already holds it when it calls this.
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (!m_layerNotifier && !m_terminating.load())
    m_layerNotifier = CSimpleNotifier::Create(
        *this, nullptr, QStringLiteral("00kBackupKeySelect/kKeySelectLayer"), 0, nullptr);
  return m_layerNotifier;
}

QObject* TMemAPIBasic::fsNotifier() {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (m_terminating.load() || m_fsNotifier) return m_fsNotifier;
  // A change of the sampling frequency or of any of the modes below empties
  // undo: a snapshot taken before would not fit the console any more.
  m_fsNotifier = CSimpleNotifier::Create(
      *this, this, QStringLiteral("00kBackupCurrentFs/kCurrentFs"), 0, SLOT(killUndo(int)));
  // These notifiers are created along with the frequency notifier, and deleteNotifiers takes out
  // both, so the next call builds the full set again.
  if (m_undoKillNotifiers.isEmpty()) {
    static const char* const addresses[] = {
        "00kSceneSurroundMode/kSurroundMode", "00kScenePairMode/kPairMode",
        "00kScenePanMode/kPanModeAUX0102",    "00kScenePanMode/kPanModeAUX0304",
        "00kScenePanMode/kPanModeAUX0506",    "00kScenePanMode/kPanModeAUX0708",
        "00kScenePanMode/kPanModeAUX0910",    "00kScenePanMode/kPanModeAUX1112",
        "00kScenePanMode/kPanModeChannel",    "00kSceneDelayMode/kDelayMode"};
    for (const char* a : addresses)
      m_undoKillNotifiers << CSimpleNotifier::Create(*this, this, QString::fromLatin1(a), 0,
                                                     SLOT(killUndo(int)));
  }
  return m_fsNotifier;
}

void TMemAPIBasic::deleteNotifiers() {
  CSimpleNotifier* layer = nullptr;
  CSimpleNotifier* fs = nullptr;
  QList<QObject*> undoKill;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    std::swap(layer, m_layerNotifier);
    std::swap(fs, m_fsNotifier);
    undoKill.swap(m_undoKillNotifiers);
  }
  // Deleted after the mutex is released. The members are already empty, so a later getter call
  // creates fresh notifiers unless the server is terminating.
  delete layer;
  delete fs;
  qDeleteAll(undoKill);
}

void TMemAPIBasic::reset2defaults() {
  deleteNotifiers();
  if (m_services.state) m_services.state->setSoundMode(0);
}

void TMemAPIBasic::detachTransport() {
  // Raising the terminating flag stops every read entry at its start; taking
  // the mutex once waits out a message being applied right now.
  m_terminating.store(true);
  std::lock_guard<std::recursive_mutex> g(m_mutex);
}

void TMemAPIBasic::requestTermination() {
  // The flag is raised first so that nothing taken down below is created again. Each pointer
  // deleted here is cleared from its member beforehand, so the second pass from the destructor
  // finds nothing left to delete.
  detachTransport();
  QTimer* blink = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    std::swap(blink, m_blinkTimer);
  }
  delete blink;
  if (m_services.windows) m_services.windows->closeAllEditorWindows();
  QCoreApplication::removePostedEvents(this);
  // The task is joined before the registry is emptied, so a look-up from its thread cannot return
  // a proxy that is deleted below.
  terminateMemApiTaskObject();
  QHash<quint32, TObserverProxy*> observers;
  TMIDIProxyInOut* transport = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    observers.swap(m_observers);
    transport = m_transport;
    m_transport = nullptr;
  }
  delete transport;
  deleteNotifiers();
  if (m_undo) {
    m_undo->killClipboard();
    m_undo->killUndo();
  }
  for (auto it = observers.begin(); it != observers.end(); ++it)
    if (it.key() != kMeterObserverKey) delete it.value();
}

void TMemAPIBasic::emitChannelChanged_bridge(QObject* target) {
  TMemAPIBasic* s = asServer(target);
  if (!s) return;
  // Cleared before emitting, so a change made by a connected slot queues another signal. The
  // channel is read now, not when requested: requests made at channels 3, 5 and 8 before the event
  // runs give one signal carrying 8.
  s->m_channelChangedPending.store(false);
  if (!s->m_terminating.load()) emit s->channelChanged(s->currentChannel());
}

void TMemAPIBasic::emitChannelChanged() {
  // Always through the event loop, so that every request made before the
  // event runs is merged into one signal.
  bool expected = false;
  // The exchange succeeds for just one caller while the flag is false; the rest rely on the event
  // already queued.
  if (m_channelChangedPending.compare_exchange_strong(expected, true))
    TMarshallEvent::post(this, new TMarshallEvent(this, &emitChannelChanged_bridge));
}

// --------------------------------------------------- transport and online

void TMemAPIBasic::assignTransport(TMIDIProxyInOut* transport) {
  TMIDIProxyInOut* old = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // The server owns the transport and deletes the one it replaces. Without this test, assigning
    // the current one again would delete the object still in use.
    if (transport == m_transport) return;
    old = m_transport;
    m_transport = transport;
  }
  delete old;
}

bool TMemAPIBasic::writeMidi(const unsigned char* bytes, int length) const {
  // Held during the write, because assignTransport and requestTermination replace the pointer
  // under the same mutex and delete the old transport afterwards.
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (!m_transport || !bytes || length <= 0) return false;
  return m_transport->write(length, bytes);
}

bool TMemAPIBasic::isOnline() const { return m_online.load(); }

void TMemAPIBasic::setOnline(bool on) {
  // exchange returns the old state, so setting the same state again emits nothing.
  if (m_online.exchange(on) == on) return;
  emit onlineChanged(on);
  broadcastOnlineStateTransition();
}

void TMemAPIBasic::broadcastOnlineStateTransition() {
  if (m_terminating.load()) return;
  // Reports online only if the link is up and the console is present, so it can carry false right
  // after onlineChanged(true).
  emit onlineStateChanged(m_online.load() && m_consolePresent.load());
  toggleAutomixOnOffState();
}

int TMemAPIBasic::calcChecksum(const unsigned char* bytes, int count) const {
  unsigned sum = 0;
  for (int i = 0; bytes && i < count; ++i) sum += bytes[i];
  // Makes the sum of the bytes and the checksum a multiple of 128. For 0x10, 0x20 and 0x30 the sum
  // is 0x60, so the result is 0x20; a sum of 0x80 gives 0, as does a null pointer.
  return int((0u - sum) & 0x7F);
}

bool TMemAPIBasic::stringTable(int id, QStringList& out) const {
  const int n = maxStringIndex(id);
  // The index limit is used as a count, so values run from 0 to n - 1. With no entries, out is
  // left as it was.
  if (n <= 0) return false;
  out.clear();
  QPixmap pic;
  for (int v = 0; v < n; ++v) {
    QString s;
    // The result is ignored on purpose of position: a value without a text adds an empty string,
    // so list index and value stay equal.
    getDisplayStringForValue(0, id, s, pic, v, 0);
    out << s;
  }
  return true;
}

int TMemAPIBasic::selectedEffectUnit() const {
  return m_services.state ? m_services.state->selectedEffectUnit() : 0;
}

bool TMemAPIBasic::actionPossible() {
  // Without a state service nothing can object, so actions are allowed.
  return !m_services.state || m_services.state->actionPossible();
}

void TMemAPIBasic::killUndo() {
  if (m_undo) m_undo->killUndo();
}

QString TMemAPIBasic::componentName() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const QString title = m_services.windows ? m_services.windows->mainWindowTitle() : QString();
  return title.isEmpty() ? m_moduleName : title;
}

// ----------------------------------------------------------- document part

void TMemAPIBasic::createDocuments(TMemAPI* server) {
  if (!m_services.documents) return;
  m_documents = m_services.documents(server);
  if (!m_documents) return;
  // The undo store is obtained from the document part and is not deleted separately;
  // deleteDocuments clears both pointers together.
  m_undo = m_documents->undoStore();
  setDocumentHandler(m_documents);
}

void TMemAPIBasic::deleteDocuments() {
  IServerDocuments* documents = m_documents;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // The handler and both pointers are cleared under the mutex before the object is deleted, so
    // the null checks in killUndo and requestTermination skip an undo store that has gone.
    setDocumentHandler(nullptr);
    m_undo = nullptr;
    m_documents = nullptr;
  }
  delete documents;
}
