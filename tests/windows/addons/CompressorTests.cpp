// The Rede260 and Vuze276 compressor editors on the real server: knee and
// link switches with their lamps, the meters' bindings and scales, and the
// Vuze276 meter modes.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QTest>

#include "controls/PixmapMeter.h"
#include "controls/RadioButton.h"
#include "protocol/MeterHub.h"
#include "protocol/SysExProtocol.h"
#include "server/MemProxy.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/Rede260.h"
#include "windows/addons/SSComp.h"

namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

QString lampPicture(const StateDisplayWidget* lamp) {
  return lamp->imageList().split(QLatin1Char(';')).value(qBound(0, lamp->value(), 2));
}

void expectBound(CPixmapMeter* m, const char* address, int unit) {
  EXPECT_EQ(m->namedAddress(), QLatin1String(address)) << m->objectName().toStdString();
  EXPECT_TRUE(m->isConnected()) << m->objectName().toStdString();
  EXPECT_EQ(m->channel(), unit) << m->objectName().toStdString();
}

struct Frames {
  int level, frame;
};
void expectFrames(CPixmapMeter* m, std::initializer_list<Frames> cases) {
  for (const Frames& c : cases) {
    AddonsFixture::deliver(m, c.level);
    EXPECT_EQ(m->currentFrame(), c.frame) << m->objectName().toStdString() << " at " << c.level;
  }
}

}  // namespace

TEST(Rede260, KneeSwitchCyclesAndLinkSwitchesShareOneParameter) {
  AddonsFixture f;
  f.loadType(0, 54);
  auto* r = f.open<Rede260>(0);
  ASSERT_TRUE(r);
  f.consoleWrite(kEffectElement, kParam1 + 1, 0, 2);  // knee of channel 1
  EXPECT_EQ(r->stateDisplayWidget1->value(), 2);
  click(r->rede_swKneeButton_1);
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 1, 0), 0);
  EXPECT_EQ(r->stateDisplayWidget1->value(), 0);
  EXPECT_TRUE(lampPicture(r->stateDisplayWidget1).endsWith(QStringLiteral("rede_kneenone.png")));
  f.consoleWrite(kEffectElement, kParam1 + 7, 0, 0);
  click(r->rede_swKneeButton_2);
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 7, 0), 1);

  f.consoleWrite(kEffectElement, kParam1 + 12, 0, 0);
  click(r->rede_swLinkButton_2);
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 12, 0), 1);
  EXPECT_EQ(r->linkLED->value(), 1);
  EXPECT_EQ(r->linkLED_2->value(), 1);
  EXPECT_TRUE(r->rede_swLinkButton_1->isChecked());
  QTest::qWait(r->rede_swLinkButton_2->clickDelay() + 20);  // the buttons' click delay
  click(r->rede_swLinkButton_1);
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 12, 0), 0);
  EXPECT_EQ(r->linkLED_2->value(), 0);

  // Knee values beyond the three lamps never pick a picture past the list.
  r->stateDisplayWidget1->setValue(7);
  r->stateDisplayWidget1->grab();

  expectBound(r->redeGRMeter_1, "FEkMeterEffectRaw/kMeterGR1", 0);
  expectBound(r->redeGRMeter_2, "FEkMeterEffectRaw/kMeterGR2", 0);
  expectBound(r->redeLvlMeter_2, "FEkMeterEffectRaw/kMeterVU2", 0);
  expectFrames(r->redeGRMeter_1, {{1796, 0}, {1797, 1}, {2415, 6}, {4095, 19}, {16383, 19}});
  EXPECT_EQ(r->rede_ratioDial_2->tableId(), -113);
}

// The stereo link, driven through the window's own keys: switching it on copies channel 1 to
// channel 2 (offsets 0-4 to 6-10, the knee among them), and while it is on a change on either
// channel reaches the other.
TEST(Rede260, TheLinkCopiesChannelOneToTwoAndThenKeepsThemAlike) {
  AddonsFixture f;
  f.loadType(0, 54);
  auto* r = f.open<Rede260>(0);
  ASSERT_TRUE(r);
  f.consoleWrite(kEffectElement, kParam1 + 12, 0, 0);
  f.consoleWrite(kEffectElement, kParam1 + 1, 0, 0);
  f.consoleWrite(kEffectElement, kParam1 + 7, 0, 0);
  for (CToggleControl* knee :
       {r->rede_swKneeButton_1, r->rede_swKneeButton_2, r->rede_swKneeButton_2})
    click(knee);
  f.settle();
  ASSERT_EQ(f.model(kEffectElement, kParam1 + 1, 0), 1);
  ASSERT_EQ(f.model(kEffectElement, kParam1 + 7, 0), 2);

  click(r->rede_swLinkButton_1);
  f.settle();
  ASSERT_EQ(f.model(kEffectElement, kParam1 + 12, 0), 1);
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 1, 0), 1);
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 7, 0), 1);
  EXPECT_TRUE(lampPicture(r->stateDisplayWidget1).endsWith(QStringLiteral("rede_kneeyellow.png")));
  EXPECT_TRUE(lampPicture(r->stateDisplayWidget2).endsWith(QStringLiteral("rede_kneeyellow.png")));

  click(r->rede_swKneeButton_2);
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 7, 0), 2);
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 1, 0), 2);
  EXPECT_TRUE(lampPicture(r->stateDisplayWidget1).endsWith(QStringLiteral("rede_kneered.png")));
}

TEST(Rede260, ReadoutsShowTheValueTextWithOrWithoutUnit) {
  AddonsFixture f;
  f.loadType(0, 54);
  auto* r = f.open<Rede260>(0);
  ASSERT_TRUE(r);
  emit r->rede_ratioDial_1->textualValueChange(QStringLiteral("4.0:1"));
  emit r->rede_outputDial_1->textualValueChange(QStringLiteral("+3dB"));
  EXPECT_EQ(r->rede_ratioLabel_1->text(), QStringLiteral("4.0:1"));
  EXPECT_EQ(r->rede_outputLabel_1->text(), QStringLiteral("+3"));
}

TEST(Rede260s, MetersAndARepeatedPostInitialize) {
  AddonsFixture f;
  f.loadType(3, 55);
  auto* r = f.open<Rede260s>(3);
  ASSERT_TRUE(r);
  expectBound(r->redeGRMeter, "FEkMeterEffectRaw/kMeterGR1", 3);
  expectBound(r->redeLvlMeter_L, "FEkMeterEffectRaw/kMeterVU1", 3);
  expectBound(r->redeLvlMeter_R, "FEkMeterEffectRaw/kMeterVU2", 3);
  EXPECT_FALSE(r->findChild<QWidget*>(QStringLiteral("linkLED")));
  // The same server again, with the console on another unit: nothing changes.
  int kind = 0, index = 0, unitParam = 0;
  ASSERT_TRUE(vireo_lookupName(QStringLiteral("kBackupKeySelect"),
                               QStringLiteral("kKeySelectEffUnit"), kind, index, unitParam));
  f.consoleWrite(266, unitParam, 0, 0);
  r->postInitialize(*f.server);
  EXPECT_EQ(r->unit(), 3);
}

TEST(SSComp, ModesShowOneMeterAndBindTheVUMeter) {
  AddonsFixture f;
  f.loadType(1, 52);
  auto* s = f.open<SSComp>(1);
  ASSERT_TRUE(s);
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_TRUE(s->modeGroup(ch)->button(NS_Vuze276::eGR)->isChecked());
    EXPECT_EQ(s->currentModeButton(ch), s->modeGroup(ch)->button(NS_Vuze276::eGR));
  }
  EXPECT_TRUE(s->sscmp_GRMeter_1->isVisible());
  EXPECT_TRUE(s->sscmp_GRMeter_2->isVisible());
  EXPECT_FALSE(s->sscmp_VUMeter_2->isVisible());
  expectBound(s->sscmp_GRMeter_2, "FEkMeterEffectRaw/kMeterGR2", 1);

  click(s->sscmp_Push_10Radio_2);
  EXPECT_TRUE(s->sscmp_VUMeter_2->isVisible());
  EXPECT_FALSE(s->sscmp_GRMeter_2->isVisible());
  expectBound(s->sscmp_VUMeter_2, "FEkMeterEffectRaw/kMeterVU2", 1);
  EXPECT_TRUE(s->sscmp_GRMeter_1->isVisible());  // channel 1 unchanged
  click(s->sscmp_Push_20Radio_2);
  expectBound(s->sscmp_VUMeter_2, "FEkMeterEffectRaw/kMeterVU4", 1);

  // Off, then GR: the GR meter shows, still bound; the VU meter keeps its address.
  click(s->sscmp_OffRadio_2);
  EXPECT_TRUE(s->sscmp_OffMeter_2->isVisible());
  EXPECT_FALSE(s->sscmp_VUMeter_2->isVisible());
  click(s->sscmp_GRRadio_2);
  EXPECT_TRUE(s->sscmp_GRMeter_2->isVisible());
  expectBound(s->sscmp_GRMeter_2, "FEkMeterEffectRaw/kMeterGR2", 1);
  EXPECT_EQ(s->sscmp_VUMeter_2->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU4"));

  // Utility back on: each channel's mode is applied again, channel 1 first.
  click(s->sscmp_Push_10Radio_1);
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 0);
  EXPECT_FALSE(s->sscmp_VUMeter_1->isVisible());
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 1);
  EXPECT_TRUE(s->sscmp_VUMeter_1->isVisible());
  EXPECT_FALSE(s->sscmp_GRMeter_1->isVisible());
  EXPECT_FALSE(s->sscmp_OffMeter_1->isVisible());
  EXPECT_TRUE(s->sscmp_GRMeter_2->isVisible());
  EXPECT_FALSE(s->sscmp_OffMeter_2->isVisible());
  expectBound(s->sscmp_VUMeter_1, "FEkMeterEffectRaw/kMeterVU1", 1);

  expectFrames(s->sscmp_VUMeter_1, {{2338, 0}, {2339, 1}, {4095, 50}, {8191, 51}, {16383, 51}});
  expectFrames(s->sscmp_GRMeter_2, {{2594, 0}, {2595, 1}, {4095, 40}, {16383, 40}});
}

// With no reduction data from the console, every gain-reduction meter rests at no reduction
// (the scale's last frame) once the meter hub has shown it its rest: as the window opens, after
// the meter was hidden by another mode, and after the unit's utility went off and on.
TEST(SSComp, IdleGainReductionMetersRestAtNoReduction) {
  AddonsFixture f;
  f.loadType(1, 52);
  f.loadType(2, 53);
  auto* two = f.open<SSComp>(1);
  auto* one = f.open<SSCompSingle>(2);
  ASSERT_TRUE(two && one);
  TConsoleProtocol* protocol = TConsoleProtocol::of(f.server.get());
  TMeterObserverProxy* hub = protocol ? protocol->meterHub() : nullptr;
  ASSERT_TRUE(hub);
  const auto expectAtRest = [&](const char* when) {
    hub->updateMeter();  // one display cycle
    for (CPixmapMeter* m :
         {two->sscmp_GRMeter_1, two->sscmp_GRMeter_2, one->sscmp_GRMeter_L, one->sscmp_GRMeter_R})
      EXPECT_EQ(m->currentFrame(), 40) << m->objectName().toStdString() << ", " << when;
  };
  expectAtRest("as opened");
  click(two->sscmp_Push_20Radio_2);
  click(two->sscmp_GRRadio_2);
  expectAtRest("after VU20 and back");
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 0);
  f.consoleWrite(kEffectElement, kUtilityParam, 1, 1);
  expectAtRest("after the utility went off and on");
}

TEST(SSCompSingle, VU20BindsLeftAndRight) {
  AddonsFixture f;
  f.loadType(2, 53);
  auto* s = f.open<SSCompSingle>(2);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->sscmp_GRRadio->isChecked());
  EXPECT_TRUE(s->sscmp_GRMeter_L->isVisible());
  EXPECT_TRUE(s->sscmp_GRMeter_R->isVisible());
  expectBound(s->sscmp_GRMeter_R, "FEkMeterEffectRaw/kMeterGR2", 2);
  click(s->sscmp_Push_20Radio);
  EXPECT_EQ(s->currentModeButton(), s->sscmp_Push_20Radio);
  expectBound(s->sscmp_VUMeter_L, "FEkMeterEffectRaw/kMeterVU3", 2);
  expectBound(s->sscmp_VUMeter_R, "FEkMeterEffectRaw/kMeterVU4", 2);
  EXPECT_TRUE(s->sscmp_VUMeter_L->isVisible());
  EXPECT_TRUE(s->sscmp_VUMeter_R->isVisible());
  EXPECT_FALSE(s->sscmp_GRMeter_R->isVisible());
}

TEST(SSComp, AVUModeBeforePostInitializeChangesNothing) {
  SSComp s;
  SSCompSingle single;
  s.show();
  single.show();
  click(s.sscmp_Push_10Radio_1);
  click(single.sscmp_Push_20Radio);
  EXPECT_EQ(s.currentModeButton(0), s.sscmp_GRRadio_1);
  EXPECT_TRUE(s.sscmp_GRMeter_1->isVisible());
  EXPECT_FALSE(s.sscmp_VUMeter_1->isVisible());
  EXPECT_TRUE(s.sscmp_VUMeter_1->namedAddress().isEmpty());
  EXPECT_EQ(single.currentModeButton(), single.sscmp_GRRadio);
  EXPECT_TRUE(single.sscmp_GRMeter_L->isVisible());
  // GR and off need no server.
  click(s.sscmp_OffRadio_1);
  EXPECT_TRUE(s.sscmp_OffMeter_1->isVisible());
  EXPECT_EQ(s.currentModeButton(0), s.sscmp_OffRadio_1);
}

// Every knob's pointer stands where its read-out puts the value on the knob's scale: the lowest
// text at the first frame, the highest at the last, and the decibel knobs' texts in between at
// the frame of their place on the scale.
TEST(Rede260, EveryKnobsPointerAgreesWithItsReadout) {
  AddonsFixture f;
  f.loadType(0, 54);
  auto* r = f.open<Rede260>(0);
  ASSERT_TRUE(r);
  struct Knob {
    CDial* dial;
    CLabelDisplay* readout;
    int offset;
  };
  const Knob knobs[] = {{r->rede_thresholdDial_1, r->rede_thresholdLabel_1, 0},
                        {r->rede_attackDial_1, r->rede_attackLabel_1, 2},
                        {r->rede_releaseDial_1, r->rede_releaseLabel_1, 3},
                        {r->rede_ratioDial_1, r->rede_ratioLabel_1, 4},
                        {r->rede_outputDial_1, r->rede_outputLabel_1, 5},
                        {r->rede_thresholdDial_2, r->rede_thresholdLabel_2, 6},
                        {r->rede_attackDial_2, r->rede_attackLabel_2, 8},
                        {r->rede_releaseDial_2, r->rede_releaseLabel_2, 9},
                        {r->rede_ratioDial_2, r->rede_ratioLabel_2, 10},
                        {r->rede_outputDial_2, r->rede_outputLabel_2, 11}};
  // The ends of each knob's scale as its read-out shows them (spaces left out).
  const QHash<int, QPair<QString, QString>> ends = {
      {0, {"-60.0", "0.0"}},
      {2, {"0.010", "80.00"}},
      {3, {"6.2", "999.0"}},
      {4, {"1.00", QString(QChar(0x20AC))}},  // the infinity sign
      {5, {"-20.0", "40.0"}}};
  for (const Knob& k : knobs) {
    const std::string name = k.dial->objectName().toStdString();
    const QPair<QString, QString> scale = ends.value(k.offset % 6);
    f.consoleWrite(kEffectElement, kParam1 + k.offset, 0, k.dial->minimum());
    EXPECT_EQ(k.readout->text().remove(QLatin1Char(' ')), scale.first) << name;
    EXPECT_EQ(k.dial->currentIndex(), 0) << name;
    f.consoleWrite(kEffectElement, kParam1 + k.offset, 0, k.dial->maximum());
    EXPECT_EQ(k.readout->text().remove(QLatin1Char(' ')), scale.second) << name;
    EXPECT_EQ(k.dial->currentIndex(), 50) << name;
  }
  // The decibel knobs: a read-out's place on the scale is the pointer's, within a frame.
  for (const Knob& k : knobs) {
    if (k.offset % 6 != 0 && k.offset % 6 != 5) continue;
    const bool output = k.offset % 6 == 5;
    const double low = output ? -20.0 : -60.0, high = output ? 40.0 : 0.0;
    for (int v = k.dial->minimum(); v <= k.dial->maximum(); v += 25) {
      f.consoleWrite(kEffectElement, kParam1 + k.offset, 0, v);
      bool ok = false;
      const double db = k.readout->text().remove(QLatin1Char(' ')).toDouble(&ok);
      ASSERT_TRUE(ok) << k.readout->text().toStdString();
      EXPECT_NEAR(k.dial->currentIndex(), 50.0 * (db - low) / (high - low), 1.0)
          << k.dial->objectName().toStdString() << " at " << k.readout->text().toStdString();
    }
  }
}
