// The effect routing page of the patch editor on the real server: the
// popups' indices and confirmations, choosing a destination, the shown
// routing, the pair-mode tables, the effect names and re-binding.
#include <gtest/gtest.h>

#include "controls/Popup.h"
#include "model/Element.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "server/Notifiers.h"
#include "tests/windows/patch/PatchFixture.h"

namespace {

// The value the popup's shown choice stands for (-1 for none).
int shownValue(CPopup* p) {
  return p->selection() < 0 ? -1 : p->calculateValueFromIndex(p->selection());
}

// Chooses the entry of value v in an output popup as a click in its window does.
void choose(CPopup* popup, int v) {
  const int position = PatchFixture::positionOf(popup, v);
  ASSERT_GE(position, 0) << v;
  popup->setSelection(position);
}

TEST(EffectPage, PopupsCarryTheirIndexAndConfirmation) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  const int index[8] = {0, 1, 8, 9, 16, 17, 18, 19};
  const int c[8] = {0, 1, 10, 11, 20, 21, 30, 31};
  const QList<CPopup*> outs = p->outputPopups();
  const QList<CPopup*> ins = p->inputPopups();
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(outs[k]->popupIndex, index[k]);
    EXPECT_EQ(outs[k]->confirmKind, 400 + c[k]);
    EXPECT_EQ(p->outputMap().value(121 + index[k]), outs[k]);
    EXPECT_EQ(ins[k]->popupIndex, index[k]);
    EXPECT_EQ(ins[k]->confirmKind, 300 + c[k]);
    EXPECT_EQ(p->inputMap().value(index[k]), ins[k]);
  }
  EXPECT_EQ(p->nameMap().size(), 4);
  // Ranks of the outputs that feed effect inputs.
  EXPECT_EQ(VireoPatchEffect::feedRank(8), 2);
  EXPECT_EQ(VireoPatchEffect::feedRank(19), 7);
  EXPECT_EQ(VireoPatchEffect::feedRank(5), -1);
  EXPECT_EQ(VireoPatchEffect::outputOfRank(3), 9);
  EXPECT_EQ(VireoPatchEffect::outputOfRank(15), 27);
}

TEST(EffectPage, ChoosingADestinationMovesTheOutput) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  CPopup* out = p->ep_ef2_out1;  // unit 2 output 1: i = 8, source 129, rank 2
  f.consoleWrite(kChannelInput, 0, 7, 129);
  f.consoleWrite(kBusInsertInput, 0, 0, 129);
  f.consoleWrite(kEffectInput, 2, 0, 141);  // unit 1 input 3, when the model takes it
  const bool fxFeed = f.model(kEffectInput, 2, 0) == 141;
  f.consoleWrite(kChannelInput, 0, 9, 130);  // another output: untouched
  choose(out, 5);
  f.settle();
  EXPECT_EQ(f.model(kChannelInput, 0, 7), 0);
  EXPECT_EQ(f.model(kBusInsertInput, 0, 0), 0);
  if (fxFeed) {
    EXPECT_EQ(f.model(kEffectInput, 2, 0), 0);
  }
  EXPECT_EQ(f.model(kChannelInput, 0, 9), 130);
  EXPECT_EQ(f.model(kChannelInput, 0, 4), 129);
  EXPECT_EQ(shownValue(out), 5);
  EXPECT_EQ(out->text(), QStringLiteral("CH5"));

  // "NONE" only releases.
  choose(out, 0);
  f.settle();
  EXPECT_EQ(f.model(kChannelInput, 0, 4), 0);
  EXPECT_EQ(f.model(kChannelInput, 0, 9), 130);
  EXPECT_EQ(shownValue(out), 0);

  // An insert input: value 194 is bus insert input 2.
  choose(out, 194);
  f.settle();
  EXPECT_EQ(f.model(kBusInsertInput, 0, 1), 129);
}

TEST(EffectPage, ShowsTheLatestDestinationOfEachOutput) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  f.consoleWrite(kChannelInput, 0, 2, 121);
  f.consoleWrite(kBusInsertInput, 0, 1, 121);
  EXPECT_EQ(shownValue(p->ep_ef1_out1), 194);
  EXPECT_EQ(p->ep_ef1_out1->text(), QStringLiteral("INSBUS2"));
  EXPECT_EQ(shownValue(p->ep_ef1_out2), 0);
  f.consoleWrite(kBusInsertInput, 0, 1, 0);
  EXPECT_EQ(shownValue(p->ep_ef1_out1), 3);
  // Values that name no output show nothing for any of them.
  f.consoleWrite(kChannelInput, 0, 2, 150);
  for (CPopup* out : p->outputPopups()) EXPECT_EQ(shownValue(out), 0);
  // An effect input fed by output 1 of unit 1 comes later in position
  // order: its value (223 up) is no longer listed; nothing breaks.
  f.consoleWrite(kChannelInput, 0, 2, 121);
  f.consoleWrite(kEffectInput, 0, 1, 139);
  EXPECT_EQ(f.model(kChannelInput, 0, 2), 121);
  // The input popup of unit 2 input 1 shows the source value.
  f.consoleWrite(kEffectInput, 0, 1, 3);
  EXPECT_EQ(shownValue(p->ep_ef1_insert_2_2), 3);
}

TEST(EffectPage, PairModeRetablesEveryPopup) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  for (CPopup* out : p->outputPopups()) EXPECT_EQ(out->count(), 1 + 32 + 8 + 32 + 8 + 8 + 2);
  for (CPopup* in : p->inputPopups()) EXPECT_EQ(in->count(), 1 + 8 + 32 + 8 + 8 + 2);
  f.consoleWrite(kChannelInput, 0, 0, 121);
  f.consoleWrite(kPairMode, 0, 0, 1);
  for (CPopup* out : p->outputPopups()) {
    EXPECT_EQ(qAbs(out->tableId()), 2101);
    EXPECT_EQ(out->count(), 91);
    EXPECT_EQ(out->labelList().value(2), QStringLiteral("CH17"));
  }
  for (CPopup* in : p->inputPopups()) {
    EXPECT_EQ(qAbs(in->tableId()), 21);
    EXPECT_EQ(in->count(), 59);
  }
  // The routing is shown again after the re-tabling.
  EXPECT_EQ(shownValue(p->ep_ef1_out1), 1);
  // A pair mode other than 1 counts as 0.
  f.consoleWrite(kPairMode, 0, 0, 0);
  f.consoleWrite(kPairMode, 0, 1, 3);
  for (CPopup* out : p->outputPopups()) EXPECT_EQ(qAbs(out->tableId()), 2100);
  for (CPopup* in : p->inputPopups()) EXPECT_EQ(qAbs(in->tableId()), 20);
}

TEST(EffectPage, NamesTheEffectOfEachUnit) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  for (QLabel* l : p->nameMap()) EXPECT_FALSE(l->text().contains(QLatin1String("NAME")));
  f.consoleWrite(kEffect, kEffectUtility, 1, 0);
  p->effectTypeChange(0, nullptr);  // the names follow the type notifiers
  EXPECT_EQ(p->shrike_effect2_name->text(), QStringLiteral("Not Work !!"));
  f.consoleWrite(kEffect, kEffectUtility, 1, 1);
  p->effectTypeChange(0, nullptr);
  EXPECT_NE(p->shrike_effect2_name->text(), QStringLiteral("Not Work !!"));
  EXPECT_FALSE(p->shrike_effect2_name->text().isEmpty());
  EXPECT_EQ(p->shrike_effect2_name->text(), p->shrike_effect2_name->text().simplified());
}

// An unknown effect type names nothing: the label shows no name rather than
// what an earlier unit or call left behind.
TEST(EffectPage, UnknownEffectTypeShowsAnEmptyName) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  ASSERT_FALSE(p->effect1_name->text().isEmpty());
  {
    // A type the effect tables do not know, stored as it stands in memory.
    std::lock_guard<std::recursive_mutex> g(f.server->mutex());
    uint8_t* address = nullptr;
    uint32_t size = 0, bit = 0;
    CElement* effect = f.server->memory()->GetElement(kEffect);
    ASSERT_EQ(effect->GetIndParamAddress(1, kEffectType, &address, &size, &bit), kMemNoError);
    ASSERT_GE(size, 1u);
    for (uint32_t k = 0; k < size; ++k) address[k] = k + 1 == size ? 100 : 0;
    // Reads outside the limits give the default; raw reads give the bytes.
    f.server->memory()->SetRawRead(1);
    ASSERT_EQ(f.model(kEffect, kEffectType, 1), 100);
  }
  p->effectTypeChange(0, nullptr);
  f.server->memory()->SetRawRead(0);
  EXPECT_TRUE(p->shrike_effect2_name->text().isEmpty());
  EXPECT_FALSE(p->effect1_name->text().isEmpty());
  EXPECT_FALSE(p->shrike_effect3_name->text().isEmpty());
}

// Each re-binding used to connect every output popup once more: a choice
// then released and patched the chosen destination once per binding.
TEST(EffectPage, AChoiceAfterRebindingWritesOnce) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  for (int i = 0; i < 3; ++i) f.shell->updatePatchEditor();
  f.settle();
  CSimpleNotifier* watch = CSimpleNotifier::Create(
      *f.server, p, QStringLiteral("04kChannelInput/kChannelIn"), 4, nullptr);
  f.settle();
  int changes = 0;
  QObject::connect(watch, &CSimpleNotifier::valueChanged, [&changes](int) { ++changes; });
  choose(p->ep_ef2_out1, 5);
  f.settle();
  EXPECT_EQ(f.model(kChannelInput, 0, 4), 129);
  EXPECT_EQ(changes, 1);
}

}  // namespace
