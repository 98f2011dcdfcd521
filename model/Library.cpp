/*
 * Holds a numbered set of stored settings as checksummed blobs and moves them to and from the live
 * mixer parameters. Entry 0 is the undo slot; presets sit in a separate store, and EntryPointer
 * hides where an entry lies. A store collects into the work buffer and then replaces the entry,
 * while a recall saves the present state, delivers the entry and puts the saved state in entry 0.
 * A status element records the entry in use and the last one completed, and callbacks report
 * changes. Configure comes before AllocateMemory, and most operations refuse until the library is
 * ready.
 */
#include "model/Library.h"

#include <algorithm>
#include <cstring>

#include "model/MemUtil.h"
#include "model/MixerMemory.h"

// Both titles are 16 characters plus the terminator, because GetTitle copies 17 bytes of them.
const char kLibNoDataTitle[17] = "[   No Data!   ]";
const char kLibUndoTitle[17] = "   Undo Data    ";

namespace {
constexpr uint32_t kAreaLibrary = 0x70000000u;
// These bits are removed from the caller's mask: 0x3FF becomes 0x119.
constexpr DirtyMask kRecallMaskOff = 0x2E6;  // never mark recalled values for sending
constexpr DirtyMask kTitleMaskOff = 0x64;    // bits 2, 5 and 6

// Turns a callback key into its index in mCallbacks, or -1 for a key not listed. The keys are not
// all consecutive bits: 512 is slot 8, and 256 has none.
int CallbackSlot(uint32_t key) {
  static const uint32_t kKeys[CLibraryBase::kNumCallbackKeys] = {1,  2,   4,   8,    16,       32,
                                                                 64, 128, 512, 1024, 0x2000000};
  for (uint32_t i = 0; i < CLibraryBase::kNumCallbackKeys; ++i)
    if (kKeys[i] == key) return int(i);
  return -1;
}
}  // namespace

CLibraryBase::CLibraryBase(CMixerMemory* root) : CCollectionBase(root) {}

CLibraryBase::~CLibraryBase() = default;

// Sets the size and numbering of the library. AllocateMemory computes its block count from these
// values, so they must be set first.
void CLibraryBase::Configure(uint32_t entries, uint32_t presets, uint32_t extra,
                             uint16_t numberOffset, uint16_t mainElement, uint32_t statusElement,
                             uint32_t titleElement) {
  mNumEntries = entries;
  mNumPresets = presets;
  mExtraBlocks = extra;
  mReadOnlyFirst = 0;
  // The read-only range includes both ends and starts at the undo slot: with 40 presets entries 0
  // to 40 are read-only and 41 is the first free to store.
  mReadOnlyLast = uint16_t(presets);
  mNumberOffset = numberOffset;
  mMainElement = mainElement;
  mStatusElement = statusElement;
  mTitleElement = titleElement;
}

MemStatus CLibraryBase::Initialize() {
  // The base is the generic library that no window edits: no entries, never ready.
  return kMemNoError;
}

MemStatus CLibraryBase::AllocateMemory() {
  if (!mRoot) return kMemNotAvailable;
  // Presets need no block here, and std::min keeps the unsigned subtraction from wrapping when
  // there are more presets than blocks: 129 entries with 40 presets and no extras need 89.
  const uint32_t blocks =
      mNumEntries + mExtraBlocks - std::min(mNumPresets, mNumEntries + mExtraBlocks);
  // Rounds bytes up to 4-byte words: 89 blocks of 150 bytes are 13350 bytes, or 3338 words.
  const uint32_t words = (blocks * mDataSize + 3) / 4;
  mEntries = words ? static_cast<uint8_t*>(mRoot->AllocateMemory(words, 2, kAreaLibrary)) : nullptr;
  const uint32_t bufWords = (mDataSize + 3) / 4;
  mPrevState = static_cast<uint8_t*>(
      mRoot->AllocateMemory(bufWords ? bufWords : 1, 2, CMixerMemory::kAreaWork));
  const uint32_t workWords = (mWorkSize + 3) / 4;
  mWork = static_cast<uint8_t*>(
      mRoot->AllocateMemory(workWords ? workWords : 1, 2, CMixerMemory::kAreaWork));
  // A null mEntries is an error only if words were requested; a library made of presets alone has
  // none.
  if (!mPrevState || !mWork || (words && !mEntries)) return kMemNotAvailable;
  if (mEntries) std::memset(mEntries, 0, size_t(words) * 4);
  BuildPresets();
  return kMemNoError;
}

// ---- presets ---------------------------------------------------------------

void CLibraryBase::BuildPresets() {
  // mPresets points into the vector, so the vector must not be resized later without setting the
  // pointer again.
  mPresetStore.assign(size_t(mNumPresets) * mDataSize, 0);
  mPresets = mPresetStore.data();
}

uint8_t* CLibraryBase::PresetBlob(uint32_t index) {
  return mPresetStore.data() + size_t(index) * mDataSize;
}

// Starts a preset from the defaults and then adds title and version. That order matters, since
// SetDefaultCore clears the whole blob. No checksum is written here; values set with PresetValue
// come next and SealPreset last.
void CLibraryBase::InitPreset(uint32_t index, const char* title) {
  uint8_t* blob = PresetBlob(index);
  std::memset(blob, 0, mDataSize);
  SetDefaultCore(0, blob);
  std::memcpy(blob, title, kBlobTitleSize);
  mem_PutBE16(blob + kBlobVersionOffset, mVersion);
}

// The checksum covers the finished blob, so a value changed after this call would make the preset
// count as empty.
void CLibraryBase::SealPreset(uint32_t index) { mem_BlobSetCheckSum(PresetBlob(index), mDataSize); }

void CLibraryBase::PresetValue(uint32_t index, uint32_t element, uint32_t param, int32_t value) {
  InsertIndParamToBuf(element, param, 0, value, PresetBlob(index), mDataSize);
}

// ---- entries ---------------------------------------------------------------

uint8_t* CLibraryBase::EntryPointer(uint16_t entry) const {
  // Null means an entry out of range, a blob size of 0 or storage not yet set up. Presets come
  // back as writable pointers too, so each caller that writes has to test IsPreset itself.
  if (entry >= mNumEntries || !mDataSize) return nullptr;
  if (IsPreset(entry)) {
    return mPresets ? const_cast<uint8_t*>(mPresets) + size_t(PresetIndex(entry)) * mDataSize
                    : nullptr;
  }
  return mEntries ? mEntries + size_t(MemblockIndex(entry)) * mDataSize : nullptr;
}

// A valid checksum is the sole sign that an entry holds data; damaged and empty entries look the
// same to callers.
bool CLibraryBase::EntryHasData(uint16_t entry) {
  const uint8_t* p = EntryPointer(entry);
  return p && mem_BlobCheckSumValid(p, mDataSize);
}

bool CLibraryBase::HasValidData(uint16_t entry) { return mReady && EntryHasData(entry); }

uint16_t CLibraryBase::CalcCheckSum(uint16_t entry, uint32_t size) {
  const uint8_t* p = EntryPointer(entry);
  // The size is capped at the blob size, so a large value simply means the whole entry.
  return p ? mem_CalcCheckSum(p, std::min(size, mDataSize)) : 0;
}

uint16_t CLibraryBase::CalcCheckSumForTable(uint16_t entry, uint32_t size) {
  return CalcCheckSum(entry, size);
}

void CLibraryBase::SetCheckSum(uint16_t entry, uint32_t size) {
  if (IsPreset(entry)) return;
  uint8_t* p = EntryPointer(entry);
  if (p) mem_BlobSetCheckSum(p, std::min(size, mDataSize));
}

uint16_t CLibraryBase::GetCheckSum(uint16_t entry, uint32_t size) {
  const uint8_t* p = EntryPointer(entry);
  return p ? mem_BlobStoredCheckSum(p, std::min(size, mDataSize)) : 0;
}

bool CLibraryBase::CheckCheckSum(uint16_t entry, uint32_t size) {
  const uint8_t* p = EntryPointer(entry);
  return p && mem_BlobCheckSumValid(p, std::min(size, mDataSize));
}

uint16_t CLibraryBase::CalcCheckSumCore(const uint8_t* words, uint32_t start, uint32_t end) {
  if (!words) return 0;
  // Start and end are byte offsets; a range too short for one 16-bit word gives 0xFFFF, whereas a
  // null pointer gives 0.
  if (end < start + 2) return 0xFFFF;
  return mem_CalcCheckSum(words + start, end - start);
}

void CLibraryBase::SetCheckSumCore(uint16_t value, uint8_t* words, uint32_t size) {
  // The checksum lies in the last whole 16-bit word: size 100 puts it at byte 98. The memcpy
  // avoids any demand on alignment.
  if (words && size >= 2) std::memcpy(words + (size / 2 - 1) * 2, &value, 2);
}

uint16_t CLibraryBase::GetCheckSumCore(const uint8_t* words, uint32_t size) {
  return (words && size >= 2) ? mem_BlobStoredCheckSum(words, size) : 0;
}

bool CLibraryBase::CheckCheckSumCore(const uint8_t* words, uint32_t start, uint32_t end) {
  if (!words || end < start + 2) return false;
  return mem_BlobCheckSumValid(words + start, end - start);
}

// Refuses presets but does not look at the protect flag; Clear makes that test before calling.
MemStatus CLibraryBase::FillZero(uint16_t entry) {
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsPreset(entry)) return kMemNotAvailable;
  uint8_t* p = EntryPointer(entry);
  if (!p) return kMemNotAvailable;
  std::memset(p, 0, mDataSize);
  return kMemNoError;
}

// Tests neither protection nor the read-only range, which is what lets Store and Clear use it to
// fill entry 0.
MemStatus CLibraryBase::CopyLibrary(uint16_t source, uint16_t destination) {
  if (source >= mNumEntries || destination >= mNumEntries || IsPreset(destination))
    return kMemOutOfRange;
  const uint8_t* s = EntryPointer(source);
  uint8_t* d = EntryPointer(destination);
  if (!s || !d) return kMemNotAvailable;
  if (s != d) std::memmove(d, s, mDataSize);
  // The copy of a preset gets a fresh checksum; other entries carry theirs along with the bytes.
  if (IsPreset(source)) mem_BlobSetCheckSum(d, mDataSize);
  return kMemNoError;
}

MemStatus CLibraryBase::GetIndLibAddress(uint16_t entry, uint8_t** pointer) {
  if (mSceneImage) return kMemNotAvailable;
  *pointer = EntryPointer(entry);
  return *pointer ? kMemNoError : kMemOutOfRange;
}

MemStatus CLibraryBase::GetVersion(uint16_t entry, uint16_t* version) {
  const uint8_t* p = EntryPointer(entry);
  if (!p) return kMemOutOfRange;
  *version = mem_GetBE16(p + kBlobVersionOffset);
  return kMemNoError;
}

bool CLibraryBase::IsReadOnly(uint16_t entry) const {
  // mForceWrite lifts the read-only rule for all entries, but the separate IsPreset tests still
  // hold.
  return !mForceWrite && entry >= mReadOnlyFirst && entry <= mReadOnlyLast;
}

// ---- collection overrides --------------------------------------------------

MemStatus CLibraryBase::GetDataInfo(uint16_t entry, const uint8_t** pointer, uint32_t* size) {
  // The size is cleared before any test, so a caller that ignores the status sees 0 bytes; the
  // pointer is left unset on failure.
  if (size) *size = 0;
  if (!mReady) return kMemOutOfRange;
  uint8_t* p = EntryPointer(entry);
  if (!p) return kMemOutOfRange;
  if (pointer) *pointer = p;
  if (size) *size = mDataSize;
  return kMemNoError;
}

MemStatus CLibraryBase::GetData(uint16_t entry, void* out, uint32_t length) {
  if (!mReady) return kMemNotAvailable;
  const uint8_t* p = EntryPointer(entry);
  // The buffer must hold a whole blob; nothing is copied in part.
  if (!p || !out || length < mDataSize) return kMemOutOfRange;
  std::memcpy(out, p, mDataSize);
  return kMemNoError;
}

MemStatus CLibraryBase::SetData(uint16_t entry, const void* blob, uint32_t length, DirtyMask mask,
                                uint8_t ignoreProtect) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsPreset(entry)) return kMemReadOnly;
  // Protection counts only while the entry holds valid data, and ignoreProtect skips it. The
  // preset test above cannot be skipped.
  if (!ignoreProtect && EntryHasData(entry) && GetProtect(entry)) return kMemProtected;
  uint8_t* p = EntryPointer(entry);
  if (!p || !mWork) return kMemNotAvailable;
  // Validate and convert in the work buffer; the entry changes only on success.
  uint8_t converted = 0;
  MemStatus st =
      ImportData(static_cast<const uint8_t*>(blob), length, mWork, mWorkSize, 0, &converted);
  if (st) return st;
  std::memcpy(p, mWork, mDataSize);
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbDataSet, mask, {nullptr, 0, entry, 0, 0});
  return kMemNoError;
}

MemStatus CLibraryBase::CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                              uint8_t withChecksum) {
  // The layout of the module has to be selected first, because the base class collects by the
  // current layout. Delivery below does the same.
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  return CCollectionBase::CollectParamsToBuffer(module, channel, blob, withChecksum);
}

MemStatus CLibraryBase::DeliverParamsFromBuffer(uint16_t module, uint16_t channel, DirtyMask mask,
                                                const uint8_t* blob) {
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  return CCollectionBase::DeliverParamsFromBuffer(module, channel, mask, blob);
}

MemStatus CLibraryBase::GetInitialData(uint8_t* out, uint32_t length, uint16_t channel) {
  if (length != mDataSize) return kMemWrongDataSize;
  // A library with a single preset uses that preset as its initial data; otherwise the defaults
  // are built from the layout. The length must match exactly.
  if (mNumPresets == 1 && mPresets) {
    std::memcpy(out, mPresets, mDataSize);
    return kMemNoError;
  }
  return SetDefaultCore(0, out);
}

// ---- switches and simple accessors -------------------------------------------

void CLibraryBase::SetCallbackEnable(uint8_t on) {
  // The switch is kept in the root, so it applies to all libraries that share that root.
  if (mRoot) mRoot->SetLibCallbackEnable(on);
}

uint8_t CLibraryBase::GetCallbackEnable() const {
  return mRoot ? mRoot->GetLibCallbackEnable() : 0;
}

void CLibraryBase::InitUndo() {
  uint8_t* p = EntryPointer(0);
  if (!p) return;
  // Leaves the undo slot cleared with the "no data" title and writes no checksum.
  std::memset(p, 0, mDataSize);
  std::memcpy(p, kLibNoDataTitle, kBlobTitleSize);
}

MemStatus CLibraryBase::SetLibParamDirty(uint16_t channel, DirtyMask mask) {
  return SetDirtyForElementTable(channel, mask);
}

MemStatus CLibraryBase::ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                        int32_t* value) {
  return ExtractIndParam(entry, element, param, 0, value);
}

MemStatus CLibraryBase::ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                        uint16_t channel, int32_t* value) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (!EntryHasData(entry)) return kMemInvalidCheckSum;
  return ExtractIndParamCore(element, param, channel, value, EntryPointer(entry), mDataSize);
}

// ---- status element --------------------------------------------------------

void CLibraryBase::SetLibNumberNow(uint16_t channel, uint16_t entry) {
  // The entry in use is kept one parameter before the last completed one. A status element number
  // of 0 means the library has none, and the call does nothing.
  if (mStatusElement && mTable)
    mTable[mStatusElement]->SetIndParamAndDirty(StatusChannel(channel), mLastParam - 1, entry,
                                                kDirtyBookkeeping);
}

void CLibraryBase::SetLibNumberLast(uint16_t channel, uint16_t entry) {
  if (mStatusElement && mTable)
    mTable[mStatusElement]->SetIndParamAndDirty(StatusChannel(channel), mLastParam, entry,
                                                kDirtyBookkeeping);
}

// Records in parameters 4 and 5 what the undo slot holds and which entry it relates to. A recall
// takes the number from the last completed entry, so this must run before SetLibNumberLast.
// Undoing a recall records 0; store and clear record their own entry.
void CLibraryBase::SetLibUndoInfo(uint16_t channel, uint8_t kind, uint16_t entry) {
  if (!mStatusElement || !mTable) return;
  CElement* el = mTable[mStatusElement];
  const uint16_t ch = StatusChannel(channel);
  int32_t num = entry;
  if (kind == kUndoRecallUndo)
    num = 0;
  else if (kind == kUndoRecall)
    num = el->GetIndParam(ch, mLastParam);
  el->SetIndParamAndDirty(ch, 4, kind, kDirtyBookkeeping);
  el->SetIndParamAndDirty(ch, 5, num, kDirtyBookkeeping);
}

// ---- callbacks ---------------------------------------------------------------

int CLibraryBase::SetLibraryCallbackProc(uint32_t key, LibraryCallbackProc callback) {
  // Returns 1 on success and 0 for an unknown key. Each key holds one callback, so a second call
  // replaces the first, and null removes it.
  const int slot = CallbackSlot(key);
  if (slot < 0) return 0;
  mCallbacks[slot] = callback;
  return 1;
}

void CLibraryBase::ExecLibraryCallbackProc(LibCallbackKind kind, DirtyMask mask,
                                           CallbackParams params) {
  // Table and mask are filled in here, which is why callers pass nullptr and 0 for them.
  params.table = mTable;
  params.mask = mask;
  auto run = [&](uint32_t key, bool always) {
    const int slot = CallbackSlot(key);
    if (mCallbacks[slot] && (always || (mask & key))) mCallbacks[slot](kind, params);
  };
  // The order is fixed and not numeric. Keys run when their bit is in the mask, except 0x2000000
  // and 2, which run regardless: mask 8 calls 0x2000000, then 8, then 2.
  for (uint32_t key : {4u, 32u, 64u, 128u, 512u, 1024u, 1u}) run(key, false);
  run(0x2000000, true);
  run(16, false);
  run(8, false);
  run(2, true);
}

void CLibraryBase::CallRecallCallback(uint16_t module, uint16_t channel, uint16_t entry,
                                      DirtyMask mask) {
  if (GetCallbackEnable())
    ExecLibraryCallbackProc(kLibCbRecall, mask, {nullptr, 0, entry, module, channel});
}

void CLibraryBase::CallEffectRecallCallback(uint16_t module, uint16_t channel, uint16_t entry,
                                            DirtyMask mask) {
  // Calls the one callback under this key and bypasses the others, whatever the mask says.
  const int slot = CallbackSlot(0x2000000);
  if (GetCallbackEnable() && mCallbacks[slot])
    mCallbacks[slot](kLibCbRecall, {mTable, mask, entry, module, channel});
}

void CLibraryBase::CallStoreCallback(uint16_t module, uint16_t channel, uint16_t entry,
                                     DirtyMask mask) {
  if (GetCallbackEnable())
    ExecLibraryCallbackProc(kLibCbStore, mask, {nullptr, 0, entry, module, channel});
}

// ---- store, recall, clear ------------------------------------------------------

MemStatus CLibraryBase::StoreWithNum(uint16_t module, uint16_t channel, uint16_t number) {
  if (!mReady) return kMemNotAvailable;
  // Turns a displayed number into an entry, the reverse of GetNumberString. With offset 1 they are
  // equal; with offset 0, number 0 is entry 1. A number that is too small wraps to a large entry,
  // which the range check in Store turns away.
  return Store(module, channel, uint16_t(number + 1 - mNumberOffset), kDirtyAll);
}

MemStatus CLibraryBase::StoreWithTitle(uint16_t module, uint16_t channel, uint16_t entry,
                                       const char* title, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  MemStatus st = Store(module, channel, entry, mask);
  // The title follows the store because SetTitle refuses an entry without valid data. The returned
  // status is that of the store.
  if (st == kMemNoError && title) SetTitle(entry, title, mask);
  return st;
}

MemStatus CLibraryBase::Store(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsReadOnly(entry)) return kMemReadOnly;
  const bool hadData = EntryHasData(entry);
  if (hadData && GetProtect(entry)) return kMemProtected;
  uint8_t* p = EntryPointer(entry);
  if (!p || !mWork) return kMemNotAvailable;
  // Collect first: a store that fails leaves the entry, Now and the undo slot alone.
  MemStatus st = CollectParamsToBuffer(module, channel, mWork, 1);
  if (st) return st;
  // From here on the store can no longer fail, so the status and undo slot may change.
  SetLibNumberNow(channel, entry);
  // The old contents must reach entry 0 before the memcpy below replaces them. Storing to an empty
  // entry leaves the undo slot as it was.
  if (hadData) {
    CopyLibrary(entry, 0);
    SetLibUndoInfo(channel, kUndoStore, entry);
    // Announces the new undo title; with the mask cut to bit 8 the callbacks tied to other bits
    // stay silent.
    if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask & 8, {nullptr, 0, 0, 0, 0});
  }
  std::memcpy(p, mWork, mDataSize);
  CallStoreCallback(module, channel, entry, mask);
  if (mStatusElement) SetLibNumberLast(channel, entry);
  return kMemNoError;
}

MemStatus CLibraryBase::RecallWithNum(uint16_t module, uint16_t channel, uint16_t number,
                                      DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  return Recall(module, channel, uint16_t(number + 1 - mNumberOffset), mask);
}

MemStatus CLibraryBase::Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  // An empty undo slot reports kMemNotAvailable; any other entry without valid data, or out of
  // range, reports kMemInvalidCheckSum.
  if (entry >= mNumEntries || !EntryHasData(entry))
    return entry == 0 ? kMemNotAvailable : kMemInvalidCheckSum;
  SetLibNumberNow(channel, entry);
  // Must come before delivery, which overwrites the very parameters saved here for undo.
  MemStatus st = CollectParamsToBuffer(module, channel, mPrevState, 1);
  if (st) return st;
  // The flag is cleared before the status is tested, so a failed delivery does not leave it set.
  SetRecalling(1);
  st = DeliverParams(module, channel, entry, mask & ~kRecallMaskOff);
  SetRecalling(0);
  if (st) return st;
  char title[17];
  GetTitle(entry, title);
  SetCurrentTitle(module, channel, title, mask & ~kTitleMaskOff);
  CallRecallCallback(module, channel, entry, mask);
  // Comes after delivery because entry 0 may itself be the source, and before SetLibNumberLast
  // because the undo info reads the old number. With 12 as the last entry, recalling 30 records 12
  // for undo, and only then does 30 become the last.
  StoreToUndoAsRecall(channel, mask, entry == 0);
  if (mStatusElement) SetLibNumberLast(channel, entry);
  return kMemNoError;
}

MemStatus CLibraryBase::RecallToBuffer(uint16_t module, uint16_t channel, uint16_t entry,
                                       uint8_t* buffer) {
  if (!buffer || !mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (!EntryHasData(entry)) return entry == 0 ? kMemNotAvailable : kMemInvalidCheckSum;
  // Points the scene image at the caller's buffer so that delivery writes there, with mask 0.
  // Afterwards the image is set back to the scene base, even on failure, not to whatever was in
  // use before; do not call it while another image is selected.
  mRoot->SetSceneImageInUse(buffer);
  MemStatus st = DeliverParamsFromBuffer(module, channel, 0, EntryPointer(entry));
  mRoot->SetSceneImageInUse(mRoot->GetSceneBase());
  return st;
}

MemStatus CLibraryBase::Clear(uint16_t entry, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (!EntryHasData(entry)) return kMemInvalidCheckSum;
  if (IsReadOnly(entry)) return kMemReadOnly;
  if (GetProtect(entry)) return kMemProtected;
  // Saves the entry to the undo slot while its data still exists; FillZero then removes it.
  CopyLibrary(entry, 0);
  SetLibUndoInfo(0, kUndoClear, entry);
  MemStatus st = FillZero(entry);
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbClear, mask, {nullptr, 0, entry, 0, 0});
  return st;
}

MemStatus CLibraryBase::CollectParamsToLib(uint16_t module, uint16_t channel, uint16_t entry) {
  uint8_t* p = EntryPointer(entry);
  if (!p) return kMemOutOfRange;
  // Writes straight into the entry without protect or read-only tests and asks for no checksum, so
  // both are left to the caller.
  return CollectParamsToBuffer(module, channel, p, 0);
}

MemStatus CLibraryBase::DeliverParams(uint16_t module, uint16_t channel, uint16_t entry,
                                      DirtyMask mask) {
  MemStatus st = SwitchElementTable(module);
  if (st) return st;
  return DeliverParamsWithEnable(channel, entry, mask, 1);
}

MemStatus CLibraryBase::DeliverParamsWithEnable(uint16_t channel, uint16_t entry, DirtyMask mask,
                                                uint8_t enable) {
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (!EntryHasData(entry)) return kMemInvalidCheckSum;
  return DeliverParamsWithEnableCore(channel, mask, enable, EntryPointer(entry));
}

// Puts the state saved in mPrevState into entry 0. It relies on a collect into mPrevState earlier
// in the same recall; otherwise an older state would be stored.
void CLibraryBase::StoreToUndoAsRecall(uint16_t channel, DirtyMask mask, uint8_t ofUndo) {
  SetLibUndoInfo(channel, ofUndo ? kUndoRecallUndo : kUndoRecall, 0);
  CopyToUndoMemory(mPrevState);
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask & 8, {nullptr, 0, 0, 0, 0});
}

void CLibraryBase::CopyToUndoMemory(const uint8_t* blob) {
  uint8_t* p = EntryPointer(0);
  // Skips a copy onto itself, since memcpy must not be given overlapping ranges.
  if (p && blob && p != blob) std::memcpy(p, blob, mDataSize);
}

MemStatus CLibraryBase::RecallFromBufferPreProc(uint16_t module, uint16_t channel, const uint8_t*,
                                                DirtyMask) {
  return CollectParamsToBuffer(module, channel, mPrevState, 1);
}

void CLibraryBase::RecallFromBufferPostProc(MemStatus result, uint16_t module, uint16_t channel,
                                            const uint8_t* blob, DirtyMask mask) {
  // A failed delivery leaves the undo slot and the current title unchanged.
  if (result) return;
  StoreToUndoAsRecall(channel, mask, 0);
  char title[17];
  GetTitleFromBuffer(blob, title);
  SetCurrentTitle(module, channel, title, mask & ~kTitleMaskOff);
}

MemStatus CLibraryBase::GetCurrentData(uint16_t module, uint16_t channel, void* out,
                                       uint32_t length) {
  if (!mReady) return kMemNotAvailable;
  if (!out || length < mDataSize) return kMemBufferTooSmall;
  // Clears the whole buffer, so bytes beyond the blob size are 0 as well.
  std::memset(out, 0, length);
  return CollectParamsToBuffer(module, channel, static_cast<uint8_t*>(out), 1);
}

MemStatus CLibraryBase::SetCurrentData(uint16_t module, uint16_t channel, DirtyMask mask,
                                       const void* blob, uint32_t length, uint8_t withUndo) {
  if (!mReady || !mWork) return kMemNotAvailable;
  uint8_t converted = 0;
  // The data is checked and converted in mWork before any parameter changes. mWork stays the
  // source until the end; the undo state goes to mPrevState and does not disturb it.
  MemStatus st =
      ImportData(static_cast<const uint8_t*>(blob), length, mWork, mWorkSize, channel, &converted);
  if (st) return st;
  if (withUndo) {
    st = RecallFromBufferPreProc(module, channel, mWork, mask);
    if (st) return st;
  }
  // Set just for this delivery and cleared straight after it, whatever the result, so that the
  // next one does not inherit it.
  if (converted) SetConvertedFlag(1);
  st = DeliverParamsFromBuffer(module, channel, mask, mWork);
  SetConvertedFlag(0);
  if (withUndo) RecallFromBufferPostProc(st, module, channel, mWork, mask);
  CallEffectRecallCallback(module, channel, 0, mask);
  return st;
}

void CLibraryBase::AutomixRecallNotify(uint16_t module, uint16_t channel, uint16_t number) {
  uint32_t element, param;
  // Does nothing for a module that has no automix target. The mark with mask 2 is set separately
  // from the value.
  if (!mTable || !AutomixTarget(module, &element, &param)) return;
  CElement* el = mTable[element];
  el->SetIndParam(channel, param, number, kDirtyAll);
  el->SetIndParamDirty(channel, param, 2);
}

// ---- titles ------------------------------------------------------------------

MemStatus CLibraryBase::SetTitleWithNum(uint16_t number, const char* title) {
  if (!mReady) return kMemNotAvailable;
  return SetTitle(uint16_t(number + 1 - mNumberOffset), title, kDirtyAll);
}

MemStatus CLibraryBase::SetTitle(uint16_t entry, const char* title, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsReadOnly(entry)) return kMemReadOnly;
  const bool hasData = EntryHasData(entry);
  if (hasData && GetProtect(entry)) return kMemProtected;
  // Comes after the read-only test because mForceWrite can lift that one; presets and empty
  // entries are still refused.
  if (!hasData || IsPreset(entry)) return kMemNotAvailable;
  MemStatus st = SetTitleToBuffer(EntryPointer(entry), title);
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask, {nullptr, 0, entry, 0, 0});
  if (mStatusElement) {
    // With one bank the live title follows only if the renamed entry is the last completed one;
    // with several banks it is updated regardless.
    const bool current = mTable[mStatusElement]->GetIndParam(0, mLastParam) == entry;
    if (mNumBanks != 1 || current) SetCurrentTitle(0, 0, title, mask & ~kTitleMaskOff);
  }
  return st;
}

MemStatus CLibraryBase::SetTitleToBuffer(uint8_t* blob, const char* title) {
  // Copies exactly 16 bytes, so the title must be padded to that length and not merely terminated.
  // The checksum is renewed because the title is part of the blob.
  std::memcpy(blob, title, kBlobTitleSize);
  mem_BlobSetCheckSum(blob, mDataSize);
  return kMemNoError;
}

MemStatus CLibraryBase::GetTitle(uint16_t entry, char* out) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  // An entry without data is no error here: the caller gets the placeholder text. Entry 0 shows a
  // fixed title whatever its blob holds. The output needs 17 bytes.
  if (!EntryHasData(entry))
    std::memcpy(out, kLibNoDataTitle, 17);
  else if (entry == 0)
    std::memcpy(out, kLibUndoTitle, 17);
  else
    GetTitleFromBuffer(EntryPointer(entry), out);
  return kMemNoError;
}

MemStatus CLibraryBase::GetTitleFromBuffer(const uint8_t* blob, char* out) {
  std::memcpy(out, blob, kBlobTitleSize);
  out[kBlobTitleSize] = 0;
  return kMemNoError;
}

MemStatus CLibraryBase::GetCurrentTitle(char* out) {
  // A library without a title element returns an empty string and success.
  out[0] = 0;
  if (!mTitleElement || !mTable) return kMemNoError;
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    out[i] = char(mTable[mTitleElement]->GetIndParam(0, i));
  out[kBlobTitleSize] = 0;
  return kMemNoError;
}

MemStatus CLibraryBase::GetCurrentTitle(uint16_t, uint16_t, char* out) {
  return GetCurrentTitle(out);
}

MemStatus CLibraryBase::SetCurrentTitle(uint16_t, uint16_t, const char* title, DirtyMask mask) {
  if (!mTitleElement || !mTable) return kMemNoError;
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    mTable[mTitleElement]->SetIndParamAndDirty(0, i, int8_t(title[i]), mask);
  return kMemNoError;
}

// ---- protect and attributes ------------------------------------------------------

MemStatus CLibraryBase::SetProtect(uint16_t entry, uint8_t on, DirtyMask mask) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  // Through the kind's own data check: the scene memory keeps its slots elsewhere.
  if (!HasValidData(entry)) return kMemNotAvailable;
  uint8_t attribute = 0;
  GetLibAttribute(entry, &attribute);
  // Changes bit 0 and keeps the other attribute bit: 2 becomes 3 when protection is switched on
  // and 2 again when it is switched off.
  attribute = on ? (attribute | 1) : (attribute & ~1);
  MemStatus st = SetLibAttribute(entry, attribute);
  if (st == kMemNoError && GetCallbackEnable())
    ExecLibraryCallbackProc(kLibCbProtect, mask, {nullptr, 0, entry, uint16_t(on ? 1 : 0), 0});
  return st;
}

uint8_t CLibraryBase::GetProtect(uint16_t entry) {
  if (!mReady) return 0;
  // For the scene image, numbers above 200 count as protected and 101 to 200 as unprotected; up to
  // 100 the stored flag decides. In other libraries an entry out of range counts as protected, and
  // an empty one does not.
  if (mSceneImage) {
    if (entry > 200) return 1;
    if (entry > 100 || !EntryHasData(entry)) return 0;
  } else {
    if (entry >= mNumEntries) return 1;
    if (!EntryHasData(entry)) return 0;
  }
  const uint8_t* p = EntryPointer(entry);
  return p ? (p[kBlobAttributeOffset] & 1) : 0;
}

uint8_t CLibraryBase::GetProtectFromBuffer(const uint8_t* blob) {
  return blob[kBlobAttributeOffset] & 1;
}

MemStatus CLibraryBase::SetProtectToBuffer(uint8_t* blob, uint32_t length, uint8_t on) {
  // The length also tells where the checksum goes, so it must be the true blob size.
  if (length < kBlobMinSize) return kMemWrongDataSize;
  if (on)
    blob[kBlobAttributeOffset] |= 1;
  else
    blob[kBlobAttributeOffset] &= uint8_t(~1);
  mem_BlobSetCheckSum(blob, length);
  return kMemNoError;
}

MemStatus CLibraryBase::SetLibAttribute(uint16_t entry, uint8_t attribute) {
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsReadOnly(entry)) return kMemReadOnly;
  if (!EntryHasData(entry) || IsPreset(entry)) return kMemNotAvailable;
  return SetLibAttributeCore(attribute, EntryPointer(entry), mDataSize);
}

MemStatus CLibraryBase::GetLibAttribute(uint16_t entry, uint8_t* attribute) {
  const uint8_t* p = EntryPointer(entry);
  if (!p) return kMemOutOfRange;
  *attribute = GetLibAttributeCore(p);
  return kMemNoError;
}

MemStatus CLibraryBase::SetLibAttributeCore(uint8_t attribute, uint8_t* blob, uint32_t length) {
  // Replaces the two low bits and keeps the upper six: 0xF4 with attribute 3 gives 0xF7. The new
  // checksum keeps the entry valid.
  blob[kBlobAttributeOffset] = uint8_t((blob[kBlobAttributeOffset] & ~3) | (attribute & 3));
  mem_BlobSetCheckSum(blob, length);
  return kMemNoError;
}

uint8_t CLibraryBase::GetLibAttributeCore(const uint8_t* blob) {
  return blob[kBlobAttributeOffset] & 3;
}

// ---- numbers and defaults ---------------------------------------------------------

MemStatus CLibraryBase::GetNumberString(uint16_t entry, char* out) {
  if (!mReady) return kMemNotAvailable;
  if (entry >= mNumEntries) return kMemOutOfRange;
  // The result is always four characters plus the terminator, so out needs 5 bytes. The undo slot
  // reads "  U.".
  out[3] = '.';
  out[4] = 0;
  if (entry == 0) {
    out[0] = ' ';
    out[1] = ' ';
    out[2] = 'U';
    return kMemNoError;
  }
  // The displayed number is cut to 8 bits. With offset 1, entry 5 gives "  5." and entry 105 gives
  // "105."; the zero tens digit is blanked only below 100.
  const uint32_t n = uint32_t(entry + mNumberOffset - 1) & 0xFF;
  const uint32_t tens = (n / 10) % 10;
  out[0] = n >= 100 ? char('0' + n / 100) : ' ';
  out[1] = (tens == 0 && n < 100) ? ' ' : char('0' + tens);
  out[2] = char('0' + n % 10);
  return kMemNoError;
}

MemStatus CLibraryBase::SetDefault(uint16_t entry) {
  if (entry >= mNumEntries) return kMemOutOfRange;
  if (IsPreset(entry)) return kMemNotAvailable;
  // Selects module 0, whose layout SetDefaultCore then reads.
  SwitchElementTable(0);
  uint8_t* p = EntryPointer(entry);
  if (!p) return kMemNotAvailable;
  return SetDefaultCore(entry, p);
}

// Builds a blob of default values by walking the layout. The offset must advance exactly as the
// layout demands, even for values that are not written. No checksum is set, so the caller has to
// add one.
MemStatus CLibraryBase::SetDefaultCore(uint16_t entry, uint8_t* blob) {
  const VerCtrlTable* layout = CurrentLayout();
  // The limit is at least 1, so entry 0 is accepted even when the library has no entries. The
  // entry number plays no other part.
  if (entry >= std::max<uint32_t>(mNumEntries, 1) || !layout || !mTable) return kMemOutOfRange;
  // Raw reading is switched on for the walk, and the former setting is put back at the end.
  const uint8_t rawRead = mRoot->GetRawRead();
  mRoot->SetRawRead(1);
  std::memset(blob, 0, mDataSize);
  uint32_t off = 0;
  for (uint32_t i = 0; i < layout->count; ++i) {
    const VerCtrlRow& r = layout->rows[i];
    for (uint32_t p = r.firstParam; p <= r.lastParam; ++p) {
      const uint32_t kind = KindOf(r.element, p);
      const uint32_t size = mem_KindSize(kind);
      // Aligns the offset to the value size: a 4-byte value due at offset 6 goes to 8. Rows
      // without channels take no padding.
      if (size > 1 && r.channels) off = (off + size - 1) / size * size;
      // Rows below the threshold still take up their space but stay 0. Element 1 receives the
      // library version instead of a default.
      if (r.flags >= kRowCollectThreshold && r.element < kNumElements) {
        const CElement* el = mTable[r.element];
        const int32_t v = r.element == 1 ? mVersion : el->GetIndParamDefault(p);
        for (uint32_t k = 0; k < r.channels; ++k) CElement::StoreKindValue(blob + off, kind, k, v);
      }
      // Size 0 marks values packed as one bit per channel, rounded up to bytes: 12 channels take 2
      // bytes.
      off += size ? size * r.channels : (r.channels + 7u) / 8;
    }
  }
  mRoot->SetRawRead(rawRead);
  return kMemNoError;
}
