/*
 * Runs one paste over a range of scene slots. ExecCopyPaste validates the settings and the range,
 * fills the copy buffer from the edit buffer, backs up the destinations and then pastes into the
 * slots that hold data and are unprotected. The backups live in a fixed array whose records own
 * their temporary memory. Undo writes them back and frees them, so it works once per paste.
 */
#include "stores/GlobalPaste.h"
#include "model/ElementIds.h"

#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "stores/RecallSafe.h"
#include "stores/SceneMemory.h"

namespace {
constexpr uint32_t kParamDstMin = 2;
constexpr uint32_t kParamDstMax = 3;
}  // namespace

CSceneGlobalCopy::CSceneGlobalCopy(CMixerMemory* root)
    : CGlobalCopy(root, mem_GlobalPasteFilterImpl) {}

CSceneGlobalCopy::~CSceneGlobalCopy() { ClearUndo(); }

CSceneMemory* CSceneGlobalCopy::Scenes() const { return dynamic_cast<CSceneMemory*>(Library()); }

MemStatus CSceneGlobalCopy::Copy() {
  if (!mBuffer) return kMemNotAvailable;
  return CopyFromEditBuffer(0, 0);
}

int CSceneGlobalCopy::IsEmpty(uint16_t* module) const {
  *module = 0;
  return mHasData ? 0 : 1;
}

bool CSceneGlobalCopy::GetRange(uint16_t* first, uint16_t* last) const {
  // Checked as 32-bit values before narrowing counts, so 65538 is refused rather than taken as
  // slot 2. Slots 2 to 11 pass (difference 9); 2 to 12 do not.
  const int32_t lo = mTable[elem::kGlobalPasteEnable]->GetIndParam(0, kParamDstMin);
  const int32_t hi = mTable[elem::kGlobalPasteEnable]->GetIndParam(0, kParamDstMax);
  *first = uint16_t(lo);
  *last = uint16_t(hi);
  // Console writes are not limited by the range rule: the range must stay
  // within the writable scenes and the 20 backups.
  return lo >= kFirstSlot && hi <= kLastSlot && lo <= hi && hi - lo < kMaxSlots;
}

MemStatus CSceneGlobalCopy::CheckDstSceneStatus(uint16_t slot) {
  CSceneMemory* scenes = Scenes();
  if (!scenes || !scenes->HasValidData(slot)) return kMemNoData;
  if (scenes->GetProtect(slot)) return kMemProtected;
  return kMemNoError;
}

// One writable slot in the range is enough; ExecCopyPaste skips the others one by one.
MemStatus CSceneGlobalCopy::CheckDstSceneStatus() {
  uint16_t first, last;
  if (!GetRange(&first, &last)) return kMemNotAvailable;
  for (uint16_t s = first; s <= last; ++s)
    if (CheckDstSceneStatus(s) == kMemNoError) return kMemNoError;
  return kMemNotAvailable;
}

// Callers run CheckDstSceneStatus(slot) first, which also rules out a null Scenes().
MemStatus CSceneGlobalCopy::PasteInto(uint16_t slot) {
  CSceneMemory* scenes = Scenes();
  scenes->SetConvertedFlag(1);
  const MemStatus st = PasteToScene(slot, 0, 0);
  scenes->SetConvertedFlag(0);
  return st;
}

MemStatus CSceneGlobalCopy::ExecCopyPaste() {
  CSceneMemory* scenes = Scenes();
  if (!scenes || !mem_CheckPasteSettingValidity(mTable)) return kMemNotAvailable;
  uint16_t first, last;
  if (!GetRange(&first, &last)) return kMemNotAvailable;
  if (CheckDstSceneStatus() != kMemNoError) return kMemNotAvailable;
  MemStatus st = Copy();
  if (st) return st;
  // Must come before the first paste, or the backups would hold pasted data.
  BackupToUndo();
  for (uint16_t s = first; s <= last && mHasData; ++s)
    if (CheckDstSceneStatus(s) == kMemNoError) PasteInto(s);
  return kMemNoError;
}

MemStatus CSceneGlobalCopy::Paste(uint16_t slot) {
  if (!mBuffer || !mHasData) return kMemNotAvailable;
  const MemStatus st = CheckDstSceneStatus(slot);
  if (st) return st;
  return PasteInto(slot);
}

void CSceneGlobalCopy::Release(Backup& b) {
  if (b.data) mem_FreeTemp(b.data);
  // Size 0 marks the record as empty, so releasing it again does nothing.
  b = Backup{};
}

void CSceneGlobalCopy::ClearUndo() {
  for (Backup& b : mBackups) Release(b);
}

MemStatus CSceneGlobalCopy::ClearShodowUndo() {
  for (Backup& b : mBackups)
    if (b.index > 100) Release(b);
  return kMemNoError;
}

bool CSceneGlobalCopy::HasValidUndo() const {
  for (const Backup& b : mBackups)
    if (b.size) return true;
  return false;
}

MemStatus CSceneGlobalCopy::BackupToUndoCore(uint16_t index, uint32_t record) {
  if (record >= kNumBackups) return kMemOutOfRange;
  CSceneMemory* scenes = Scenes();
  // A skipped slot leaves its record empty, and Undo passes over it.
  if (!scenes->HasValidData(index) || scenes->GetProtect(index)) return kMemNoError;
  uint32_t size = 0;
  MemStatus st = scenes->GetDataInfo(index, nullptr, &size);
  if (st) return st;
  if (size == 0) return kMemNoError;
  uint8_t* data = static_cast<uint8_t*>(mem_MallocTemp(size));
  if (!data) return kMemBufferTooSmall;
  // The record owns the block before the read, so ClearUndo in BackupToUndo frees it if GetData
  // fails.
  mBackups[record] = Backup{index, data, size};
  return scenes->GetData(index, data, size);
}

MemStatus CSceneGlobalCopy::BackupToUndo() {
  ClearUndo();
  uint16_t first, last;
  if (!GetRange(&first, &last)) return kMemNotAvailable;
  uint32_t record = 0;
  // The record number carries on from the first run to the second: for slots 5 to 7, records 0 to
  // 2 hold the scenes and 3 to 5 hold shadows 105 to 107.
  auto run = [&](uint16_t offset) {
    for (uint16_t s = first; s <= last; ++s, ++record) {
      const MemStatus st = BackupToUndoCore(uint16_t(s + offset), record);
      if (st) {
        ClearUndo();
        return st;
      }
    }
    return MemStatus(kMemNoError);
  };
  MemStatus st = run(0);
  if (st) return st;
  if (Scenes()->IsSceneAutoMode()) st = run(100);
  return st;
}

MemStatus CSceneGlobalCopy::Undo() {
  if (!HasValidUndo()) return kMemNotAvailable;
  CSceneMemory* scenes = Scenes();
  const bool autoMode = scenes->IsSceneAutoMode();
  for (Backup& b : mBackups) {
    if (!b.size) continue;
    // Shadows are written back only if auto mode is on now, whatever it was at backup time.
    if (b.index <= 100 || autoMode) scenes->SetSceneDataCore(b.index, b.data, b.size, kDirtyAll, 0);
  }
  ClearUndo();
  return kMemNoError;
}
