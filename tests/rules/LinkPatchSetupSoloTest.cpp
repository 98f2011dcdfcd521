// Patch, name and cascade rules; setup and backup rules; solo rules.

#include <vector>

#include "LinkFixture.h"
#include "model/Library.h"

using namespace lk;

namespace {

using LinkPatchTest = LinkFixture;
using LinkSetupTest = LinkFixture;

TEST_F(LinkPatchTest, InputPatchAndCascadeExcludeEachOther) {
  // Source 20 is refused before this test has set any cascade source, whereas 30 is refused once
  // AUX cascade input 0 holds 26.
  EXPECT_EQ(W(kChannelInput, 5, 0, 20), kMemSameParam);
  Console(kAUXCascadeInput, 0, 0, 26);
  EXPECT_EQ(W(kChannelInput, 5, 0, 30), kMemSameParam);
  // Bus 3 takes cascade source 26 from AUX 1; the input patch is left alone.
  Console(kChannelInput, 9, 0, 30);
  EXPECT_EQ(W(kBusCascadeInput, 2, 0, 26), 0);
  EXPECT_EQ(G(kAUXCascadeInput, 0, 0), 0);
  EXPECT_EQ(G(kChannelInput, 9, 0), 30);
  // A cascade source no other cascade input holds clears the input patch points of its source.
  Console(kBusCascadeInput, 2, 0, 0);
  // A second patch element holds 30 as well, so the cascade write below has to clear two different
  // elements: channel input 9 and stereo insert 1.
  Console(kStereoInsertInput, 1, 0, 30);
  EXPECT_EQ(W(kBusCascadeInput, 2, 0, 26), 0);
  EXPECT_EQ(G(kChannelInput, 9, 0), 0);
  EXPECT_EQ(G(kStereoInsertInput, 1, 0), 0);
  // With cascade source 26 held by bus cascade input 2, 30 stays refused and its neighbour 31 is
  // accepted, so the edge of the blocked sources lies between the two.
  EXPECT_EQ(W(kChannelInput, 5, 0, 30), kMemSameParam);
  EXPECT_EQ(W(kChannelInput, 5, 0, 31), 0);

  // One direct question to the value check, with 1 as the expected answer for an allowed value and
  // 0 for a refused one.
  struct Case {
    uint32_t element, param;
    int32_t value;
    uint8_t allowed;
  };
  // Several rows sit on both sides of a limit: the digital 2TR output refuses 158 and takes 159,
  // and the direct output takes 100 and refuses 101.
  const Case cases[] = {
      {kEffectInput, 3, 10, 0},  {kEffectInput, 3, 110, 1},   {kSlotOutput, 15, 63, 0},
      {kSlotOutput, 15, 170, 1}, {kDigital2trOut, 0, 158, 0}, {kDigital2trOut, 0, 159, 1},
      {kDirectOut, 0, 100, 1},   {kDirectOut, 0, 101, 0},     {kSoloCascadeInput, 0, 50, 0},
      {kInputFader, 0, 20, 1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(mem_PatchValueAllowed(k.element, k.param, k.value), k.allowed)
        << k.element << " " << k.value;
}

TEST_F(LinkPatchTest, DirectOutputsAndTheOutputPatch) {
  // Set ahead of the patch writes, because the expectations on kRoutingDirect below are stated for
  // preference 20 at 1.
  Console(kSetupPreference, 20, 0, 1);
  EXPECT_EQ(W(kDirectOut, 2, 0, 5), 0);
  EXPECT_EQ(G(kInputRouting, 2, kRoutingDirect), 1);
  // A port has one direct output at a time. Channel 7 takes port 5, so channel 2 falls back to 0
  // and its direct routing goes off while channel 7's goes on.
  EXPECT_EQ(W(kDirectOut, 7, 0, 5), 0);
  EXPECT_EQ(G(kDirectOut, 2, 0), 0);
  EXPECT_EQ(G(kInputRouting, 2, kRoutingDirect), 0);
  EXPECT_EQ(G(kInputRouting, 7, kRoutingDirect), 1);
  // The output patch takes port 5 for a direct-output source: the input loses it.
  EXPECT_EQ(W(kSlotOutput, 0, 4, 170), 0);
  EXPECT_EQ(G(kDirectOut, 7, 0), 0);
  EXPECT_EQ(G(kInputRouting, 7, kRoutingDirect), 0);
  // Slot output parameters count from 0 and direct-output values from 1, so parameter 4 and value
  // 5 name the same port. While the slot output holds 170 there, 5 is refused and the free port 6
  // is accepted.
  EXPECT_EQ(W(kDirectOut, 3, 0, 5), kMemSameParam);
  EXPECT_EQ(W(kDirectOut, 3, 0, 6), 0);
}

TEST_F(LinkPatchTest, NameAutoCopy) {
  Console(kSetupNameAutoCopy, 0, 2, 1);
  // Parameters 0 to 3 hold the short name and 4 to 19 the long one. The four typed characters land
  // in 4 to 7, and the other twelve places read as spaces.
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(W(kInputChannelName, 3, k, 'A' + int32_t(k)), 0);
  std::string longName;
  for (uint32_t q = 4; q < 20; ++q) longName += char(G(kInputChannelName, 3, q));
  EXPECT_EQ(longName, "ABCD            ");
  // The copy also runs from the long name to the short one: long parameter 6 is character 6 - 4 =
  // 2, so short parameter 2 follows.
  EXPECT_EQ(W(kInputChannelName, 3, 6, 'x'), 0);
  EXPECT_EQ(G(kInputChannelName, 3, 2), 'x');
  // Retyping an unchanged character still copies the name.
  Console(kInputChannelName, 3, 7, 'Q');
  // Short parameter 3 already holds 'D'. The 'Q' put into the long name from the console is what
  // makes the copy visible.
  EXPECT_EQ(W(kInputChannelName, 3, 3, 'D'), 0);
  EXPECT_EQ(G(kInputChannelName, 3, 7), 'D');
  // Port names use the input or output switch.
  const int32_t before = G(kSetupPortNameSlotOut, 0, 4);
  // Switch 2, set at the top of the test, is still on here, but it does not act on slot output
  // names.
  EXPECT_EQ(W(kSetupPortNameSlotOut, 0, 0, 'Z'), 0);
  EXPECT_EQ(G(kSetupPortNameSlotOut, 0, 4), before);
  Console(kSetupNameAutoCopy, 0, 1, 1);
  // Parameter 4 becomes 'Z' too, although 'Z' was typed while switch 1 was off: one keystroke
  // copies the short name as a whole and pads it with spaces (32) up to parameter 19.
  EXPECT_EQ(W(kSetupPortNameSlotOut, 0, 1, 'Y'), 0);
  EXPECT_EQ(G(kSetupPortNameSlotOut, 0, 4), 'Z');
  EXPECT_EQ(G(kSetupPortNameSlotOut, 0, 5), 'Y');
  EXPECT_EQ(G(kSetupPortNameSlotOut, 0, 19), 32);
}

TEST_F(LinkSetupTest, PortGateNeedsTheSendBitsOrARecall) {
  constexpr uint32_t kMIDIRxTerminal = 0;
  // The dirty bits passed with the write, the recall state during it, and whether the value must
  // reach the memory.
  struct Case {
    DirtyMask mask;
    bool recalling;
    bool stored;
  };
  // 8159 is 8191 - 32, so bit 5 is missing and the write is stored during a recall but not
  // otherwise. 36 is 32 + 4 and passes through bit 5, while 4 alone does not.
  const Case cases[] = {{8159, false, false},
                        {8191, false, true},
                        {8159, true, true},
                        {36, false, true},
                        {4, false, false}};
  int32_t value = 0;
  for (const Case& k : cases) {
    memory.SetRecalling(k.recalling ? 1 : 0);
    // A new value for each row, so a refused write leaves an older value behind and the comparison
    // below can tell the two outcomes apart.
    ++value;
    EXPECT_EQ(W(kSetupMIDIRx, 0, kMIDIRxTerminal, value, k.mask), k.stored ? 0 : kMemSameParam)
        << k.mask;
    memory.SetRecalling(0);
    EXPECT_EQ(G(kSetupMIDIRx, 0, kMIDIRxTerminal) == value, k.stored) << k.mask;
  }
  EXPECT_EQ(W(kSetupMIDIRx, 0, 2, 9, 8159), 0);  // the MIDI channel is not gated
  EXPECT_EQ(W(kSetupProToolsPort, 0, 0, 1), kMemSameParam);
  EXPECT_EQ(W(kSetupProToolsPort, 0, 0, 2), 0);

  // The machine-control port drives the time reference.
  Console(kSetupMachineConfig, 0, 6, 3);
  // One write moves two values of the time reference: its parameter 0 becomes 4, and its parameter
  // 1 takes the 3 that was preset in parameter 6 of the machine configuration.
  EXPECT_EQ(W(kSetupMachineConfig, 0, 5, 2), 0);
  EXPECT_EQ(G(kSetupTimeReference, 0, 0), 4);
  EXPECT_EQ(G(kSetupTimeReference, 0, 1), 3);
  // Mask 8159 lacks bit 5, so these two ports are refused just like the MIDI port in the table.
  // The same time reference write goes through with the default mask.
  EXPECT_EQ(W(kSetupMachineConfig, 0, 5, 3, 8159), kMemSameParam);
  EXPECT_EQ(W(kSetupTimeReference, 0, 0, 2, 8159), kMemSameParam);
  EXPECT_EQ(W(kSetupTimeReference, 0, 0, 2), 0);
}

TEST_F(LinkSetupTest, PluginRemote) {
  // Status 0 does not prove that a value was stored: parameter 5 reads 0 after an accepted write
  // of 100.
  EXPECT_EQ(W(kPlugin, 0, 5, 100), 0);
  EXPECT_EQ(G(kPlugin, 0, 5), 0);
  EXPECT_EQ(W(kPlugin, 0, 3, 1), kMemSameParam);
  Console(kBackupDIOSlot, 0, 0, 9);
  Console(kPlugin, 0, 3, 2);
  // The rule replaces the value here: with 9 in DIO slot 0 and parameter 3 at 2, a written 0 is
  // accepted and stored as 1.
  EXPECT_EQ(W(kPlugin, 0, 3, 0), 0);
  EXPECT_EQ(G(kPlugin, 0, 3), 1);
  // Knob data outside the bank's limits comes back inside on a bank change.
  Console(kPlugin, 0, 6, -40);
  EXPECT_EQ(W(kPlugin, 0, 4, 3), 0);
  EXPECT_EQ(G(kPlugin, 0, 6), 0);
}

// Stands in for the scene memory: ratio is what FakeRatio reports, and calls keeps the order of
// the copy and free calls. It sits outside the test because the three hooks are free functions
// that receive nothing leading back to it.
struct ShadowCalls {
  int32_t ratio = 0;
  std::vector<int> calls;  // 1 copy, 2 free
} gShadow;
int32_t FakeRatio(CLibraryBase*) { return gShadow.ratio; }
MemStatus FakeCopy(CLibraryBase*, uint16_t slot) {
  // A slot other than 0 is logged as -1, so it breaks the comparison with {1, 2} at the end of the
  // test.
  gShadow.calls.push_back(slot == 0 ? 1 : -1);
  return 0;
}
MemStatus FakeFree(CLibraryBase*) {
  gShadow.calls.push_back(2);
  return 0;
}

TEST_F(LinkSetupTest, PreferencesRadioGroupAndSceneShadow) {
  // Preferences 23 and 25 exclude each other, with 23 as the fallback: it cannot be switched off
  // directly, 25 switches it off, and switching 25 off brings it back.
  Console(kSetupPreference, 23, 0, 1);
  EXPECT_EQ(W(kSetupPreference, 23, 0, 0), kMemSameParam);
  EXPECT_EQ(W(kSetupPreference, 25, 0, 1), 0);
  EXPECT_EQ(G(kSetupPreference, 23, 0), 0);
  EXPECT_EQ(W(kSetupPreference, 25, 0, 0), 0);
  EXPECT_EQ(G(kSetupPreference, 23, 0), 1);
  EXPECT_EQ(W(kSetupPreference, 23, 0, 1), kMemSameParam);

  // Without the scene memory's calls the shadow preference stays off.
  mem_ResetSceneShadowOps();
  EXPECT_EQ(W(kSetupPreference, 17, 0, 1), 0);
  EXPECT_EQ(G(kSetupPreference, 17, 0), 0);
  mem_SetSceneShadowOps({FakeRatio, FakeCopy, FakeFree});
  gShadow = {};
  // 49 is one below the limit. The write still returns 0, so the refusal shows in the value read
  // back and in the empty call log; at 50 the preference goes on.
  gShadow.ratio = 49;
  EXPECT_EQ(W(kSetupPreference, 17, 0, 1), 0);
  EXPECT_EQ(G(kSetupPreference, 17, 0), 0);
  EXPECT_TRUE(gShadow.calls.empty());
  gShadow.ratio = 50;
  EXPECT_EQ(W(kSetupPreference, 17, 0, 1), 0);
  EXPECT_EQ(G(kSetupPreference, 17, 0), 1);
  EXPECT_EQ(W(kSetupPreference, 17, 0, 0), 0);
  // Switching on logged the copy and switching off logged the free, once each and in this order.
  EXPECT_EQ(gShadow.calls, (std::vector<int>{1, 2}));
  // The hooks are set through free functions that take no memory object, so without this reset
  // they would stay installed for later tests.
  mem_ResetSceneShadowOps();
}

TEST_F(LinkSetupTest, SurroundBusesAndUserLayers) {
  EXPECT_EQ(W(kSetupSurrBusAssign, 6, 1, 2), kMemSameParam);
  Console(kSetupSurrBusAssign, 0, 0, 1);
  Console(kSetupSurrBusAssign, 2, 0, 3);
  // The write swaps two entries: entry 0 gets the 3, and entry 2, which held it, gets the 1 that
  // entry 0 had. That keeps a bus from being assigned twice, and it is why 200, which has no
  // holder to swap with, is refused.
  EXPECT_EQ(W(kSetupSurrBusAssign, 0, 0, 3), 0);
  EXPECT_EQ(G(kSetupSurrBusAssign, 0, 0), 3);
  EXPECT_EQ(G(kSetupSurrBusAssign, 2, 0), 1);
  EXPECT_EQ(W(kSetupSurrBusAssign, 0, 0, 200), kMemSameParam);  // no bus holds it

  EXPECT_EQ(W(kUserAssignableLayer, 0, 3, 50), kMemSameParam);
  EXPECT_EQ(W(kUserAssignableLayer, 0, 3, 137), kMemSameParam);
  Console(kUserAssignableLayer, 0, 7, 125);
  // A code occupies one position of a layer, so storing 125 at position 3 clears it from position
  // 7.
  EXPECT_EQ(W(kUserAssignableLayer, 0, 3, 125), 0);
  EXPECT_EQ(G(kUserAssignableLayer, 0, 7), 0);
}

TEST_F(LinkSetupTest, KeySelectDisplayAndMomentaryButtons) {
  EXPECT_EQ(W(kBackupKeySelect, 0, kKeySelectPanLink, 1), kMemSameParam);  // surround mode 0
  Console(kSceneSurroundMode, 0, 0, 2);
  Console(kScenePanLink, 0, 4, 1);
  // This write acts like pressing a button: with surround mode 2 it turns scene pan link parameter
  // 4 from 1 to 0.
  EXPECT_EQ(W(kBackupKeySelect, 0, kKeySelectPanLink, 1), 0);
  EXPECT_EQ(G(kScenePanLink, 0, 4), 0);
  Console(kBackupKeySelect, 0, kKeySelectEffLink, 1);
  EXPECT_EQ(W(kBackupKeySelect, 0, kKeySelectPanLink, 0), kMemSameParam);
  // Selection 57 is the second of the stereo strips, which start at 56, so the stereo selection
  // becomes 57 - 56 = 1.
  EXPECT_EQ(W(kBackupKeySelect, 0, kKeySelectSelCh, 57), 0);
  EXPECT_EQ(G(kBackupKeySelect, 0, kKeySelectSelStereo), 1);

  // Another write that reports 0 without keeping its value: 32000 reads back as 0.
  EXPECT_EQ(W(kBackupLCDCursorPos, 9, 0, 32000), 0);
  EXPECT_EQ(G(kBackupLCDCursorPos, 9, 0), 0);
  EXPECT_EQ(W(kBackupLCDCursorPos, 9, 0, 31999), 0);

  // The 34 levels start away from 0, so one that the reset misses shows up, with its channel in
  // the message. The trigger parameter itself reads 0 again afterwards.
  for (uint32_t ch = 0; ch < 34; ++ch) Console(kOutPortTrimLevel, ch, 0, -5);
  EXPECT_EQ(W(kOutPortTrimParam, 0, 1, 1), 0);
  EXPECT_EQ(G(kOutPortTrimParam, 0, 1), 0);
  for (uint32_t ch = 0; ch < 34; ++ch) EXPECT_EQ(G(kOutPortTrimLevel, ch, 0), 0) << ch;

  // Written on channel 2, the value spreads to channels 0 to 3.
  EXPECT_EQ(W(kBackupMemoryEfLibrary, 2, 4, 3), 0);
  for (uint32_t ch = 0; ch < 4; ++ch) EXPECT_EQ(G(kBackupMemoryEfLibrary, ch, 4), 3);
  EXPECT_EQ(W(kSetupMachineControl, 0, 35, 1), kMemSameParam);
  EXPECT_EQ(W(kSetupDIOParam, 0, 0, 7), kMemSameParam);
  EXPECT_EQ(W(kSetupDIOParam, 0, 0, 6), 0);
}

TEST_F(LinkSetupTest, MonitorSectionAndDimCounter) {
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorCrMoni, 2), kMemSameParam);
  // The same write is refused here and accepted below, once D2TR input 0 holds 3.
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorCrMoni, 1), kMemSameParam);
  Console(kBackupD2TrIn, 0, 0, 3);
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorCrMoni, 1), 0);

  // Talkback on and off with nothing else dimming.
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorTalkBack, 1), 0);
  EXPECT_EQ(G(kBackupDimmBack, 0, 0), 1);
  EXPECT_EQ(G(kBackupMonitor, 0, kMonitorCrDim), 1);
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorCrDim, 0), 0);  // stays on while talkback is on
  EXPECT_EQ(G(kBackupMonitor, 0, kMonitorCrDim), 1);
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorTalkBack, 0), 0);
  EXPECT_EQ(G(kBackupDimmBack, 0, 0), 0);
  EXPECT_EQ(G(kBackupMonitor, 0, kMonitorCrDim), 0);
  // The counter never leaves 0-4.
  Console(kBackupDimmBack, 0, 0, 4);
  // A step up from 4 stops at 4.
  EXPECT_EQ(W(kBackupOscSetting, 0, 0, 1), 0);
  EXPECT_EQ(G(kBackupDimmBack, 0, 0), 4);
  Console(kBackupDimmBack, 0, 0, 200);  // a console value the rules never write
  // The next step also repairs a counter that is out of range: from 200 it lands on 4, not on 201.
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorSlate, 1), 0);
  EXPECT_EQ(G(kBackupDimmBack, 0, 0), 4);

  // The control room source switches keep their backups.
  Console(kBackupMonitor, 0, kMonitorStdStOut, 1);
  // Switching kMonitorStdCr on turns kMonitorStdStOut off but remembers its 1, and switching it
  // off restores that 1.
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorStdCr, 1), 0);
  EXPECT_EQ(G(kBackupMonitor, 0, kMonitorStdStOut), 0);
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorStdCr, 0), 0);
  EXPECT_EQ(G(kBackupMonitor, 0, kMonitorStdStOut), 1);
  // 8191 & ~4u is 8187, which lacks bit 2. The surround level is gated by that bit, unlike the
  // MIDI and machine-control ports, which look at bit 5.
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorSurrLevel, 5, 8191 & ~4u), kMemSameParam);
  EXPECT_EQ(W(kBackupMonitor, 0, kMonitorSurrLevel, 5), 0);
}

// ---- solo
// -------------------------------------------------------------------------------------------

class LinkSoloTest : public LinkFixture {
 protected:
  // Common start for the solo tests: solo enabled, exclusive selection off, kind 2 and no local
  // solo active. The base SetUp runs first, so these values are the ones that stand.
  void SetUp() override {
    LinkFixture::SetUp();
    Console(kSetupSolo, 0, kSoloSolo, 1);
    Console(kSetupSolo, 0, kSoloSel, 0);
    Console(kBackupSolo, 0, kSoloInOutLocal, 2);
    Console(kBackupSolo, 0, kSoloLocal, 0);
  }
  // The tests below read 0 after an input solo, 1 after a master solo, 3 after a group solo and 2
  // when none of them is running.
  int32_t Kind() { return G(kBackupSolo, 0, kSoloInOutLocal); }
};

TEST_F(LinkSoloTest, KindsTakeOverFromEachOther) {
  Console(kSetupSolo, 0, kSoloSolo, 0);
  EXPECT_EQ(W(kSetupSoloChOn, 3, kSoloOn, 1), kMemSameParam);
  Console(kSetupSolo, 0, kSoloSolo, 1);

  EXPECT_EQ(W(kSetupSoloChOn, 3, kSoloOn, 1), 0);
  EXPECT_EQ(Kind(), 0);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloLocal), 1);
  EXPECT_EQ(G(kSetupSoloChOn, 3, kSoloTotalOn), 1);
  // The master solo displaces the input solo: the kind goes from 0 to 1, and channel 3 loses both
  // kSoloOn and kSoloTotalOn.
  EXPECT_EQ(W(kSetupSoloMasterOn, 2, kSoloOn, 1), 0);
  EXPECT_EQ(Kind(), 1);
  EXPECT_EQ(G(kSetupSoloChOn, 3, kSoloOn), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 3, kSoloTotalOn), 0);
  EXPECT_EQ(G(kSetupSoloMasterOn, 2, kSoloTotalOn), 1);
  // An input solo takes over again and saves the master solo.
  EXPECT_EQ(W(kSetupSoloChOn, 4, kSoloOn, 1), 0);
  // Parameter 1 is where a displaced master solo is saved, while kSoloOn itself is cleared.
  EXPECT_EQ(G(kSetupSoloMasterOn, 2, 1), 1);
  EXPECT_EQ(G(kSetupSoloMasterOn, 2, kSoloOn), 0);
  // The last input solo off: a saved master solo keeps the solo active.
  EXPECT_EQ(W(kSetupSoloChOn, 4, kSoloOn, 0), 0);
  // The kind alone does not tell whether a solo is active: it is 2 here while kSoloLocal is still
  // 1.
  EXPECT_EQ(Kind(), 2);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloLocal), 1);
  // Without a saved master solo it ends.
  Console(kSetupSoloMasterOn, 2, 1, 0);
  EXPECT_EQ(W(kSetupSoloChOn, 4, kSoloOn, 1), 0);
  EXPECT_EQ(W(kSetupSoloChOn, 4, kSoloOn, 0), 0);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloLocal), 0);
}

TEST_F(LinkSoloTest, ExclusiveSoloPairsAndFaderRelease) {
  // With kSoloSel at 1 a new solo replaces the old one, so channel 5 ends the solo of channel 3.
  Console(kSetupSolo, 0, kSoloSel, 1);
  EXPECT_EQ(W(kSetupSoloChOn, 3, kSoloOn, 1), 0);
  EXPECT_EQ(W(kSetupSoloChOn, 5, kSoloOn, 1), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 3, kSoloOn), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 5, kSoloOn), 1);

  // Channel 5 keeps its solo, so the fader release further down has an unpaired solo to clear
  // besides the pair 8 and 9.
  Console(kSetupSolo, 0, kSoloSel, 0);
  Pair(kInputPair, 8);
  memory.SetSoloPairEnable(1);
  EXPECT_EQ(W(kSetupSoloChOn, 8, kSoloOn, 1), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 9, kSoloOn), 1);
  EXPECT_EQ(G(kSetupSoloChOn, 9, kSoloTotalOn), 1);

  // Fader release: writing it clears every solo; a raised fader then blocks a solo.
  EXPECT_EQ(W(kSetupSolo, 0, kSoloFaderRelease, 1), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 5, kSoloOn), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 8, kSoloOn), 0);
  EXPECT_EQ(Kind(), 2);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloLocal), 0);
  Pair(kInputPair, 10);
  Console(kInputFader, 11, kFader, 100);
  EXPECT_EQ(W(kSetupSoloChOn, 10, kSoloOn, 1), kMemSameParam);  // the partner's fader is up
  Console(kInputFader, 11, kFader, 0);
  EXPECT_EQ(W(kSetupSoloChOn, 10, kSoloOn, 1), 0);
  // Raising the fader releases the solo.
  EXPECT_EQ(W(kInputFader, 10, kFader, 500), 0);
  EXPECT_EQ(G(kSetupSoloChOn, 10, kSoloOn), 0);
  Console(kSetupSolo, 0, kSoloStatus, 1);
  EXPECT_EQ(W(kSetupSolo, 0, kSoloFaderRelease, 0), kMemSameParam);
}

TEST_F(LinkSoloTest, GlobalKindAndUserLayerRelease) {
  Console(kBackupSolo, 0, kSoloInOutGlobal, 0);
  // The dirty bits are cleared first, so the checks below see just what the next write marks.
  E(kBackupSolo)->ResetAllParamDirty(kDirtyAll);
  // kMemSameParam does not mean that nothing happened here: the 3 is stored, and the bits in 8190
  // (8191 - 1) report dirty while bit 0 does not. The later write of 2 returns the same status but
  // leaves the 3 in place.
  EXPECT_EQ(W(kBackupSolo, 0, kSoloInOutGlobal, 3), kMemSameParam);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloInOutGlobal), 3);
  EXPECT_EQ(E(kBackupSolo)->GetIndParamDirty(0, kSoloInOutGlobal, 1, 0), 0);  // bit 0 cleared
  EXPECT_EQ(E(kBackupSolo)->GetIndParamDirty(0, kSoloInOutGlobal, 8190, 0), 1);
  EXPECT_EQ(W(kBackupSolo, 0, kSoloInOutGlobal, 2), kMemSameParam);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloInOutGlobal), 3);
  EXPECT_EQ(W(kBackupSolo, 0, kSoloInOutGlobalBK, 0), kMemSameParam);

  // Removing code 127 from a user layer releases input fader group master 3's solo.
  Console(kUserAssignableLayer, 1, 4, 127);
  // Channels count from 0, so group master 3 is channel 2 here.
  EXPECT_EQ(W(kSetupGroupSoloChOn, 2, kSoloOn, 1), 0);
  EXPECT_EQ(Kind(), 3);
  EXPECT_EQ(W(kUserAssignableLayer, 1, 4, 0), 0);
  EXPECT_EQ(G(kSetupGroupSoloChOn, 2, kSoloOn), 0);
  EXPECT_EQ(Kind(), 2);
}

}  // namespace
