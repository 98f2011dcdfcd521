// The controls' side of the gestures, run through the shell's own global
// event filter: undo snapshots of the part under the mouse, Ctrl-click
// resets, and key and wheel events accepted exactly when acted on.
#include <gtest/gtest.h>

#include "controls/CompositeAux.h"
#include "controls/CompositeRouter.h"
#include "controls/Dial.h"
#include "controls/Fader.h"
#include "controls/OnOffButton.h"
#include "server/Notifiers.h"
#include "shell/EditorShell.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class Gestures : public ::testing::Test, public ControlsFixture {
 protected:
  Gestures() {
    shell.setServer(server.get());
    events.target = &shell;
  }
  ~Gestures() override { events.target = nullptr; }
  // The server's own undo store, the one the shell's filter fills.
  TUndoStore* store() const { return dynamic_cast<TUndoStore*>(server->undoStore()); }
  int steps() const { return store()->undoData().size(); }
  void undoStep() { server->performUndoRedo(true); }
  TEditorShell shell;
};

TEST_F(Gestures, FaderPressUndoAndResets) {
  auto* f = new CFader(window.get(), "fader");
  f->setThumbImage(solid(20, 39, Qt::gray));
  f->setFixedSize(20, 300);
  f->setNumDefaultKind(2);
  f->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(window.get(), 3);
  consoleWrite(27, 0, 3, 1023);  // thumb at the bottom
  const int thumb = 300 - 20;
  sendMouse(f, QEvent::MouseButtonPress, QPoint(10, thumb));
  for (int y = thumb; y > thumb - 100; y -= 10)
    sendMouse(f, QEvent::MouseMove, QPoint(10, y), Qt::NoButton, Qt::LeftButton);
  sendMouse(f, QEvent::MouseButtonRelease, QPoint(10, thumb - 100), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(1, steps());
  EXPECT_NE(1023, model(27, 0, 3));
  undoStep();
  EXPECT_EQ(1023, model(27, 0, 3));
  EXPECT_EQ(f->available(), f->thumbPosition());

  // Ctrl-click: the default; Ctrl-Shift-click: the alternate default.
  click(f, QPoint(10, 5), Qt::ControlModifier);
  EXPECT_EQ(0, model(27, 0, 3));
  click(f, QPoint(10, 5), Qt::ControlModifier | Qt::ShiftModifier);
  int alt = 0;
  ASSERT_TRUE(server->getIndParamAltDefault(27, 0, 3, &alt));
  EXPECT_EQ(alt, model(27, 0, 3));
  EXPECT_EQ(2, steps());  // one per reset (the undo above took the first)
}

TEST_F(Gestures, KeyRunsMakeOneStep) {
  auto* d = new CDial(window.get(), "dial");
  d->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundDiv"));  // 0..100
  auto* other = new CDial(window.get(), "other");
  other->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundLFE"));
  server->assignServerChannel(window.get(), 1);
  consoleWrite(36, 4, 1, 10);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(sendKey(d, Qt::Key_Up));
  EXPECT_EQ(20, model(36, 4, 1));
  EXPECT_EQ(1, steps());
  undoStep();
  EXPECT_EQ(10, model(36, 4, 1));

  // A key on another control starts a new step; one at the limit leaves none.
  consoleWrite(36, 3, 1, 255);
  const int before = steps();
  EXPECT_TRUE(sendKey(other, Qt::Key_Up));
  EXPECT_EQ(before, steps());
  EXPECT_TRUE(sendKey(d, Qt::Key_Up));
  EXPECT_EQ(before + 1, steps());
  // A key the knob does not handle passes on and leaves no step.
  EXPECT_FALSE(sendKey(other, Qt::Key_A));
  EXPECT_EQ(before + 1, steps());
}

TEST_F(Gestures, WheelBelowOneStepPassesOn) {
  auto* f = new CFader(window.get(), "fader");
  f->setThumbImage(solid(20, 39, Qt::gray));
  f->setFixedSize(20, 300);
  f->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(window.get(), 2);
  consoleWrite(27, 0, 2, 500);
  EXPECT_TRUE(sendWheel(f, 120, QPoint(5, 5)));
  EXPECT_EQ(490, model(27, 0, 2));
  EXPECT_EQ(1, steps());
  EXPECT_FALSE(sendWheel(f, 8, QPoint(5, 5)));
  EXPECT_EQ(490, model(27, 0, 2));
  EXPECT_EQ(1, steps());
}

TEST_F(Gestures, CompositePartsAnswerForTheMouse) {
  auto* c = new CCompositeAux(window.get(), "aux");
  c->resize(40, 40);
  c->setNumChildren(4);
  c->setChildIndexStart(1);
  c->setAltNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On"));
  c->setHeaderSpace(1);
  c->setSeparation(7);
  c->setThumbImage(solid(25, 4, Qt::blue));
  c->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1Level"));
  server->assignServerChannel(window.get(), 2);
  consoleWrite(34, 2, 2, 600);  // send 1
  consoleWrite(34, 5, 2, 700);  // send 2
  // Ctrl-click over the second bar resets that send only.
  click(c, QPoint(20, 8 + 3), Qt::ControlModifier);
  EXPECT_EQ(0, model(34, 5, 2));
  EXPECT_EQ(600, model(34, 2, 2));
  EXPECT_EQ(1, steps());
  click(c, QPoint(20, 8 + 3), Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(823, model(34, 5, 2));
  // Over a switch zone a Ctrl-click is a plain click of the on switch.
  const int on = model(34, 3, 2);
  click(c, QPoint(5, 8 + 3), Qt::ControlModifier);
  EXPECT_EQ(on == 0 ? 1 : 0, model(34, 3, 2));
  undoStep();
  EXPECT_EQ(on, model(34, 3, 2));
  // A plain drag on a bar is one step that undo takes back.
  const int stepsBefore = steps();
  click(c, QPoint(22, 4));
  EXPECT_EQ(491, model(34, 2, 2));
  EXPECT_EQ(stepsBefore + 1, steps());
  undoStep();
  EXPECT_EQ(600, model(34, 2, 2));

  // A router switch: a plain click is one undo step of that switch.
  auto* r = new CCompositeRouter(window.get(), "routing");
  r->setNumChildren(2);
  r->setChildNamedAddressPrefix(QStringLiteral("kRoutingBus%1"));
  r->setNamedAddress(QStringLiteral("FEkInputRouting/"));
  server->assignServerChannel(window.get(), 2);
  click(r, QPoint(3, 3));
  EXPECT_EQ(1, model(33, 3, 2));
  undoStep();
  EXPECT_EQ(0, model(33, 3, 2));

  // Buttons offer no reset: a Ctrl-click is a click.
  auto* b = new COnOffButton(window.get(), "eq");
  b->setOffState(solid(10, 10, Qt::gray));
  b->setNamedAddress(QStringLiteral("FEkInputEQ/kEQOn"));
  server->assignServerChannel(window.get(), 2);
  const int eq = model(31, 15, 2);
  click(b, QPoint(3, 3), Qt::ControlModifier);
  EXPECT_EQ(eq == 0 ? 1 : 0, model(31, 15, 2));
}

}  // namespace
