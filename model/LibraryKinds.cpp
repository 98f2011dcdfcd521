/*
 * Defines how each library kind stores, recalls and imports blobs of mixer parameters on top of
 * CLibraryBase. A constructor passes counts and element numbers to Configure, then Initialize
 * selects a version table and calls FinishInitialize. Kinds whose layout depends on the module
 * pick the table in SwitchElementTable, and that choice stays in the object until the next switch,
 * so a method must select its layout before it reads a blob. Recalls and deliveries add checks or
 * filters before the base class writes to the live elements in mTable, and some adjust those
 * elements afterwards.
 */
#include "model/LibraryKinds.h"
#include "model/ElementIds.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "model/SceneMemoryBase.h"
#include "model/Seams.h"
#include "model/ValueScales.h"
#include "model/data/LibraryPresets.h"

namespace {
// The effect parameters written by the presets start here and run for 32 numbers, 16 to 47, so
// they stay clear of the type at 49 and the utility parameter at 53.
constexpr uint32_t kParamEffectParam1 = 16;
constexpr uint32_t kParamEffectType = 49;
constexpr uint32_t kParamEffectUtility = 53;
// Mask bits 2, 5 and 6, which SetTitle of the effect library removes before it retitles units: a
// mask of 0xFF becomes 0x9B.
constexpr DirtyMask kTitleMaskOff = 0x64;

// Gives null for a null root. The cast is unchecked, so the kLibScene slot has to hold a
// CSceneMemoryBase.
CSceneMemoryBase* SceneMemory(CMixerMemory* root) {
  return root ? static_cast<CSceneMemoryBase*>(root->GetLibraryTable()[kLibScene]) : nullptr;
}

// The channel, EQ, gate and compressor libraries share one element per module and differ by
// parameter: 0, 1, 2 and 3. The compressor of module 1 therefore yields element 321, parameter 3.
// A module above kModStereo returns false and leaves both outputs untouched.
bool AutomixOfModule(uint16_t module, uint32_t param, uint32_t* element, uint32_t* p) {
  if (module > kModStereo) return false;
  *element = 320 + module;
  *p = param;
  return true;
}
}  // namespace

// A result of 0 holds a parameter back and 1 lets it through. The channel, value and mask play no
// part in the decision.
uint8_t mem_ChLibFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                        int32_t, DirtyMask) {
  if (element == elem::kInputGate && param >= 1 && param <= 4) return 0;
  if (param == 2 &&
      (element == elem::kInputComp || element == elem::kBusComp || element == elem::kAUXComp ||
       element == elem::kMatrixComp || element == elem::kStereoComp))
    return 0;
  // The pan's parameter number is also the index into kScenePanLink, read at channel 0: pan 3 is
  // held back while link 3 is nonzero. The limit of 5 comes first, so higher parameters are not
  // looked up and pass.
  if (element == elem::kInputAUXPan && param <= 5 &&
      table[elem::kScenePanLink]->GetIndParam(0, param) != 0)
    return 0;
  return 1;
}

// ---- channel library ----------------------------------------------------------------

CChLibrary::CChLibrary(CMixerMemory* root) : CLibraryBase(root) {
  // The second number is the preset count, here two per module. The last three are the main,
  // status and title elements, in the order that the CPatchLibrary constructor hands them on.
  Configure(130, 2, 0, 0, 22, 270, 308);
}

// The fixed size is set before a layout is chosen, because the preset offsets in
// SwitchElementTable are multiples of mDataSize and need one entry size for all modules.
MemStatus CChLibrary::Initialize() {
  mFixedDataSize = kEntrySize;
  mFastDeliver = 1;
  SwitchElementTable(kModInput);
  return FinishInitialize();
}

// Selects the layout of a module and points mPresets at that module's block in mPresetStore. With
// 2 presets of 200 bytes, the block of module 4 starts at byte 4 * 2 * 200 = 1600. A module out of
// range changes nothing.
MemStatus CChLibrary::SwitchElementTable(uint16_t module) {
  static const VerTable* const kTables[5] = {&_ChLibChVerTable, &_ChLibBusVerTable,
                                             &_ChLibAUXVerTable, nullptr, &_ChLibStVerTable};
  if (module > kModStereo) return kMemOutOfRange;
  mModule = module;
  SetVersions(kTables[module], 2, 2);
  // The store is empty until BuildPresets has allocated it, so an earlier switch changes only the
  // layout.
  if (!mPresetStore.empty())
    mPresets = mPresetStore.data() + size_t(module) * mNumPresets * mDataSize;
  return kMemNoError;
}

// Builds one preset set per module instead of the single set the other libraries have, since each
// module has its own layout and its own fader element.
void CChLibrary::BuildPresets() {
  static const uint32_t kFader[5] = {27, 42, 56, 68, 78};
  // Allocated before the loop, because SwitchElementTable computes mPresets from this buffer. A
  // later reallocation would leave that pointer dangling until the next switch.
  mPresetStore.assign(size_t(5) * mNumPresets * mDataSize, 0);
  // The loop ends with the stereo layout selected, so the module in use before is remembered and
  // selected again at the end, which also sets mPresets.
  const uint16_t saved = mModule;
  for (uint16_t m = 0; m <= kModStereo; ++m) {
    SwitchElementTable(m);
    for (uint32_t i = 0; i < mNumPresets; ++i) {
      // Counts through the whole store, not within the module's block: preset 1 of module 2 has
      // index 2 * 2 + 1 = 5.
      const uint32_t index = m * mNumPresets + i;
      InitPreset(index, gChLibPresetTitles[i]);
      uint8_t* blob = PresetBlob(index);
      SetModule(uint8_t(m), blob);
      // "Reset(-oodB)" pulls the fader down, "Reset (0dB)" sets 0 dB.
      PresetValue(index, kFader[m], 0, i == 0 ? 0 : kFader0dB);
      SealPreset(index);
    }
  }
  SwitchElementTable(saved);
}

// Collects a live strip into the blob and then stamps module, channel and send pairs into bytes 19
// to 21. The checksum has to come last, as it would not match if those bytes changed after it. A
// bad module is refused before the blob is written.
MemStatus CChLibrary::CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                            uint8_t withChecksum) {
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  st = CollectParamsCore(channel, blob);
  if (st) return st;
  SetModule(uint8_t(module), blob);
  SetChannel(uint8_t(channel), blob);
  SetSendPair(blob);
  if (withChecksum) mem_BlobSetCheckSum(blob, kEntrySize);
  return kMemNoError;
}

// Packs the live AUX pairing into one byte, first pair in the highest bit. Pair i is read at
// channel 2 * i, so with pairs 0 and 2 set the byte is 0x80 | 0x20 = 0xA0. The two lowest bits
// stay 0.
void CChLibrary::SetSendPair(uint8_t* blob) const {
  uint8_t bits = 0;
  for (uint32_t i = 0; i < 6; ++i)
    if (mTable[elem::kAUXPair]->GetIndParam(2 * i, 0)) bits |= uint8_t(0x80 >> i);
  blob[21] = bits;
}

// The three header bytes are stamped after the base default. The entry is marked as module 0,
// channel 0, but its send pairs come from the live table, so two defaults can differ.
MemStatus CChLibrary::SetDefault(uint16_t entry) {
  MemStatus st = CLibraryBase::SetDefault(entry);
  if (st) return st;
  uint8_t* p = EntryPointer(entry);
  SetModule(0, p);
  SetChannel(0, p);
  SetSendPair(p);
  return kMemNoError;
}

// An entry without data pointer reads as 0, which is also a valid module number. Callers that must
// tell the two apart check the entry first, as ExtractIndParam and Recall do.
uint8_t CChLibrary::GetModule(uint16_t entry) const {
  const uint8_t* p = EntryPointer(entry);
  return p ? p[19] : 0;
}

uint8_t CChLibrary::GetChannel(uint16_t entry) const {
  const uint8_t* p = EntryPointer(entry);
  return p ? p[20] : 0;
}

// Same bit order as SetSendPair writes: 0x80 is the pair of channels 0 and 1.
uint8_t CChLibrary::GetSendPair(uint16_t entry) const {
  const uint8_t* p = EntryPointer(entry);
  return p ? p[21] : 0;
}

// The blob names its own module, and that layout must be active before the base class interprets
// the data. The layout stays selected afterwards, even if the import fails later.
MemStatus CChLibrary::ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                 uint32_t outLength, uint16_t channel, uint8_t* converted) {
  if (converted) *converted = 0;
  // Checked before GetModule reads byte 19. The converted flag is already cleared by then, so it
  // is defined on this early return too.
  if (!blob || length < kBlobMinSize) return kMemWrongDataSize;
  MemStatus st = SwitchElementTable(GetModule(blob));
  if (st) return st;
  return CLibraryBase::ImportData(blob, length, out, outLength, channel, converted);
}

// Reads with the layout of the module stored in the entry, not the one last used, and leaves that
// layout selected. The range and data checks come first because GetModule would report 0 for a
// missing entry.
MemStatus CChLibrary::ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                      uint16_t channel, int32_t* value) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (!EntryHasData(entry)) return kMemInvalidCheckSum;
  MemStatus st = SwitchElementTable(GetModule(entry));
  if (st) return st;
  return ExtractIndParamCore(element, param, channel, value, EntryPointer(entry), mDataSize);
}

MemStatus CChLibrary::Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (module > kModStereo) return kMemOutOfRange;
  // Comes before the entry checks so that mPresets already points at the presets of the requested
  // module. The result can be ignored, as the range was checked just above.
  SwitchElementTable(module);
  if (!EntryHasData(entry)) return entry == 0 ? kMemNotAvailable : kMemInvalidCheckSum;
  // User entries must come from the same kind of strip. Presets are exempt, since every module has
  // its own block of them.
  if (!IsPreset(entry) && GetModule(entry) != module) return kMemDifferentKind;
  // The strip filter applies to this recall only. There is no return between setting and
  // restoring, so the previous filter comes back after a failure as well.
  const DeliverFilter saved = GetDeliverFilter();
  SetDeliverFilter(mem_ChLibFilter);
  MemStatus st = CLibraryBase::Recall(module, channel, entry, mask);
  SetDeliverFilter(saved);
  return st;
}

// The module byte is read without a length or null check, so the caller has to pass a blob that
// reaches at least byte 19.
MemStatus CChLibrary::RecallFromBufferPreProc(uint16_t module, uint16_t channel,
                                              const uint8_t* blob, DirtyMask mask) {
  if (GetModule(blob) != module) return kMemDifferentKind;
  return CLibraryBase::RecallFromBufferPreProc(module, channel, blob, mask);
}

// Asks for a balance flip when a matrix or stereo strip moves between an even and an odd channel.
// From 2 to 5, 2 ^ 5 = 7 has bit 0 set and flips; from 2 to 4 the result is 6 and does not.
void CChLibrary::DeliverPreProc(uint16_t module, uint16_t channel, const uint8_t* blob) {
  SetFlipBalanceCh(0);
  if ((module == kModMatrix || module == kModStereo) && ((channel ^ GetChannel(blob)) & 1))
    SetFlipBalanceCh(1);
}

// Ends what DeliverPreProc began: the flip flag must not reach the next delivery. The fader group
// reset follows the parameters, so it acts on the delivered state.
void CChLibrary::DeliverPostProc(uint16_t module, uint16_t channel, DirtyMask mask) {
  SetFlipBalanceCh(0);
  mem_ChLibFaderGroupReset(mTable, module, channel, mask);
}

// The pre and post steps bracket the delivery, and the post step also runs when the delivery
// fails, so the flip flag is cleared either way. Errors before DeliverPreProc return with the flag
// untouched.
MemStatus CChLibrary::DeliverParams(uint16_t module, uint16_t channel, uint16_t entry,
                                    DirtyMask mask) {
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  const uint8_t* p = EntryPointer(entry);
  if (!p) return kMemOutOfRange;
  DeliverPreProc(module, channel, p);
  st = DeliverParamsWithEnable(channel, entry, mask, 1);
  DeliverPostProc(module, channel, mask);
  return st;
}

// Same bracket as DeliverParams, for a blob outside the library. The blob must be readable up to
// byte 20, where DeliverPreProc finds the source channel.
MemStatus CChLibrary::DeliverParamsFromBuffer(uint16_t module, uint16_t channel, DirtyMask mask,
                                              const uint8_t* blob) {
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  DeliverPreProc(module, channel, blob);
  st = CCollectionBase::DeliverParamsFromBuffer(module, channel, mask, blob);
  DeliverPostProc(module, channel, mask);
  return st;
}

// A null or short blob is not judged here, because its module byte cannot be read; the base class
// gets the call and decides.
MemStatus CChLibrary::SetCurrentData(uint16_t module, uint16_t channel, DirtyMask mask,
                                     const void* blob, uint32_t length, uint8_t withUndo) {
  // A strip of another kind would be read with the wrong layout.
  if (blob && length >= kBlobMinSize && GetModule(static_cast<const uint8_t*>(blob)) != module)
    return kMemDifferentKind;
  return CLibraryBase::SetCurrentData(module, channel, mask, blob, length, withUndo);
}

bool CChLibrary::AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const {
  return AutomixOfModule(module, 0, element, param);
}

// ---- gate, compressor, EQ -------------------------------------------------------------

CGateLibrary::CGateLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(129, 4, 0, 1, 29, 272, 310);
}

// One version table serves all modules, so this library needs no SwitchElementTable of its own.
MemStatus CGateLibrary::Initialize() {
  SetVersions(&_GateVerTable, 0, 0);
  return FinishInitialize();
}

void CGateLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  // kGateType .. kGateThreshold are parameters 5-10.
  for (uint32_t i = 0; i < mNumPresets; ++i) {
    const GatePreset& g = gGatePresets[i];
    InitPreset(i, g.title);
    // The order is the parameter order: the hold time at position 3 goes to parameter 8. Attack
    // and range are stored as they are, while hold and decay become positions on their time
    // scales.
    const int32_t values[] = {g.type,
                              g.attackMs,
                              g.rangeDb,
                              timeIndex(kHoldTimeScale, g.holdMs),
                              timeIndex(kDecayTimeScale, g.decayMs),
                              tenthsOfDb(g.thresholdDb)};
    for (uint32_t k = 0; k < std::size(values); ++k)
      PresetValue(i, elem::kInputGate, 5 + k, values[k]);
    SealPreset(i);
  }
}

bool CGateLibrary::AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const {
  return AutomixOfModule(module, 2, element, param);
}

CCompLibrary::CCompLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(129, 36, 0, 1, 30, 273, 311);
}

MemStatus CCompLibrary::Initialize() {
  SwitchElementTable(kModInput);
  return FinishInitialize();
}

// Changes the layout only. There is a single preset set, written for kInputComp, so no preset
// pointer has to move as it does in the channel library. The stereo table is the one passed with a
// last argument of 1.
MemStatus CCompLibrary::SwitchElementTable(uint16_t module) {
  static const VerTable* const kTables[5] = {&_CompChVerTable, &_CompBusVerTable, &_CompAUXVerTable,
                                             nullptr, &_CompStVerTable};
  if (module > kModStereo) return kMemOutOfRange;
  SetVersions(kTables[module], 0, module == kModStereo ? 1 : 0);
  return kMemNoError;
}

void CCompLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  // kCompType .. kCompThreshold are parameters 3-9. The companders' out gain
  // starts at -18 dB and their width at 1 dB.
  for (uint32_t i = 0; i < mNumPresets; ++i) {
    const CompPreset& c = gCompPresets[i];
    // Types from 2 upwards are companders, whose gain and knee are stored relative to another
    // starting point.
    const bool compander = c.type >= 2;
    InitPreset(i, c.title);
    // A compander with -6 dB gain and knee 3 is stored as tenthsOfDb(12.0) and 2; another type
    // with the same figures keeps tenthsOfDb(-6.0) and 3. Position k in this list becomes
    // parameter 3 + k, so the order matters.
    const int32_t values[] = {c.type,
                              c.attackMs,
                              timeIndex(kDecayTimeScale, c.releaseMs),
                              compRatioIndex(c.ratio),
                              tenthsOfDb(compander ? c.gainDb + 18.0 : c.gainDb),
                              compander ? c.knee - 1 : c.knee,
                              tenthsOfDb(c.thresholdDb)};
    for (uint32_t k = 0; k < std::size(values); ++k)
      PresetValue(i, elem::kInputComp, 3 + k, values[k]);
    SealPreset(i);
  }
}

// Maps the compressor element of any module to kInputComp and reads with the input layout, which
// remains selected. This relies on the parameters having the same positions in every module's
// blob. Other elements pass through unchanged.
MemStatus CCompLibrary::ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                        uint16_t channel, int32_t* value) {
  if (element == elem::kBusComp || element == elem::kAUXComp || element == elem::kMatrixComp ||
      element == elem::kStereoComp)
    element = elem::kInputComp;
  SwitchElementTable(kModInput);
  return CLibraryBase::ExtractIndParam(entry, element, param, channel, value);
}

bool CCompLibrary::AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const {
  return AutomixOfModule(module, 3, element, param);
}

CEQLibrary::CEQLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(201, 40, 0, 1, 31, 271, 309);
}

MemStatus CEQLibrary::Initialize() {
  SwitchElementTable(kModInput);
  return FinishInitialize();
}

// As in the compressor library, only the layout changes; the presets stay those written for
// kInputEQ.
MemStatus CEQLibrary::SwitchElementTable(uint16_t module) {
  static const VerTable* const kTables[5] = {&_EQChVerTable, &_EQBusVerTable, &_EQAUXVerTable,
                                             nullptr, &_EQStVerTable};
  if (module > kModStereo) return kMemOutOfRange;
  SetVersions(kTables[module], 0, 0);
  return kMemNoError;
}

void CEQLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  // Each band is Q, frequency and gain: parameters 1-3, 5-7, 8-10 and 11-13;
  // the filter switches (4, 14) keep their defaults.
  static const uint32_t kBandFirst[4] = {1, 5, 8, 11};
  // The shape values of the low and the high band's Q: shelf, then filter.
  static const int32_t kShapes[4][2] = {{41, 44}, {0, 0}, {0, 0}, {42, 43}};
  for (uint32_t i = 0; i < mNumPresets; ++i) {
    const EQPreset& e = gEQPresets[i];
    InitPreset(i, e.title);
    // The order must match the rows of kBandFirst and kShapes, as one index b is used for all
    // three.
    const EQBand* bands[4] = {&e.low, &e.lowMid, &e.hiMid, &e.high};
    for (uint32_t b = 0; b < 4; ++b) {
      const EQBand& band = *bands[b];
      // kEQShelf and kEQPass are markers, not real Q values, so both are tested before eqQIndex is
      // called. A low band marked as shelf stores 41, a high band marked as pass stores 43.
      const int32_t q = band.q == kEQShelf  ? kShapes[b][0]
                        : band.q == kEQPass ? kShapes[b][1]
                                            : eqQIndex(band.q);
      // Band 2 starts at 8, so its Q, frequency and gain go to parameters 8, 9 and 10.
      PresetValue(i, elem::kInputEQ, kBandFirst[b], q);
      PresetValue(i, elem::kInputEQ, kBandFirst[b] + 1, eqFrequencyIndex(band.hz));
      PresetValue(i, elem::kInputEQ, kBandFirst[b] + 2, tenthsOfDb(band.db));
    }
    SealPreset(i);
  }
}

// Folds every module's EQ element into kInputEQ, the same way as the compressor library, and
// leaves the input layout selected.
MemStatus CEQLibrary::ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                      uint16_t channel, int32_t* value) {
  if (element == elem::kBusEQ || element == elem::kAUXEQ || element == elem::kMatrixEQ ||
      element == elem::kStereoEQ)
    element = elem::kInputEQ;
  SwitchElementTable(kModInput);
  return CLibraryBase::ExtractIndParam(entry, element, param, channel, value);
}

bool CEQLibrary::AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const {
  return AutomixOfModule(module, 1, element, param);
}

// ---- effect library ---------------------------------------------------------------------

// Types 0-42, 49, 52-60 and 65-67, in preset order.
const uint8_t CEffectLibrary::kPresetTypes[56] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 49, 52, 53, 54, 55, 56, 57, 58, 59, 60, 65, 66, 67};

CEffectLibrary::CEffectLibrary(CMixerMemory* root) : CLibraryBase(root) {
  // The 56 presets must agree with the length of kPresetTypes, since BuildPresets indexes it up to
  // mNumPresets.
  Configure(129, 56, 3, 1, 87, 274, 312);
}

MemStatus CEffectLibrary::Initialize() {
  SetVersions(&_EffectVerTable, 0, 0);
  return FinishInitialize();
}

// Titles, values and types are parallel tables under one preset index, so a new preset needs a row
// in each at the same position.
void CEffectLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  for (uint32_t i = 0; i < mNumPresets; ++i) {
    InitPreset(i, gEffectPresetTitles[i]);
    for (uint32_t a = 0; a < 32; ++a)
      PresetValue(i, elem::kEffect, kParamEffectParam1 + a, gEffectPresetValues[i][a]);
    PresetValue(i, elem::kEffect, kParamEffectType, kPresetTypes[i]);
    SealPreset(i);
  }
}

// The callers refuse on kEffAddOnNotEnabled and kEffNotAvailable only. Any other result lets the
// operation go on, and kEffUnitUnavailable additionally resets the utility parameter after a
// delivery.
MemStatus CEffectLibrary::CheckType(uint16_t unit, int32_t type) const {
  return mem_FxTypeValidity(unit, uint32_t(type), mTable);
}

// The unit's title lives in the effect element as parameters 0 to kBlobTitleSize - 1, one
// character each. It is copied after the base collection so that it replaces whatever stands at
// the start of the blob.
MemStatus CEffectLibrary::CollectParamsCore(uint16_t unit, uint8_t* blob) {
  MemStatus st = CLibraryBase::CollectParamsCore(unit, blob);
  if (st) return st;
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    blob[i] = uint8_t(mTable[elem::kEffect]->GetIndParam(unit, i));
  return kMemNoError;
}

// Tests the type the unit is running now, before anything is written, so a refused type leaves the
// entry as it was.
MemStatus CEffectLibrary::Store(uint16_t module, uint16_t unit, uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  const MemStatus check =
      CheckType(unit, mTable[elem::kEffect]->GetIndParam(unit, kParamEffectType));
  if (check == kEffAddOnNotEnabled || check == kEffNotAvailable) return check;
  return CLibraryBase::Store(module, unit, entry, mask);
}

MemStatus CEffectLibrary::Recall(uint16_t module, uint16_t unit, uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  // The range test comes first and spares EntryHasData a number beyond the table. An entry out of
  // range reports kMemInvalidCheckSum here, where the channel library reports kMemOutOfRange.
  if (entry >= mNumEntries || !EntryHasData(entry))
    return entry == 0 ? kMemNotAvailable : kMemInvalidCheckSum;
  // While the scene is redirected the type is not tested, and DeliverParamsWithEnableCore makes
  // the same exception. A change to one condition has to be made in both.
  if (!mRoot->IsSceneRedirected()) {
    int32_t type = 0;
    MemStatus st = ExtractIndParam(entry, elem::kEffect, kParamEffectType, &type);
    if (st) return st;
    const MemStatus check = CheckType(unit, type);
    if (check == kEffAddOnNotEnabled || check == kEffNotAvailable) return check;
  }
  return CLibraryBase::Recall(module, unit, entry, mask);
}

// Tests the type found in the blob rather than in an entry, and does so whether or not the scene
// is redirected.
MemStatus CEffectLibrary::RecallFromBufferPreProc(uint16_t module, uint16_t unit,
                                                  const uint8_t* blob, DirtyMask mask) {
  int32_t type = 0;
  ExtractIndParamCore(elem::kEffect, kParamEffectType, 0, &type, blob, mDataSize);
  const MemStatus check = CheckType(unit, type);
  if (check == kEffAddOnNotEnabled || check == kEffNotAvailable) return check;
  return CLibraryBase::RecallFromBufferPreProc(module, unit, blob, mask);
}

// Works in three steps: type check and title, then the base delivery, then the utility reset. A
// refused type returns before the title is touched, so the unit keeps its old title and parameters
// together.
MemStatus CEffectLibrary::DeliverParamsWithEnableCore(uint16_t unit, DirtyMask mask, uint8_t enable,
                                                      const uint8_t* blob) {
  MemStatus check = kMemNoError;
  CElement* effect = mTable[elem::kEffect];
  if (!mRoot->IsSceneRedirected()) {
    int32_t type = 0;
    MemStatus st = ExtractIndParamCore(elem::kEffect, kParamEffectType, 0, &type, blob, mDataSize);
    if (st) return st;
    check = CheckType(unit, type);
    if (check == kEffAddOnNotEnabled || check == kEffNotAvailable) return check;
    // Without enable the title is only marked dirty. With enable each character is set first and,
    // if accepted, marked for the mask without bit 0: a mask of 0x07 marks 0x06. The int8_t cast
    // makes bytes from 0x80 up negative, as SetCurrentTitle does.
    for (uint32_t i = 0; i < kBlobTitleSize; ++i) {
      if (!enable)
        effect->SetIndParamDirty(unit, i, mask);
      else if (effect->SetIndParam(unit, i, int8_t(blob[i]), kDirtyAll) == kMemNoError)
        effect->SetIndParamDirty(unit, i, mask & ~DirtyMask(1));
    }
  }
  MemStatus st = CLibraryBase::DeliverParamsWithEnableCore(unit, mask, enable, blob);
  // Done after the base delivery, which could otherwise overwrite the 0 with the blob's value. In
  // a redirected scene the check keeps its initial kMemNoError, so this reset does not happen.
  if (check == kEffUnitUnavailable && st == kMemNoError)
    effect->SetIndParamAndDirty(unit, kParamEffectUtility, 0, mask);
  return st;
}

// The buffer needs room for kBlobTitleSize characters plus the terminating zero.
MemStatus CEffectLibrary::GetCurrentTitle(uint16_t, uint16_t unit, char* out) {
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    out[i] = char(mTable[elem::kEffect]->GetIndParam(unit, i));
  out[kBlobTitleSize] = 0;
  return kMemNoError;
}

// Reads exactly kBlobTitleSize characters without stopping at a zero, so a shorter title must be
// padded by the caller.
MemStatus CEffectLibrary::SetCurrentTitle(uint16_t, uint16_t unit, const char* title,
                                          DirtyMask mask) {
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    mTable[elem::kEffect]->SetIndParamAndDirty(unit, i, int8_t(title[i]), mask);
  return kMemNoError;
}

MemStatus CEffectLibrary::SetTitle(uint16_t entry, const char* title, DirtyMask mask) {
  // The base mirror would retitle unit 0; the units that show this entry are updated instead.
  const uint32_t status = mStatusElement;
  // A zero status element keeps the base class from mirroring the title. It is restored before the
  // error check, so a failed call does not leave the library without its status element.
  mStatusElement = 0;
  MemStatus st = CLibraryBase::SetTitle(entry, title, mask);
  mStatusElement = status;
  if (st) return st;
  CElement* el = mTable[mStatusElement];
  // Several units can show the same entry; each one whose mLastParam holds this number gets the
  // new title, and the others keep theirs.
  for (uint16_t u = 0; u < el->GetNumChannels(); ++u)
    if (el->GetIndParam(u, mLastParam) == entry)
      SetCurrentTitle(0, u, title, mask & ~kTitleMaskOff);
  return kMemNoError;
}

bool CEffectLibrary::AutomixTarget(uint16_t, uint32_t* element, uint32_t* param) const {
  *element = 325;
  *param = 0;
  return true;
}

// ---- patch libraries ------------------------------------------------------------------------

CPatchLibrary::CPatchLibrary(CMixerMemory* root, uint16_t mainElement, uint32_t statusElement,
                             uint32_t titleElement, const VerTable* versions,
                             uint32_t automixElement, CurrentPatchSetter setCurrent)
    : CLibraryBase(root),
      mVersions(versions),
      mAutomixElement(automixElement),
      mSetCurrent(setCurrent) {
  Configure(34, 1, 0, 0, mainElement, statusElement, titleElement);
  mNumBanks = 1;
}

// Input and output patches share this code; the table in mVersions, given to the constructor, is
// what separates their layouts.
MemStatus CPatchLibrary::Initialize() {
  mFastDeliver = 1;
  SetVersions(mVersions, 4, 4);
  return FinishInitialize();
}

void CPatchLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  InitPreset(0, gPatchPresetTitle);
  SealPreset(0);
}

// With entry 0 and an undo number of 7 the scene memory is told 7; with entry 3 it is told 3.
// Without a scene memory nothing happens, and the setter's result is dropped.
void CPatchLibrary::NoteCurrentPatch(uint16_t entry, int32_t undoNum) const {
  if (CSceneMemoryBase* scene = SceneMemory(mRoot))
    (scene->*mSetCurrent)(uint16_t(entry ? entry : undoNum));
}

MemStatus CPatchLibrary::Store(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) {
  // Read before the base call, so that entry 0 is reported with the number that was valid before
  // this store.
  const int32_t undoNum = mTable[mStatusElement]->GetIndParam(0, 5);
  MemStatus st = CLibraryBase::Store(module, channel, entry, mask);
  if (st == kMemNoError) NoteCurrentPatch(entry, undoNum);
  return st;
}

MemStatus CPatchLibrary::Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) {
  const int32_t undoNum = mTable[mStatusElement]->GetIndParam(0, 5);
  MemStatus st = CLibraryBase::Recall(module, channel, entry, mask);
  // A recall into a redirected scene does not change the current patch number. Store has no such
  // condition.
  if (st == kMemNoError && !mRoot->IsSceneRedirected()) NoteCurrentPatch(entry, undoNum);
  return st;
}

bool CPatchLibrary::AutomixTarget(uint16_t, uint32_t* element, uint32_t* param) const {
  *element = mAutomixElement;
  *param = 0;
  return true;
}

// Main element 105, status element 268, title element 306 and automix element 318; the setter
// records the input patch.
CInPatchLibrary::CInPatchLibrary(CMixerMemory* root)
    : CPatchLibrary(root, 105, 268, 306, &_InputPatchVerTable, 318,
                    &CSceneMemoryBase::SetCurrentInPatch) {}

// The same order of numbers as for the input patch: main 109, status 269, title 307, automix 319.
COutPatchLibrary::COutPatchLibrary(CMixerMemory* root)
    : CPatchLibrary(root, 109, 269, 307, &_OutPatchVerTable, 319,
                    &CSceneMemoryBase::SetCurrentOutPatch) {}

// ---- kinds of the model that this console does not create ---------------------------------

namespace {
// kSetupSurrMonitor parameters.
constexpr uint32_t kBassManageHPF = 15, kSurrMonitorSPL85 = 24, kMonitorSurrSPL85Level = 25,
                   kSpeakerOscOn = 26, kSpeakerOscRotOn = 27, kBassManageHPF2 = 46,
                   kBassManageHPF3 = 47, kSnapToSPL85 = 49;
constexpr uint32_t kMonitorSurrLevel = 19;  // kBackupMonitor
// Above this both levels count as the SPL85 level.
constexpr int32_t kSPL85Ceiling = 125;

// For the libraries with one fixed automix element: no module is involved, the parameter is 0 and
// the lookup cannot fail.
bool Automix(uint32_t element, uint32_t* e, uint32_t* p) {
  *e = element;
  *p = 0;
  return true;
}
}  // namespace

uint8_t surr_CopyFilter(ElementTable, uint32_t element, uint32_t param, uint32_t, int32_t,
                        DirtyMask) {
  return (element == elem::kSetupSurrMonitor &&
          (param == kSpeakerOscOn || param == kSpeakerOscRotOn))
             ? 0
             : 1;
}

CGEQLibrary::CGEQLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(1, 1, 0, 0, 86, 275, 313);
}

MemStatus CGEQLibrary::Initialize() {
  SetVersions(&_GEQVerTable, 0, 0);
  return FinishInitialize();
}

bool CGEQLibrary::AutomixTarget(uint16_t, uint32_t* element, uint32_t* param) const {
  return Automix(326, element, param);
}

CBusToStereoLibrary::CBusToStereoLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(1, 1, 0, 0, elem::kBusToStereo, 276, 314);
  mNumBanks = 1;
}

MemStatus CBusToStereoLibrary::Initialize() {
  SetVersions(&_Bus2StVerTable, 1, 1);
  return FinishInitialize();
}

void CBusToStereoLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  InitPreset(0, gPatchPresetTitle);  // "Initial Data    "
  SealPreset(0);
}

// Delivers the blob, then writes the paired even buses a second time. A call that only marks
// parameters dirty changes no values, so it goes straight to the base class.
MemStatus CBusToStereoLibrary::DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask,
                                                           uint8_t enable, const uint8_t* blob) {
  if (!enable || !mTable)
    return CLibraryBase::DeliverParamsWithEnableCore(channel, mask, enable, blob);
  // The blob's on switches and levels, before the delivery and its pair rules.
  int32_t values[kNumBuses][2];
  // Records which values could be read from the blob. The others stay uninitialized in values and
  // must not be written back.
  bool readable[kNumBuses][2];
  for (uint16_t b = 0; b < kNumBuses; ++b)
    for (uint32_t p = 0; p < 2; ++p)
      readable[b][p] =
          ExtractIndParamCore(elem::kBusToStereo, p, b, &values[b][p], blob) == kMemNoError;
  MemStatus st = CLibraryBase::DeliverParamsWithEnableCore(channel, mask, enable, blob);
  if (st) return st;
  CElement* toStereo = mTable[elem::kBusToStereo];
  // Steps over buses 0, 2, 4 and 6. The pairing is read after the delivery, from the live table,
  // and the odd partner is not written here.
  for (uint16_t b = 0; b < kNumBuses; b += 2) {
    if (mTable[elem::kBusPair]->GetIndParam(b, 0) != 1) continue;
    for (uint32_t p = 0; p < 2; ++p)
      if (readable[b][p] && toStereo->SetIndParam(b, p, values[b][p], kDirtyAll) == kMemNoError)
        toStereo->SetIndParamDirty(b, p, mask);
  }
  return kMemNoError;
}

bool CBusToStereoLibrary::AutomixTarget(uint16_t, uint32_t* element, uint32_t* param) const {
  return Automix(327, element, param);
}

CSurroundMonitorLibrary::CSurroundMonitorLibrary(CMixerMemory* root) : CLibraryBase(root) {
  Configure(0, 1, 0, 0, elem::kSetupSurrMonitor, 277, 315);
  mNumBanks = 1;
}

// The filter is installed for the life of the library, whereas the channel library sets its filter
// for one recall at a time.
MemStatus CSurroundMonitorLibrary::Initialize() {
  SetVersions(&_SurMonVerTable, kCurrentVersion, kCurrentVersion);
  SetDeliverFilter(surr_CopyFilter);
  return FinishInitialize();
}

void CSurroundMonitorLibrary::BuildPresets() {
  CLibraryBase::BuildPresets();
  InitPreset(0, gPatchPresetTitle);  // "Initial Data    "
  SealPreset(0);
}

MemStatus CSurroundMonitorLibrary::ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                              uint32_t outLength, uint16_t channel,
                                              uint8_t* converted) {
  // Both the exact length of 126 and version 0 are required. Any other blob, including a version-0
  // blob of another length, goes to the base class as it is.
  if (blob && length == kOldBlobSize && mem_GetBE16(blob + kBlobVersionOffset) == 0) {
    if (converted) *converted = 0;
    // Relabelling recomputes the checksum: check the one the blob came with first.
    if (!mem_BlobCheckSumValid(blob, length)) return kMemInvalidCheckSum;
    std::vector<uint8_t> copy(blob, blob + length);
    // The version field is changed before the checksum is computed, since the new checksum has to
    // cover the new label.
    mem_PutBE16(copy.data() + kBlobVersionOffset, 1);
    mem_BlobSetCheckSum(copy.data(), length);
    return CLibraryBase::ImportData(copy.data(), length, out, outLength, channel, converted);
  }
  return CLibraryBase::ImportData(blob, length, out, outLength, channel, converted);
}

// The base class first converts the blob into out; the additions then work on that result, not on
// the old blob. Only sources of version 0 or 1 converted to a version above 1 need them.
MemStatus CSurroundMonitorLibrary::ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                               uint32_t outLength, uint16_t channel) {
  MemStatus st = CLibraryBase::ConvertData(blob, length, out, outLength, channel);
  if (st) return st;
  const uint16_t oldVersion = mem_GetBE16(blob + kBlobVersionOffset);
  if (oldVersion >= 2 || mVersion <= 1) return kMemNoError;
  // Parameters the old layouts lacked take the value of their predecessor.
  struct FillIn {
    uint16_t element, source, target;
  };
  // The patch targets form three runs, 9-10, 17-20 and 25-30, each copying from parameter 0
  // upwards: target 19 is 17 + 2 and takes parameter 2. No target is also a source, so the order
  // of the rows does not matter.
  static const FillIn kFillIns[] = {
      {elem::kSetupSurrMonitor, kBassManageHPF, kBassManageHPF2},
      {elem::kSetupSurrMonitor, kBassManageHPF, kBassManageHPF3},
      {elem::kSetupSurrMonitorPatch, 0, 9},
      {elem::kSetupSurrMonitorPatch, 0, 17},
      {elem::kSetupSurrMonitorPatch, 0, 25},
      {elem::kSetupSurrMonitorPatch, 1, 10},
      {elem::kSetupSurrMonitorPatch, 1, 18},
      {elem::kSetupSurrMonitorPatch, 1, 26},
      {elem::kSetupSurrMonitorPatch, 2, 19},
      {elem::kSetupSurrMonitorPatch, 2, 27},
      {elem::kSetupSurrMonitorPatch, 3, 20},
      {elem::kSetupSurrMonitorPatch, 3, 28},
      {elem::kSetupSurrMonitorPatch, 4, 29},
      {elem::kSetupSurrMonitorPatch, 5, 30},
  };
  // A source that cannot be read is skipped, and its target keeps what the base conversion left
  // there.
  for (const FillIn& f : kFillIns) {
    int32_t value = 0;
    if (ExtractIndParamCore(f.element, f.source, 0, &value, out, mDataSize) == kMemNoError)
      InsertIndParamToBuf(f.element, f.target, 0, value, out, mDataSize);
  }
  // The insertions changed the data after the base conversion, so the checksum is computed again.
  mem_BlobSetCheckSum(out, mDataSize);
  return kMemNoError;
}

// Follow-up steps run only after a successful delivery with enable set, because they read the
// delivered values from the live elements.
MemStatus CSurroundMonitorLibrary::DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask,
                                                               uint8_t enable,
                                                               const uint8_t* blob) {
  MemStatus st = CLibraryBase::DeliverParamsWithEnableCore(channel, mask, enable, blob);
  if (st || !enable || !mTable) return st;
  CElement* monitor = mTable[elem::kSetupSurrMonitor];
  const int32_t level = mTable[elem::kBackupMonitor]->GetIndParam(0, kMonitorSurrLevel);
  const int32_t spl85Level = monitor->GetIndParam(0, kMonitorSurrSPL85Level);
  // With SPL85 on, levels 130 and 127 count as equal because both exceed 125, while 120 and 127 do
  // not. A level of exactly 125 is not above the ceiling and needs an exact match.
  if (monitor->GetIndParam(0, kSurrMonitorSPL85) == 1 &&
      (level == spl85Level || (level > kSPL85Ceiling && spl85Level > kSPL85Ceiling)))
    monitor->SetIndParamAndDirty(0, kSnapToSPL85, 1, mask);
  // surr_CopyFilter keeps the blob from changing the rotation switch, so it is turned off
  // explicitly. The THX limit comes last and therefore sees the state after the snap.
  monitor->SetRelatedParam(elem::kSetupSurrMonitor, 0, kSpeakerOscRotOn, 0, mask);
  mem_SurMonitorTHXLimit(mTable, mask);
  return kMemNoError;
}

bool CSurroundMonitorLibrary::AutomixTarget(uint16_t, uint32_t* element, uint32_t* param) const {
  return Automix(328, element, param);
}
