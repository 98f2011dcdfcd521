#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "server/Marshall.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "tests/support/CoreComposition.h"

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Widgets need a QApplication; the server adopts the one it finds.
    static int argc = 1;
    // QApplication keeps references to argc and argv for its whole life, so these are static and
    // outlast SetUp.
    static char name[] = "test_controls";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
  }
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

ControlsFixture::ControlsFixture() {
  CoreServices services;
  services.events = &events;
  server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  undo = std::make_unique<TUndoStore>(server.get());
  window = std::make_unique<QWidget>();
  window->resize(400, 400);
  settle();
  // Drops whatever was sent during start-up, so a test finds just the messages its own actions
  // cause.
  midi->clear();
}

ControlsFixture::~ControlsFixture() {
  // Teardown runs against the order of construction: the event target is cleared first, then the
  // controls go while the undo store and server still exist, and the undo store goes before the
  // server it points to.
  events.target = nullptr;
  window.reset();
  undo.reset();
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void ControlsFixture::settle() {
  QCoreApplication::sendPostedEvents();
  waitFor([&] { return server->memTask() != nullptr; });
  MemAPITask* t = server->memTask();
  if (!t) return;
  // A scan already under way at the wake may have passed the changed value, so the end of one scan
  // proves little; the second starts after the change.
  for (int i = 0; i < 2; ++i) {
    // Read before the wake, since a quick scan could otherwise finish unnoticed. From a count of
    // 7, the wait ends at 8.
    const unsigned start = t->scanCount();
    t->wake();
    waitFor([&] { return t->scanCount() > start; });
  }
  // The scans only post their notifications; the controls are updated when the GUI thread delivers
  // them here.
  QCoreApplication::sendPostedEvents();
}

void ControlsFixture::consoleWrite(int element, int param, int channel, int value) {
  // The channel is passed as its complement, which is negative for every channel from 0 up: 0
  // becomes -1 and 2 becomes -3.
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapTo(w->window(), pos)),
                QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
  // Delivery is synchronous, so the handler has finished when this returns and the event can live
  // on the stack.
  QApplication::sendEvent(w, &e);
}

void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers modifiers) {
  sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
  sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

bool sendWheel(QWidget* w, int delta, const QPoint& pos, Qt::Orientation orientation) {
  const QPoint angle = orientation == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0);
  QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  // The event starts out accepted, so a false result means that handling it explicitly ignored it.
  e.setAccepted(true);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

bool sendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent e(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

QPixmap solid(int w, int h, QColor colour) {
  QPixmap p(w, h);
  p.fill(colour);
  return p;
}

QColor pixelOf(QWidget* w, const QPoint& p) {
  QImage image(w->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Leaving out DrawWindowBackground keeps pixels the widget does not paint transparent, so they
  // can be told from painted ones.
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return QColor::fromRgba(image.pixel(p));
}

// -------------------------------------------------------- gesture stand-in

GestureFilterStandIn::GestureFilterStandIn(ControlsFixture* fixture)
    : m_fixture(fixture), m_server(fixture->server.get()), m_undo(fixture->undo.get()) {
  m_fixture->events.target = this;
}

GestureFilterStandIn::~GestureFilterStandIn() { m_fixture->events.target = nullptr; }

TMemProxy* GestureFilterStandIn::boundControl(QObject* obj, QEvent* event) {
  auto* proxy = dynamic_cast<TMemProxy*>(obj);
  if (!proxy) return nullptr;
  const QEvent::Type t = event->type();
  // For mouse events the control may name another proxy to stand for it, or none; the checks below
  // apply to that one.
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseMove ||
      t == QEvent::MouseButtonDblClick)
    proxy = proxy->realMemoryProxy(static_cast<QMouseEvent*>(event));
  if (!proxy || proxy->element() < 0 || proxy->parameter() < 0 || proxy->channel() < 0 ||
      proxy->namedAddress().isEmpty())
    return nullptr;
  return proxy;
}

bool GestureFilterStandIn::doEventFilter(QObject* obj, QEvent* event) {
  TMemProxy* control = boundControl(obj, event);
  if (!control || control->disabledUI()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) return false;
      // Control resets if the control has at least one default kind; adding Shift picks the
      // alternate defaults if it has two. With one kind, Control+Shift still gives the plain
      // defaults.
      const bool reset = (me->modifiers() & Qt::ControlModifier) && control->numDefaultKind() >= 1;
      // Saved before the press can change anything, so undo returns to the value from before the
      // drag or reset.
      if (control->isUndoEnable())
        m_undo->pushUndoObject(TUndoStore::save4undo(control, 0), true, true, false);
      if (!reset) return false;
      if ((me->modifiers() & Qt::ShiftModifier) && control->numDefaultKind() >= 2)
        control->reset2AltDefaults(0);
      else
        control->reset2defaults(0);
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::Wheel: {
      QObject* group = dynamic_cast<QObject*>(control);
      // Further steps on the same control join the open undo group: five quick wheel steps push
      // one undo object, holding the state before the first.
      if (m_undo->undoGroup() == group && group) {
        m_undo->restartUndoGroupTimer();
        return false;
      }
      m_undo->setUndoGroup(group);
      QBuffer* before = TUndoStore::save4undo(control, 0);
      // Calls the handler directly, past the event filters, so that the states before and after
      // the step can be compared.
      obj->event(event);
      if (!event->isAccepted()) {
        delete before;
        return false;
      }
      QBuffer* after = TUndoStore::save4undo(control, 0);
      // Equal bytes mean the step changed nothing, as at the end of a range, and no undo object is
      // pushed.
      if (before->data() == after->data()) {
        delete before;
        before = nullptr;
      }
      delete after;
      if (before && control->isUndoEnable())
        m_undo->pushUndoObject(before, true, true, false);
      else
        delete before;
      // The control has already handled the event above; returning false would deliver it again
      // and apply the step twice.
      return true;
    }
    default:
      return false;
  }
}
