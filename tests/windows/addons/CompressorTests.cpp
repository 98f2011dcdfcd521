// The Rede260 and Vuze276 compressor editors on the real server: knee and
// link switches with their lamps, the meters' bindings and scales, and the
// Vuze276 meter modes.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QTest>

#include "controls/PixmapMeter.h"
#include "controls/RadioButton.h"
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
