// Scene memory: store, recall (recall safe, shadows, linked patches, scene
// rules), undo, clear, data set from outside and delivery from a buffer.

#include <cstring>

#include "model/MemUtil.h"
#include "model/ElementIds.h"
#include "model/MixerMemory.h"
#include "rules/link/LinkRules.h"
#include "stores/RecallSafe.h"
#include "stores/SceneMemory.h"

namespace {
// Parameter indexes count within one element, so equal values do not clash: kParamUndoNum is read
// from kBackupMemoryScene and kParamSoloStatus from kSetupSolo, both as 5.
constexpr uint32_t kParamEditFlag = 2;
constexpr uint32_t kParamUndoKind = 4;
constexpr uint32_t kParamUndoNum = 5;
constexpr uint32_t kParamPanModeChannel = 6;
constexpr uint32_t kParamKeySelectPanLink = 9;
constexpr uint32_t kParamSoloStatus = 5;
constexpr uint32_t kParamSoloFaderRelease = 9;
constexpr uint32_t kPrefInitialFaders = 15;
constexpr uint32_t kInputChannels = 40;
constexpr uint32_t kFaderGroupMasters = 8;
// Bits cleared from the mask before a linked patch is recalled: a mask of 0x27 reaches the patch
// library as 0x03.
constexpr DirtyMask kPatchMaskOff = 0x24;
constexpr DirtyMask kSoloMaskBit = 0x40;
constexpr DirtyMask kRecallShadowBit = 2;
// Has to be tested before 100 is added for a shadow: 0xFFFF + 100 wraps in 16 bits to 99, which
// looks like an ordinary file number.
constexpr uint16_t kNoFile = 0xFFFF;
constexpr uint8_t kLibInPatchKind = 7;
constexpr uint8_t kLibOutPatchKind = 8;
}  // namespace

// Recall and Undo put this around their delivery, 1 before and 0 after. Neither returns in
// between, and a new early return there would leave both flags of the root set.
void CSceneMemory::SetRecalling(uint8_t on) {
  if (!mRoot) return;
  mRoot->SetRecalling(on);
  mRoot->SetSceneRecalling(on);
}

void CSceneMemory::AutomixRecallNotify(uint16_t, uint16_t, uint16_t slot) {
  CElement* el = mTable[elem::kAutomixScene];
  if (el->SetIndParam(0, 0, slot, kDirtyAll) == kMemNoError) el->SetIndParamDirty(0, 0, 2);
}

// ---- store --------------------------------------------------------------------------------

MemStatus CSceneMemory::Store(uint16_t module, uint16_t channel, uint16_t slot, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (slot >= kNumSlots) return kMemOutOfRange;
  // The undo slot is never stored into, not even with writes forced.
  if (slot == 0 || IsReadOnly(slot)) return kMemReadOnly;
  // Decides three things: whether protection applies, whether there is an old scene to keep for
  // undo, and whether a rollback rewrites the file or empties it.
  const bool hadData = SlotHasData(slot);
  if (hadData && GetProtect(slot)) return kMemProtected;
  const uint16_t file = RawOfSlot(slot);
  if (file == kNoFile) return kMemOutOfRange;

  // Every refusal comes before anything changes: the slot, the undo slot
  // and the status parameters stay as they were.
  const uint32_t size = CollectParamsCompressToBuffer(module, channel, mCompBuf);
  if (size == 0) return kMemOutOfRange;
  // The initial data (stored only by the reset, with writes forced) carries
  // its own title, as a slot set to the defaults does.
  if (slot == kInitialDataSlot) SetTitleToCompressedBuffer(mCompBuf, size, kInitialDataTitle);
  MemStatus st = CheckMemoryAvailable(slot, size);
  if (st) return st;
  uint32_t oldSize = 0;
  if (hadData) {
    // The overwritten scene becomes the undo slot: keep its stored bytes
    // and its expanded form before the slot is written.
    st = ReadFile(file, &oldSize, mOldSlot, mWorkSize);
    if (st) return st;
    st = ExpandConvertSceneToBuffer(mOldSlot, oldSize, mConvBuf, mWorkSize, nullptr);
    if (st) return st;
  }
  // Rolls the file back after a failed write or a failed shadow copy: the old bytes return, or the
  // file is emptied if the slot held nothing.
  auto restore = [&] {
    if (hadData)
      WriteIfSpaceAvailable(file, oldSize, mOldSlot);
    else
      FillZero(file);
  };
  st = WriteIfSpaceAvailable(file, size, mCompBuf);
  if (st) {
    restore();
    return st;
  }
  // In auto mode a scene file has a shadow 100 numbers higher, so file 3 is copied to 103. Copying
  // after the write makes both hold the new scene.
  if (IsSceneAutoMode()) {
    st = CopyScene(file, uint16_t(file + 100));
    if (st) {
      restore();
      return st;
    }
  }

  SetLibNumberNow(channel, slot);
  // The undo slot is written only once the scene and its shadow are in place, so a store that was
  // rolled back leaves the previous undo scene alone.
  if (hadData) {
    WriteUndo(mConvBuf);
    if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask & 8, {nullptr, 0, 0, 0, 0});
  }
  SetLibUndoInfo(channel, kUndoStore, slot);
  SetLibNumberLast(channel, slot);
  // The mixer now matches what was just stored, so nothing counts as edited.
  WriteEditMark(0);
  CallStoreCallback(module, channel, slot, mask);
  ClearGlobalPasteUndo();
  return kMemNoError;
}

// ---- recall --------------------------------------------------------------------------------

MemStatus CSceneMemory::Recall(uint16_t module, uint16_t channel, uint16_t slot, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (slot >= kNumSlots) return kMemOutOfRange;
  // Slot 0 is handed over before the data check below, since Undo tests file 0 itself and reports
  // an empty one with a different status.
  if (slot == 0) return Undo(module, channel, 0, mask);
  if (!SlotHasData(slot)) return kMemInvalidCheckSum;

  SetLibNumberNow(channel, slot);
  // The state being left must be collected before delivery overwrites it. BackupToShadow writes
  // this same buffer, so it cannot run earlier than this.
  MemStatus st = CollectParamsToBuffer(module, channel, mPrevState, 1);
  if (st) return st;
  // Saves the edits of the scene being left, while LastSlot still names it; the last number moves
  // on only after a successful delivery. If the shadow cannot be written, the recall stops before
  // anything is delivered.
  if (mask & kRecallShadowBit) {
    st = BackupToShadow();
    if (st) return st;
  }
  SetRecalling(1);
  // The filter is swapped for this delivery only and put back below whether or not the delivery
  // succeeded.
  const DeliverFilter savedFilter = mFilter;
  mFilter = mem_SceneRecallSafe;
  uint8_t fromShadow = (mask & kRecallShadowBit) && RecallFromShadow(slot) ? 1 : 0;
  // A shadow that is missing is not delivered: the stored scene is.
  if (fromShadow && !FileSize(uint16_t(RawOfSlot(slot) + 100))) fromShadow = 0;
  // The raw number passed to DeliverParams stays that of the slot; this flag carries the choice of
  // the shadow. It also makes the delivery keep a copy of the bytes it read, which ResetEditMark
  // needs.
  mShadowFlag = fromShadow;
  const DirtyMask recallMask = mask & kRecallMaskKeep;
  const MemStatus result = DeliverParams(module, channel, RawOfSlot(slot), recallMask);

  if (slot == 1 && Preference(kPrefInitialFaders)) {
    CElement* fader = mTable[elem::kInputFader];
    for (uint32_t ch = 0; ch < kInputChannels; ++ch) {
      // The preference replaces the levels of the initial scene channel by channel, but a channel
      // that the recall safe rule refuses is skipped here too.
      if (!mem_SceneRecallSafe(mTable, elem::kInputFader, 0, ch, 0, mask)) continue;
      if (fader->SetIndParam(ch, 0, kInitialFaderLevel, kDirtyAll) == kMemNoError)
        fader->SetIndParamDirty(ch, 0, recallMask);
    }
  }
  mFilter = savedFilter;
  mShadowFlag = 0;
  SetRecalling(0);

  StoreToUndoAsRecall(channel, mask, 0);
  CallRecallCallback(module, channel, slot, mask);
  // A failed delivery wrote nothing: the patching and the edit mark stay.
  if (result == kMemNoError) {
    RecallLinkedPatchLibrary(slot, mask);
    SetLibNumberLast(channel, slot);
    // The shadow flag is already 0, so the choice made above is passed as an argument and
    // ResetEditMark reads the stored scene, not the shadow.
    ResetEditMark(slot, mask, fromShadow);
  }
  StartSceneFade(mask);
  return result;
}

MemStatus CSceneMemory::DeliverParams(uint16_t, uint16_t channel, uint16_t raw, DirtyMask mask) {
  return DeliverParamsWithEnable(channel, raw, mask, 1);
}

MemStatus CSceneMemory::DeliverParamsWithEnable(uint16_t channel, uint16_t raw, DirtyMask mask,
                                                uint8_t enable) {
  if (raw > kNumSlots) return kMemOutOfRange;
  // With enable 0 no file is read and the raw number no longer matters; the core gets the work
  // buffer as it stands.
  if (!enable) return DeliverParamsWithEnableCore(channel, mask, 0, mWork);
  const uint16_t file = GetFileIDFromRawLib(raw);
  if (file == kNoFile) return kMemOutOfRange;
  // An empty file would leave the work buffer as it was: nothing to deliver.
  if (!FileSize(file)) return kMemInvalidCheckSum;
  uint8_t converted = 0;
  MemStatus st = ReadFileWithExpand(file, mWork, &converted);
  if (st) return st;
  if (mShadowFlag) {
    // The edit mark compares with exactly what was delivered.
    std::memcpy(mEditCopy, mFileBuf, mFileBufSize);
    mEditCopySize = mFileBufSize;
  }
  // Raised only around the core delivery and lowered after it in every case, so a failed delivery
  // does not leave the next one marked as converted.
  if (converted) SetConvertedFlag(1);
  st = DeliverParamsWithEnableCore(channel, mask, 1, mWork);
  SetConvertedFlag(0);
  return st;
}

MemStatus CSceneMemory::DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask,
                                                    uint8_t enable, const uint8_t* blob) {
  CElement* surround = mTable[elem::kSceneSurroundMode];
  // Read before the base class delivers, because afterwards the old mode is gone and the change
  // test further down would have nothing to compare with.
  const int32_t surroundBefore = surround->GetIndParam(0, 0);
  MemStatus st = CCollectionBase::DeliverParamsWithEnableCore(channel, mask, enable, blob);
  // The rules below act on the live mixer, so they are skipped after a failure, with enable 0, or
  // while the scene is redirected.
  if (st || !enable || mRoot->IsSceneRedirected()) return st;

  // Only the current patch numbers are set here. The patches themselves are recalled later, by
  // RecallLinkedPatchLibrary or by the loop in Undo.
  uint16_t in = 0, out = 0;
  GetInPatchFromBuffer(blob, &in);
  GetOutPatchFromBuffer(blob, &out);
  SetCurrentInPatch(in);
  SetCurrentOutPatch(out);

  // Stays on while the rules below change parameters and goes off at the end. A return added in
  // between would leave it on.
  mRoot->SetEditFlagMask(1);
  // Each of the six pan links that is 1 brings its AUX pan in line with the channel pan: link 2
  // pairs parameter 0 of kInputChannelPan with parameter 2 of kInputAUXPan.
  for (uint32_t k = 0; k < 6; ++k)
    if (Param(elem::kScenePanLink, k) == 1)
      mTable[elem::kInputAUXPan]->CopyIndParamBlock(elem::kInputChannelPan, 0, elem::kInputAUXPan,
                                                    k);
  mem_ResetAllFaderGroupInput(mTable, mask);
  mem_ResetAllFaderGroupOutput(mTable, mask);
  mem_ResetAllMuteGroupInput(mTable, mask);
  mem_ResetAllMuteGroupOutput(mTable, mask);
  const int32_t surroundNow = surround->GetIndParam(0, 0);
  // The group procedure runs only on a real change: from 0 to 2 it is called with 2, from 2 to 2
  // it is not called.
  if (surroundNow != surroundBefore) surround->ExecGroupProc(0, 0, surroundNow, mask);
  // Keeps a rule between two delivered values: while the pan mode is not 0, the key select pan
  // link may not stay at 1 and is reset to 0.
  if (Param(elem::kScenePanMode, kParamPanModeChannel) != 0 &&
      Param(elem::kBackupKeySelect, kParamKeySelectPanLink) == 1)
    mTable[elem::kBackupKeySelect]->SetIndParamAndDirty(0, kParamKeySelectPanLink, 0, mask);
  // With fader release on and the solo status at 0, solo is switched off for every input and group
  // master whose fader is above or otherwise not at 0. Param takes the parameter first and then
  // the channel, while SetIndParamAndDirty takes the channel first.
  if (Param(elem::kSetupSolo, kParamSoloFaderRelease) == 1 &&
      Param(elem::kSetupSolo, kParamSoloStatus) == 0) {
    const DirtyMask soloMask = mask | kSoloMaskBit;
    for (uint32_t ch = 0; ch < kInputChannels; ++ch)
      if (Param(elem::kInputFader, 0, ch) != 0)
        mTable[elem::kSetupSoloChOn]->SetIndParamAndDirty(ch, 0, 0, soloMask);
    for (uint32_t g = 0; g < kFaderGroupMasters; ++g)
      if (Param(elem::kInFaderGrpMaster, 0, g) != 0)
        mTable[elem::kSetupGroupSoloChOn]->SetIndParamAndDirty(g, 0, 0, soloMask);
  }
  mRoot->SetEditFlagMask(0);
  return kMemNoError;
}

// ---- undo -------------------------------------------------------------------------------------

bool CSceneMemory::InEditMarkRanges(uint32_t position) const {
  // Each row covers the positions from one parameter up to, but not including, the start of
  // another element. If the first row resolves to 100 and 140, position 100 is inside and 140 is
  // outside.
  static const uint16_t kRanges[][3] = {
      // element, first parameter, element whose start ends the range
      {20, 24, 21}, {21, 16, 22}, {37, 24, 38}, {50, 16, 51}, {63, 16, 74}, {85, 16, 87}};
  for (const auto& r : kRanges) {
    uint32_t start = 0, end = 0, size = 0, bit = 0;
    // A nonzero status means the offset could not be found; that row is then ignored and the
    // others still count.
    if (mTable[r[0]]->GetIndSceneParamAddessOffset(0, r[1], &start, &size, &bit)) continue;
    if (mTable[r[2]]->GetIndSceneParamAddessOffset(0, 0, &end, &size, &bit)) continue;
    if (position >= start && position < end) return true;
  }
  return false;
}

MemStatus CSceneMemory::Undo(uint16_t module, uint16_t channel, uint16_t, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (!FileSize(0)) return kMemNotAvailable;
  SetLibNumberNow(channel, 0);
  // The present state is collected first because it becomes the new undo scene after delivery, so
  // a second undo brings it back.
  MemStatus st = CollectParamsToBuffer(module, channel, mPrevState, 1);
  if (st) return st;

  // The patch numbers and the undo kind and number have to be read now: further down the undo slot
  // is overwritten with the present state and the undo information is replaced.
  uint16_t inNumber = 0, outNumber = 0;
  GetInPatch(0, &inNumber);
  GetOutPatch(0, &outNumber);
  const int32_t undoKind = Param(elem::kBackupMemoryScene, kParamUndoKind);
  const int32_t undoNum = Param(elem::kBackupMemoryScene, kParamUndoNum);

  SetRecalling(1);
  const DeliverFilter savedFilter = mFilter;
  // Recall safe does not apply to an undo, and the shadow flag is lowered so that file 0 itself is
  // read. Both are put back before the status is checked.
  mFilter = nullptr;
  const uint8_t shadow = mShadowFlag;
  mShadowFlag = 0;
  st = DeliverParams(module, channel, 0, mask & kRecallMaskKeep);
  mShadowFlag = shadow;
  mFilter = savedFilter;
  SetRecalling(0);
  // After a failed delivery the undo slot and its information are still the old ones, so the undo
  // can be tried again.
  if (st) return st;

  SetLibUndoInfo(channel, kUndoRecallUndo, 0);
  st = WriteUndo(mPrevState);
  if (st) return st;
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask & 8, {nullptr, 0, 0, 0, 0});
  CallRecallCallback(module, channel, 0, mask);

  const DirtyMask patchMask = mask & ~kPatchMaskOff;
  CLibraryBase** libraries = mRoot->GetLibraryTable();
  struct Side {
    uint16_t number;
    uint32_t element;
    uint8_t kind;
    bool in;
  } sides[2] = {{inNumber, elem::kBackupMemoryInPatch, kLibInPatchKind, true},
                {outNumber, elem::kBackupMemoryOutPatch, kLibOutPatchKind, false}};
  // Each side takes one of three ways. Number 0 means no linked patch, so only the current number
  // is cleared. If that library's last action was a recall, its own undo slot is recalled and the
  // number set afterwards, because slot 0 was recalled rather than, say, patch 5. Otherwise the
  // numbered patch is recalled.
  for (const Side& s : sides) {
    CLibraryBase* lib = libraries[s.kind];
    auto setCurrent = [&](uint16_t n) { s.in ? SetCurrentInPatch(n) : SetCurrentOutPatch(n); };
    if (s.number == 0) {
      setCurrent(0);
    } else if (Param(s.element, kParamUndoKind) == kUndoRecall) {
      if (lib) lib->Recall(0, 0, 0, patchMask);
      setCurrent(s.number);
    } else if (lib) {
      lib->Recall(0, 0, s.number, patchMask);
    }
  }
  SetLibNumberLast(channel, 0);

  // Stays 0 unless the undo information read above names a recalled scene that still has data and
  // expands; only then is there a scene to compare with.
  int32_t mark = 0;
  if (undoKind == kUndoRecall && undoNum > 0 && undoNum < kNumSlots &&
      SlotHasData(uint16_t(undoNum)) &&
      ReadFileWithExpand(RawOfSlot(uint16_t(undoNum)), mConvBuf) == kMemNoError) {
    // The delivered undo scene is in the work buffer.
    const uint32_t words = mDataSize / 2 - 1;
    // Compares in steps of two bytes, leaving out the last two: a data size of 100 gives 49 words,
    // bytes 0 to 97. Word 10 starts at byte 20 and is looked up as position 22.
    for (uint32_t w = 0; w < words; ++w) {
      if (std::memcmp(mConvBuf + 2 * w, mWork + 2 * w, 2) == 0) continue;
      mark = InEditMarkRanges(2 * w + 2) ? 0 : 1;
      break;
    }
  }
  WriteEditMark(mark);
  return kMemNoError;
}

// ---- clear -----------------------------------------------------------------------------------

MemStatus CSceneMemory::Clear(uint16_t slot, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (!SlotHasData(slot)) return kMemInvalidCheckSum;
  if (IsReadOnly(slot)) return kMemReadOnly;
  if (GetProtect(slot)) return kMemProtected;
  const uint16_t raw = RawOfSlot(slot);
  SetLibNumberNow(0, slot);
  // The cleared scene becomes the undo slot, written before the slot is
  // emptied; a scene that does not expand leaves the undo slot alone.
  if (ReadFileWithExpand(raw, mPrevState) == kMemNoError) {
    MemStatus st = WriteUndo(mPrevState);
    // The slot is still untouched, so a scene that could not be saved for undo is not cleared.
    if (st) return st;
    SetLibUndoInfo(0, kUndoClear, slot);
  }
  MemStatus st = FillZero(raw);
  if (st == kMemNoError && IsSceneAutoMode()) {
    // The same raw number is used twice; the flag turns the second call to the shadow. It must
    // return to 0 before other code reads files by slot.
    mShadowFlag = 1;
    FillZero(raw);
    mShadowFlag = 0;
  }
  if (st) return st;
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbClear, mask, {nullptr, 0, slot, 0, 0});
  ClearGlobalPasteUndo();
  return kMemNoError;
}

// ---- shadows ---------------------------------------------------------------------------------

MemStatus CSceneMemory::BackupToShadow() {
  // Having nothing to save counts as success, so Recall carries on; only a failed write gives an
  // error. The caller must have filled mPrevState with the current state.
  if (!IsSceneAutoMode() || IsAutomixRec()) return kMemNoError;
  const uint16_t last = LastSlot();
  // The undo slot 0, the initial data in slot 1 and presets get no shadow backup, nor does a scene
  // without edits.
  if (last <= 1 || last >= kNumSlots || IsPreset(last) || !IsSceneDirty()) return kMemNoError;
  const uint16_t raw = RawOfSlot(last);
  if (raw == kNoFile || raw == 0 || !FileSize(raw)) return kMemNoError;
  return WriteFileWithCompress(uint16_t(raw + 100), mPrevState);
}

bool CSceneMemory::RecallFromShadow(uint16_t slot) const {
  if (!IsSceneAutoMode() || IsAutomixRec()) return false;
  // Recalling the current scene again while it has edits gives the stored version, which drops the
  // edits. With scene 5 current and edited, recalling 5 reads the stored scene, but recalling 6
  // reads the shadow of 6.
  if (slot != LastSlot()) return true;
  return !IsSceneDirty();
}

MemStatus CSceneMemory::CopySceneShadow(uint16_t direction) {
  // Direction 0 copies scenes to shadows, any other value copies shadows back over scenes. File 0,
  // the undo scene, is left out. The first failure ends the loop, and files copied by then stay
  // copied.
  for (uint16_t f = 1; f < kNumSlots; ++f) {
    const MemStatus st =
        direction == 0 ? CopyScene(f, uint16_t(f + 100)) : CopyScene(uint16_t(f + 100), f);
    if (st) return st;
  }
  return kMemNoError;
}

MemStatus CSceneMemory::FreeShadow() {
  for (uint16_t slot = 1; slot < kNumSlots; ++slot) {
    const uint16_t raw = RawOfSlot(slot);
    if (raw == kNoFile || raw == 0 || !FileSize(raw)) continue;
    const uint16_t shadow = uint16_t(raw + 100);
    if (!FileSize(shadow)) continue;
    MemStatus st = mFiles.Open(shadow, CMemFile::kWrite);
    if (st) return st;
    // Cutting the shadow to length 0 is enough to retire it: Recall sees a size of 0 and delivers
    // the stored scene instead.
    mFiles.SetEOF(shadow, 0);
    mFiles.Close(shadow);
  }
  return kMemNoError;
}

MemStatus CSceneMemory::ResetEditMark(uint16_t slot, DirtyMask, uint8_t fromShadow) {
  // When the stored scene itself was delivered, the mixer has no edits against it. Only a shadow
  // can differ from its stored scene and needs the comparison.
  if (!fromShadow) {
    WriteEditMark(0);
    return kMemNoError;
  }
  const uint16_t raw = RawOfSlot(slot);
  if (raw == kNoFile || !FileSize(raw)) return kMemNoError;
  uint32_t size = 0;
  MemStatus st = ReadFile(raw, &size, mConvBuf, mWorkSize);
  if (st) return st;
  // Both sides are compared as stored bytes, not expanded. A difference in size settles it at
  // once, and equal sizes keep the comparisons below inside both buffers.
  bool differ = size != mEditCopySize;
  if (!differ) {
    uint8_t attribute = 0;
    // Bit 0 of the stored scene's attribute byte selects a looser comparison; a scene shorter than
    // 20 bytes counts as having it clear.
    if (size >= 20) attribute = mConvBuf[kBlobAttributeOffset] & 1;
    if (attribute) {
      // Ignores the attribute byte and the last three bytes: with a size of 26, i runs from 0 to
      // 22.
      for (uint32_t i = 0; i + 3 < size && !differ; ++i)
        differ = i != kBlobAttributeOffset && mConvBuf[i] != mEditCopy[i];
    } else {
      differ = std::memcmp(mConvBuf, mEditCopy, size) != 0;
    }
  }
  WriteEditMark(differ ? 1 : 0);
  return kMemNoError;
}

// ---- linked patches, fade and touch safe
// ---------------------------------------------------------

void CSceneMemory::RecallPatchSide(PatchSide side, uint16_t number, DirtyMask mask) {
  // Number 0 stands for no linked patch: the patching stays as it is and only the current number
  // is cleared.
  if (number == 0) {
    side == kInSide ? SetCurrentInPatch(0) : SetCurrentOutPatch(0);
    return;
  }
  CLibraryBase* lib =
      mRoot->GetLibraryTable()[side == kInSide ? kLibInPatchKind : kLibOutPatchKind];
  if (lib) lib->Recall(0, 0, number, mask & ~kPatchMaskOff);
}

MemStatus CSceneMemory::RecallLinkedPatchLibrary(uint16_t slot, DirtyMask mask) {
  // Both numbers start at 0, which RecallPatchSide takes as no linked patch.
  uint16_t in = 0, out = 0;
  GetInPatch(slot, &in);
  GetOutPatch(slot, &out);
  RecallPatchSide(kInSide, in, mask);
  RecallPatchSide(kOutSide, out, mask);
  return kMemNoError;
}

MemStatus CSceneMemory::RecallLinkedPatchLibrary(const uint8_t* stored, DirtyMask mask) {
  // The same work for a scene that arrived in a buffer and has no slot to ask.
  uint16_t in = 0, out = 0;
  GetInPatchFromBuffer(stored, &in);
  GetOutPatchFromBuffer(stored, &out);
  RecallPatchSide(kInSide, in, mask);
  RecallPatchSide(kOutSide, out, mask);
  return kMemNoError;
}

MemStatus CSceneMemory::StartSceneFade(DirtyMask mask) {
  // Unused places hold null and are skipped, so passing null to SetFadeTimeCallbackProc removes a
  // callback.
  for (SceneFadeCallbackProc callback : mFadeCallbacks)
    if (callback) callback(mask);
  return kMemNoError;
}

MemStatus CSceneMemory::SetFadeTimeCallbackProc(uint32_t index, SceneFadeCallbackProc callback) {
  if (index > 3) return kMemOutOfRange;
  mFadeCallbacks[index] = callback;
  return kMemNoError;
}

void CSceneMemory::PrepareTouchSafe() {
  uint32_t records[17][3];
  GetFrontLayerFaders(records);
  mTouchSafe = TouchSafe{};
}

MemStatus CSceneMemory::GetFrontLayerFaders(uint32_t records[17][3]) {
  std::memset(records, 0, sizeof(uint32_t) * 17 * 3);
  int32_t a = 0, b = 0, c = 0;
  return mem_GetTouchParam(0, &a, &b, &c);
}

void CSceneMemory::WrapupTouchSafe() { mTouchSafe = TouchSafe{}; }

// ---- data set from outside ---------------------------------------------------------------------

MemStatus CSceneMemory::SetSceneDataCore(uint16_t index, const uint8_t* stored, uint32_t size,
                                         DirtyMask mask, uint8_t force) {
  if (!mReady) return kMemNotAvailable;
  if (index >= kNumFiles || !stored) return kMemOutOfRange;
  // Length before content.
  if (size < 26 || size > 2 * mDataSize || size > mWorkSize) return kMemWrongDataSize;
  const uint16_t version = mem_GetBE16(stored + kBlobVersionOffset);
  if (version > mHighestVersion || !LayoutOf(version)) return kMemWrongVersion;
  const uint16_t file = FileOfIndex(index);
  if (file == kNoFile) return kMemOutOfRange;
  MemStatus st = CheckMemoryAvailable(index, size);
  if (st) return st;
  // Force lifts only the protection. Size, version, checksum and the trial expansion are still
  // checked.
  if (!force && HasValidData(index) && GetProtect(index)) return kMemProtected;
  if (!mem_BlobCheckSumValid(stored, size)) return kMemInvalidCheckSum;
  // A damaged stream is refused before any file changes.
  st = ExpandConvertSceneToBuffer(stored, size, mConvBuf, mWorkSize, nullptr);
  if (st) return st;

  bool changed = false;
  // The undo slot goes through WriteUndo in expanded form, while any other file receives the given
  // bytes as they are.
  if (index == 0) {
    st = WriteUndo(mConvBuf);
    if (st) return st;
  } else {
    // Must run before the write, which replaces the old bytes. Only the last recalled scene
    // matters, since only there can new data make the mixer differ from its scene.
    if (index < kNumSlots && HasValidData(index) && index == LastSlot()) {
      uint32_t oldSize = 0;
      // Equal sizes are compared without the last two bytes: 24 of 26.
      if (ReadFile(file, &oldSize, mOldSlot, mWorkSize) == kMemNoError)
        changed = oldSize != size || std::memcmp(mOldSlot, stored, size - 2) != 0;
    }
    // The data may already be in mFileBuf, and memcpy must not be given overlapping ranges.
    if (stored != mFileBuf) std::memcpy(mFileBuf, stored, size);
    st = WriteIfSpaceAvailable(file, size, mFileBuf);
    if (st) return st;
    if (index < kNumSlots && IsSceneAutoMode()) CopyScene(file, uint16_t(file + 100));
  }
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbDataSet, mask, {nullptr, 0, index, 0, 0});
  // A shadow set from outside leaves the status parameters alone, also for
  // the last recalled slot: writing 1 into the last-recalled number there
  // would name the initial data as the current scene.
  if (changed) {
    CElement* el = mTable[elem::kBackupMemoryScene];
    if (el->SetIndParam(0, kParamEditFlag, 1, kDirtyAll) == kMemNoError)
      el->SetIndParamDirty(0, kParamEditFlag, kDirtyBookkeeping);
  }
  return kMemNoError;
}

// ---- delivery from a buffer and into a buffer
// -------------------------------------------------------

MemStatus CSceneMemory::DeliverParamsExpandFromBuffer(uint16_t module, uint16_t channel, uint16_t,
                                                      DirtyMask mask, const uint8_t* stored,
                                                      uint32_t size, uint8_t asRecall) {
  if (!mReady) return kMemNotAvailable;
  if (!stored || size > mWorkSize) return kMemWrongDataSize;
  // The stored form is kept here through the delivery, because the post step reads the linked
  // patch numbers from it.
  if (stored != mFileBuf) std::memcpy(mFileBuf, stored, size);
  uint8_t converted = 0;
  MemStatus st = ExpandConvertSceneToBuffer(mFileBuf, size, mWork, mWorkSize, &converted);
  if (st) return st;
  // Comes after the expansion on purpose: once the pre step succeeds the recall filter is
  // installed, and only the post step takes it out. No return may be added between the two.
  if (asRecall) {
    st = RecallFromBufferPreProc(module, channel, mWork, mask);
    if (st) return st;
  }
  if (converted) SetConvertedFlag(1);
  st = DeliverParamsFromBuffer(module, channel, mask, mWork);
  SetConvertedFlag(0);
  if (asRecall) RecallFromBufferPostProc(st, module, channel, mFileBuf, mask);
  CallEffectRecallCallback(module, channel, 0, mask);
  return st;
}

MemStatus CSceneMemory::RecallFromBufferPreProc(uint16_t module, uint16_t channel, const uint8_t*,
                                                DirtyMask) {
  // If the state cannot be collected, the filter is not yet set, so the caller can return without
  // the post step.
  MemStatus st = CollectParamsToBuffer(module, channel, mPrevState, 1);
  if (st) return st;
  mFilter = mem_SceneRecallSafe;
  return kMemNoError;
}

void CSceneMemory::RecallFromBufferPostProc(MemStatus result, uint16_t, uint16_t channel,
                                            const uint8_t* stored, DirtyMask mask) {
  // Removed before the result is looked at, so a failed delivery does not leave recall safe
  // active.
  mFilter = nullptr;
  if (result) return;
  StoreToUndoAsRecall(channel, mask, 0);
  RecallLinkedPatchLibrary(stored, mask);
  StartSceneFade(mask);
}

MemStatus CSceneMemory::RecallToBuffer(uint16_t module, uint16_t channel, uint16_t slot,
                                       uint8_t* image) {
  if (!image || !mReady) return kMemNotAvailable;
  if (slot == 0 || slot >= kNumSlots) return kMemOutOfRange;
  if (!SlotHasData(slot)) return kMemInvalidCheckSum;
  MemStatus st = ReadFileWithExpand(GetFileIDFromRawLib(RawOfSlot(slot)), mWork);
  if (st) return st;
  const DeliverFilter savedFilter = mFilter;
  // The image is to hold the whole scene, so recall safe is not applied, here or to the initial
  // faders below.
  mFilter = nullptr;
  mRoot->SetSceneImageInUse(image);
  st = DeliverParamsFromBuffer(module, channel, 0, mWork);
  if (st == kMemNoError && slot == 1 && Preference(kPrefInitialFaders)) {
    CElement* fader = mTable[elem::kInputFader];
    for (uint32_t ch = 0; ch < kInputChannels; ++ch)
      fader->SetIndParamCoreComp(ch, 0, kInitialFaderLevel, 0);
  }
  // Reached on failure too: the root must point at its own scene data again, or later parameter
  // writes would land in the caller's image.
  mRoot->SetSceneImageInUse(mRoot->GetSceneBase());
  mFilter = savedFilter;
  return st;
}
