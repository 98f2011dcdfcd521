#pragma once
// Running work on the GUI thread: marshalled callback events, the single-use
// dispatchers that deliver them and the process-wide application server.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <mutex>

class QCoreApplication;
class QThread;

enum EMarshallEventType {
  kMarshallEventVoid = 1256,
  kMarshallEventInt = 1257,
  kMarshallEventUInt = 1258,
  kMarshallEventObject = 1259,
  kMarshallEventInt3 = 1260,
  kMarshallEventString = 1261
};

// True on the GUI thread as recorded by the first parameter server; false on
// every thread before one is recorded.
bool mainThreadRunning();

namespace NS_Marshall {
// Records thread as the GUI thread unless one is recorded already.
void recordGuiThread(QThread* thread);
QThread* recordedGuiThread();
// Forgets the recorded thread (used by tests that start from scratch).
void forgetGuiThread();
// Events posted across threads: posting publishes, and a receiving event
// handler acquires before it reads the event, even its type. Qt's event
// queue orders the hand-over already, but inside Qt, where a race checker
// cannot see it.
void publishPosted();
void acquirePosted();
}  // namespace NS_Marshall

// A posted callback. The receiver is held through a weak guard so that a
// receiver destroyed before delivery reaches the callback as null.
class TMarshallEvent : public QEvent {
 public:
  typedef void (*VoidProc)(QObject*);
  typedef void (*IntProc)(QObject*, int);
  typedef void (*UIntProc)(QObject*, unsigned);
  typedef void (*ObjectProc)(QObject*, QObject*);
  typedef void (*Int3Proc)(QObject*, int, int, int);
  typedef void (*StringProc)(QObject*, QString*);

  TMarshallEvent(QObject* receiver, VoidProc proc);
  TMarshallEvent(QObject* receiver, IntProc proc, int a);
  TMarshallEvent(QObject* receiver, UIntProc proc, unsigned a);
  TMarshallEvent(QObject* receiver, ObjectProc proc, QObject* object);
  TMarshallEvent(QObject* receiver, Int3Proc proc, int a, int b, int c);
  // Takes ownership of text.
  TMarshallEvent(QObject* receiver, StringProc proc, QString* text);
  ~TMarshallEvent() override;

  // Runs the callback with the resolved receiver and arguments.
  void process();

  // Posts the event to target at normal priority; a null target deletes the
  // event. The publication makes the event's fields visible to the thread
  // that delivers it.
  static void post(QObject* target, TMarshallEvent* event);
  static bool isMarshallType(int type) {
    return type >= kMarshallEventVoid && type <= kMarshallEventString;
  }

 private:
  void publish() { m_published.store(true, std::memory_order_release); }
  void acquire() const { (void)m_published.load(std::memory_order_acquire); }

  QPointer<QObject> m_receiver;
  void (*m_proc)() = nullptr;
  int m_args[3] = {0, 0, 0};
  QPointer<QObject>* m_object = nullptr;
  QString* m_text = nullptr;
  std::atomic<bool> m_published{false};
};

// Receives exactly one marshalled event on the GUI thread, runs it and
// deletes itself.
class CMarshallDispatcher : public QObject {
  Q_OBJECT
 public:
  CMarshallDispatcher();
  bool event(QEvent* e) override;
};

// The process-wide application server: remembers the GUI thread, creates the
// application object when none exists and hands out dispatchers.
class CAppServer {
 public:
  static CAppServer* Instance();
  void use();
  void release();
  qint64 usageCount() const;
  QThread* guiThread() const { return m_guiThread; }
  QCoreApplication* app() const;
  void waitForTermination() {}
  CMarshallDispatcher* ms() const;
  // A new dispatcher living on the GUI thread, or null without application server.
  static CMarshallDispatcher* MS();
  // Shows the wait cursor until the event loop runs again.
  static void PrepareForBusyAction(QObject* receiver);
  // The singleton, without taking a reference (null when none exists).
  static CAppServer* existing();

 private:
  CAppServer();
  ~CAppServer();
  qint64 m_usage = 1;
  QCoreApplication* m_ownedApp = nullptr;
  QThread* m_guiThread = nullptr;
  mutable std::recursive_mutex m_usageMutex;
};
