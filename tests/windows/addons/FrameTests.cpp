// The common frame of the add-on editors, opened through the shell's
// activateEffectUnitEditor on the real server: title, unit property,
// raising, window hints, greying, closing and the re-check after a
// minimised window is shown again.
#include <gtest/gtest.h>

#include <QPointer>

#include "binding/WidgetUtilities.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/Rede260.h"
#include "windows/addons/SSComp.h"
#include "windows/addons/TapeTwin.h"

namespace {

QWidget* overlayOf(QWidget* w) {
  return w->findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName));
}

// The direct child widgets other than the overlay that are visible.
int visibleChildren(QWidget* w) {
  int n = 0;
  for (QObject* c : w->children())
    if (c->isWidgetType() && c->objectName() != QLatin1String(NS_Utilities::kDisabledOverlayName) &&
        static_cast<QWidget*>(c)->isVisible())
      ++n;
  return n;
}

}  // namespace

TEST(AddOnFrame, OpensThroughTheShellRaisesAndCarriesTheHints) {
  AddonsFixture f;
  f.loadType(2, 55);
  auto* rede = f.open<Rede260s>(2);
  ASSERT_TRUE(rede);
  EXPECT_TRUE(rede->windowTitle().startsWith(QStringLiteral("Rede260s [Unit 3]")));
  EXPECT_EQ(rede->property("effectUnitId"), QVariant(2));
  EXPECT_FALSE(rede->property(nullptr).isValid());
  EXPECT_EQ(rede->lastState(), AddOnEditorFrame::eUsable);
  EXPECT_FALSE(overlayOf(rede));
  QMdiSubWindow* sub = AddonsFixture::subWindowOf(rede);
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(rede->windowFlags() & Qt::WindowStaysOnTopHint);

  // A second call raises the same window.
  EXPECT_EQ(f.open<Rede260s>(2), rede);
  EXPECT_EQ(f.editorCount(), 1);

  // The unit now holds the tape deck: the compressor closes, the shell opens the deck.
  f.loadType(2, 57);
  AddonsFixture::runDeferredDeletes();
  EXPECT_EQ(f.editorCount(), 0);
  auto* tape = f.open<TapeTwin>(2);
  ASSERT_TRUE(tape);
  EXPECT_TRUE(tape->windowTitle().startsWith(QStringLiteral("TapeTwin [Unit 3]")));
  ASSERT_TRUE(AddonsFixture::subWindowOf(tape));
  EXPECT_FALSE(AddonsFixture::subWindowOf(tape)->windowFlags() & Qt::WindowStaysOnTopHint);

  // The other editors all keep the hint on their sub-windows.
  f.loadType(0, 54);
  f.loadType(1, 52);
  f.loadType(3, 53);
  for (QWidget* w :
       {static_cast<QWidget*>(f.open<Rede260>(0)), static_cast<QWidget*>(f.open<SSComp>(1)),
        static_cast<QWidget*>(f.open<SSCompSingle>(3))}) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(AddonsFixture::subWindowOf(w)->windowFlags() & Qt::WindowStaysOnTopHint)
        << w->metaObject()->className();
  }
}

TEST(AddOnFrame, UtilityGreysAndRestoresKeepingTheOverlay) {
  AddonsFixture f;
  f.loadType(1, 57);
  auto* tape = f.open<TapeTwin>(1);
  ASSERT_TRUE(tape);
  EXPECT_FALSE(tape->vuAdjustDial->isVisible());

  f.consoleWrite(kEffectElement, kUtilityParam, 1, 0);
  QPointer<QWidget> overlay = overlayOf(tape);
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), tape->rect());
  EXPECT_EQ(visibleChildren(tape), 0);
  EXPECT_EQ(tape->lastState(), AddOnEditorFrame::eGreyed);

  f.consoleWrite(kEffectElement, kUtilityParam, 1, 1);
  ASSERT_TRUE(overlay);  // kept for reuse
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_TRUE(tape->Background->isVisible());
  EXPECT_TRUE(tape->LevelMeter2->isVisible());
  EXPECT_FALSE(tape->vuAdjustDial->isVisible());
  EXPECT_FALSE(tape->lHighDisplay_2_2_2->isVisible());

  // With the VU-adjust knob in place, the right-hand meters stay hidden after greying.
  tape->doVUChange();
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 0);
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 1);
  EXPECT_EQ(overlayOf(tape), overlay.data());
  EXPECT_TRUE(tape->vuAdjustDial->isVisible());
  EXPECT_FALSE(tape->LevelMeter2->isVisible());
  EXPECT_FALSE(tape->VuMeter2->isVisible());

  // Any non-zero utility counts as on.
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 0);
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 5);
  EXPECT_FALSE(overlay->isVisible());
}

TEST(AddOnFrame, ClosesWhenTheUnitsTypeOrTheAddOnFlagChanges) {
  struct Case {
    const char* what;
    int element, param, channel, value;
  };
  const Case cases[] = {
      {"another add-on type", kEffectElement, kTypeParam, 2, 52},
      {"a built-in type", kEffectElement, kTypeParam, 2, 3},
      {"the add-on disabled", kAddOnElement, 0, 55, 0},
  };
  for (const Case& c : cases) {
    AddonsFixture f;
    f.loadType(2, 55);
    f.loadType(1, 55);
    auto* rede = f.open<Rede260s>(2);
    ASSERT_TRUE(rede) << c.what;
    QPointer<QMdiSubWindow> sub = AddonsFixture::subWindowOf(rede);
    f.server->setIndParamAndDirty(unsigned(c.element), unsigned(c.param), ~c.channel, c.value,
                                  f.server->dirtyAllWOsmFlags());
    f.settle();
    AddonsFixture::runDeferredDeletes();
    EXPECT_FALSE(sub) << c.what;
  }
}

TEST(AddOnFrame, AMinimisedEditorChecksAgainWhenRestored) {
  AddonsFixture f;
  f.loadType(3, 54);
  auto* rede = f.open<Rede260>(3);
  ASSERT_TRUE(rede);
  QPointer<QMdiSubWindow> sub = AddonsFixture::subWindowOf(rede);
  sub->showMinimized();
  f.settle();
  ASSERT_FALSE(rede->isVisible());
  f.loadType(3, 53);
  AddonsFixture::runDeferredDeletes();
  ASSERT_TRUE(sub);  // hidden: nothing checked yet
  sub->showNormal();
  f.settle();
  AddonsFixture::runDeferredDeletes();
  EXPECT_FALSE(sub);
}

TEST(AddOnFrame, NothingHappensWithoutAServer) {
  Rede260s rede;
  rede.show();
  rede.effectChanged();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(rede.checkRuns(), 0);
  EXPECT_EQ(rede.property("effectUnitId"), QVariant(-1));
  EXPECT_FALSE(overlayOf(&rede));
}
