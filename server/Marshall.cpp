/*
 * Delivers callbacks to the GUI thread as Qt events and keeps the counted application server. A
 * caller builds a TMarshallEvent and gives it to post, which queues it on a target or deletes it.
 * When the target is a CMarshallDispatcher, its event handler runs process and the dispatcher then
 * ends itself. The thread recorded for mainThreadRunning is kept apart from the one the CAppServer
 * was built on, and it is the latter that new dispatchers are moved to.
 */
#include "server/Marshall.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {
std::atomic<QThread*> g_guiThread{nullptr};

std::recursive_mutex& instanceMutex() {
  static std::recursive_mutex m;
  return m;
}
CAppServer* g_appServer = nullptr;

// QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must outlive
// the constructor call.
int g_argc = 0;
char* g_argv[] = {nullptr};

void restoreCursor(QObject*) {
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
}  // namespace

bool mainThreadRunning() {
  QThread* t = g_guiThread.load(std::memory_order_acquire);
  return t != nullptr && t == QThread::currentThread();
}

namespace NS_Marshall {
void recordGuiThread(QThread* thread) {
  QThread* expected = nullptr;
  // Only the step from null succeeds, so a later call with another thread changes nothing until
  // forgetGuiThread has run.
  g_guiThread.compare_exchange_strong(expected, thread, std::memory_order_acq_rel);
}
QThread* recordedGuiThread() { return g_guiThread.load(std::memory_order_acquire); }
void forgetGuiThread() { g_guiThread.store(nullptr, std::memory_order_release); }

namespace {
std::atomic<unsigned> g_posted{0};
}
void publishPosted() { g_posted.fetch_add(1, std::memory_order_release); }
void acquirePosted() { (void)g_posted.load(std::memory_order_acquire); }
}  // namespace NS_Marshall

// Every callback is stored under one neutral function type. The event type set here is all that
// tells process which signature to cast back to, so the two must stay paired.
TMarshallEvent::TMarshallEvent(QObject* receiver, VoidProc proc)
    : QEvent(QEvent::Type(kMarshallEventVoid)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)) {}

TMarshallEvent::TMarshallEvent(QObject* receiver, IntProc proc, int a)
    : QEvent(QEvent::Type(kMarshallEventInt)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)) {
  m_args[0] = a;
}

TMarshallEvent::TMarshallEvent(QObject* receiver, UIntProc proc, unsigned a)
    : QEvent(QEvent::Type(kMarshallEventUInt)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)) {
  m_args[0] = int(a);
}

TMarshallEvent::TMarshallEvent(QObject* receiver, ObjectProc proc, QObject* object)
    : QEvent(QEvent::Type(kMarshallEventObject)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)),
      m_object(new QPointer<QObject>(object)) {}

TMarshallEvent::TMarshallEvent(QObject* receiver, Int3Proc proc, int a, int b, int c)
    : QEvent(QEvent::Type(kMarshallEventInt3)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)) {
  m_args[0] = a;
  m_args[1] = b;
  m_args[2] = c;
}

TMarshallEvent::TMarshallEvent(QObject* receiver, StringProc proc, QString* text)
    : QEvent(QEvent::Type(kMarshallEventString)),
      m_receiver(receiver),
      m_proc(reinterpret_cast<void (*)()>(proc)),
      m_text(text) {}

TMarshallEvent::~TMarshallEvent() {
  acquire();
  delete m_object;
  delete m_text;
}

void TMarshallEvent::process() {
  acquire();
  if (!m_proc) return;
  // A receiver that died while the event waited does not cancel the call: the callback still runs,
  // with null, and has to test for it.
  QObject* r = m_receiver.data();
  switch (int(type())) {
    case kMarshallEventVoid:
      reinterpret_cast<VoidProc>(m_proc)(r);
      break;
    case kMarshallEventInt:
      reinterpret_cast<IntProc>(m_proc)(r, m_args[0]);
      break;
    case kMarshallEventUInt:
      reinterpret_cast<UIntProc>(m_proc)(r, unsigned(m_args[0]));
      break;
    case kMarshallEventObject:
      reinterpret_cast<ObjectProc>(m_proc)(r, m_object ? m_object->data() : nullptr);
      break;
    case kMarshallEventInt3:
      reinterpret_cast<Int3Proc>(m_proc)(r, m_args[0], m_args[1], m_args[2]);
      break;
    case kMarshallEventString:
      reinterpret_cast<StringProc>(m_proc)(r, m_text);
      break;
    default:
      break;
  }
}

void TMarshallEvent::post(QObject* target, TMarshallEvent* event) {
  if (!event) return;
  if (!target || !QCoreApplication::instance()) {
    delete event;
    return;
  }
  // Both publications come before postEvent, because from then on the queue owns the event and the
  // receiving thread may already have run and deleted it.
  event->publish();
  NS_Marshall::publishPosted();
  QCoreApplication::postEvent(target, event, Qt::NormalEventPriority);
}

CMarshallDispatcher::CMarshallDispatcher() : QObject(nullptr) {}

bool CMarshallDispatcher::event(QEvent* e) {
  NS_Marshall::acquirePosted();
  if (TMarshallEvent::isMarshallType(int(e->type()))) {
    static_cast<TMarshallEvent*>(e)->process();
    // No member may be touched after this, which is why the handler returns directly instead of
    // going on to QObject::event.
    delete this;
    return true;
  }
  return QObject::event(e);
}

CAppServer::CAppServer() {
  if (!QCoreApplication::instance()) {
    QGuiApplication::setDesktopSettingsAware(false);
    m_ownedApp = new QGuiApplication(g_argc, g_argv);
  }
  m_guiThread = QThread::currentThread();
}

CAppServer::~CAppServer() { delete m_ownedApp; }

CAppServer* CAppServer::Instance() {
  std::lock_guard<std::recursive_mutex> g(instanceMutex());
  if (g_appServer) {
    g_appServer->use();
    return g_appServer;
  }
  g_appServer = new CAppServer();
  return g_appServer;
}

CAppServer* CAppServer::existing() {
  std::lock_guard<std::recursive_mutex> g(instanceMutex());
  return g_appServer;
}

void CAppServer::use() {
  std::lock_guard<std::recursive_mutex> g(m_usageMutex);
  ++m_usage;
}

void CAppServer::release() {
  std::lock_guard<std::recursive_mutex> g(instanceMutex());
  qint64 left;
  {
    // The count is taken in its own block so that this lock is released before delete this
    // destroys m_usageMutex. The instance lock stays held, so Instance cannot hand out the object
    // in between.
    std::lock_guard<std::recursive_mutex> u(m_usageMutex);
    left = --m_usage;
  }
  if (left <= 0) {
    if (g_appServer == this) g_appServer = nullptr;
    delete this;
  }
}

qint64 CAppServer::usageCount() const {
  std::lock_guard<std::recursive_mutex> g(m_usageMutex);
  return m_usage;
}

QCoreApplication* CAppServer::app() const { return QCoreApplication::instance(); }

CMarshallDispatcher* CAppServer::ms() const {
  auto* d = new CMarshallDispatcher();
  if (m_guiThread && d->thread() != m_guiThread) d->moveToThread(m_guiThread);
  return d;
}

CMarshallDispatcher* CAppServer::MS() {
  std::lock_guard<std::recursive_mutex> g(instanceMutex());
  if (!g_appServer) return nullptr;
  return g_appServer->ms();
}

void CAppServer::PrepareForBusyAction(QObject* receiver) {
  if (QCoreApplication::closingDown() || !QCoreApplication::instance()) return;
  if (!receiver) {
    // The dispatcher is fetched before the cursor changes: without an application server the call
    // ends here, and no wait cursor is left with nothing to restore it.
    receiver = MS();
    if (!receiver) return;
  }
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  TMarshallEvent::post(receiver, new TMarshallEvent(nullptr, &restoreCursor));
}
