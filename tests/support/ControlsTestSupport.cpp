/*
 * Builds a live parameter server for control tests and feeds widgets synthetic input. The
 * fixture's constructor makes the shell, then the server over the two relays, then the transport,
 * undo store and window, and settles before a test begins. Its destructor undoes this in an order
 * of its own, because these objects hold plain pointers to one another. The free functions send
 * events through QApplication or read back what a widget paints.
 */
#include "tests/support/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "server/Marshall.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "tests/support/CoreComposition.h"

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Widgets need a QApplication; the server adopts the one it finds.
    static int argc = 1;
    // QApplication keeps using argc and argv for its whole life, so all three are static rather
    // than locals of SetUp.
    static char name[] = "test_controls";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
  }
};
// Registered during static initialisation, hence before the tests run; GoogleTest owns and deletes
// the environment.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

ControlsFixture::ControlsFixture(bool graphicEqUnits) {
  CoreServices lower;
  if (graphicEqUnits) {
    graphicEq = std::make_unique<GraphicEqStandIn>();
    lower.graphicEq = graphicEq.get();
  }
  // The application's record, its event filter reached through the relay.
  shell = std::make_unique<TEditorShell>();
  CoreServices services = editorServices(*shell, &dialogs, lower);
  events.target = shell.get();
  services.events = &events;
  server.reset(MemAPIBasicInstance(nullptr, services));
  shell->setServer(server.get());
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  undo = std::make_unique<TUndoStore>(server.get());
  window = std::make_unique<QWidget>();
  window->resize(400, 400);
  settle();
  // Drops what start-up wrote, so a test sees only its own messages.
  midi->clear();
}

ControlsFixture::~ControlsFixture() {
  // With the relays cut first, events and questions raised during teardown get the default
  // answers. The undo store holds the server's pointer and goes before it; the shell stays until
  // the last posted events have run.
  events.target = nullptr;
  dialogs.target = nullptr;
  window.reset();
  undo.reset();
  server.reset();
  QCoreApplication::sendPostedEvents();
  shell.reset();
}

void ControlsFixture::settle() {
  runMemoryScans(*server);
  QCoreApplication::sendPostedEvents();
}

void ControlsFixture::consoleWrite(int element, int param, int channel, int value) {
  // The channel goes in complemented (0 as -1, 3 as -4), while model() reads with the plain
  // number.
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapTo(w->window(), pos)),
                QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
  QApplication::sendEvent(w, &e);
}

void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers modifiers) {
  sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
  // Qt reports the buttons still down after the event, so the release names the left button but
  // lists none as held.
  sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

bool sendWheel(QWidget* w, int delta, const QPoint& pos, Qt::Orientation orientation) {
  const QPoint angle = orientation == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0);
  QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  e.setAccepted(true);
  QApplication::sendEvent(w, &e);
  // QApplication offers an ignored wheel event to the parent widgets too, so true can also come
  // from a parent.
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
  // Without DrawWindowBackground, a pixel that nothing paints keeps alpha 0 from the transparent
  // fill. The point must lie inside the widget.
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return QColor::fromRgba(image.pixel(p));
}
