// Scene memory: files, index table, stored scene format, room accounting,
// data access, titles, attributes, patch links and the slot order.

#include "stores/SceneMemory.h"
#include "model/ElementIds.h"

#include <algorithm>
#include <cstring>

#include "model/ChannelCopy.h"
#include "model/CollectionLayout.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "stores/Lh5.h"
#include "stores/SlotOrder.h"

namespace {
constexpr uint32_t kParamLast = 1;
constexpr uint32_t kParamEditFlag = 2;
constexpr uint32_t kPrefInitialFaders = 15;
constexpr uint32_t kPrefSceneAuto = 17;
constexpr uint32_t kAreaSceneIndex = 0x50000000u;
constexpr uint16_t kCurrentVersion = 7;
constexpr uint32_t kHeaderBytes = 20;  // title, version, attribute and patch-link word
constexpr uint32_t kStreamOffset = 20;
constexpr uint32_t kMinStoredSize = 26;  // header, stream length field, checksum
constexpr uint16_t kNoFile = 0xFFFF;
constexpr uint16_t kPatchKeepIn = 0x037F;  // bits 9-8 and 6-0
constexpr uint16_t kPatchKeepOut = 0xFF80;
constexpr DirtyMask kTitleMaskOff = 0x64;
constexpr uint32_t kCallbackSlotKey8 = 3;  // callback table slot of key 8

// Rounds up to whole sectors; 0 stays 0 and an exact multiple is unchanged.
uint32_t RoundToSectors(uint32_t size) {
  return (size + CSceneMemory::kSectorSize - 1) / CSceneMemory::kSectorSize *
         CSceneMemory::kSectorSize;
}
}  // namespace

CSceneMemory::CSceneMemory(CMixerMemory* root) : CSceneMemoryBase(root), mFiles(root) {
  // 101 entries, slot 1 the one preset (read-only 0-1), numbering offset 0,
  // status element 267, current title in element 0.
  Configure(kNumSlots, 1, 0, 0, 0, elem::kBackupMemoryScene, elem::kSceneTitle);
}

CSceneMemory::~CSceneMemory() { mFiles.Terminate(); }

// ---- lifecycle -----------------------------------------------------------------------

MemStatus CSceneMemory::Initialize() {
  if (!mRoot || !mTable) return kMemNotAvailable;
  mSceneImage = 1;
  mFastDeliver = 1;
  SetVersions(&_SceneVerTable, kCurrentVersion, kCurrentVersion);
  mDataSize = CalcDataSize(CurrentLayout());
  // This size bounds the working buffers and is the limit ExpandCore holds an expanded scene to.
  mWorkSize = std::max(CalcWorkSize(), kMinWorkSize);
  if (!mDataSize) return kMemWrongVersion;

  mIndexTable = static_cast<uint8_t*>(mRoot->AllocateMemory(kNumSlots, 1, kAreaSceneIndex));
  if (!mIndexTable) return kMemNotAvailable;
  LibIndexTableInitialize();
  MemStatus st = mFiles.Initialize(kSectorSize, kSectorCount, kNumFiles, 0);
  // A file store that is already set up is accepted, so that Initialize can carry on with the
  // buffers.
  if (st && st != kFileInitializedTwice) return st;

  // The buffers are separate because calls nest: ReadFileWithExpand reads into mFileBuf, expands
  // into mScratch and delivers to the caller's buffer, which may be mConvBuf or mWork. Sharing two
  // of them would overwrite a scene still in use.
  auto take = [&](std::vector<uint8_t>& store) {
    store.assign(mWorkSize, 0);
    return store.data();
  };
  mWork = static_cast<uint8_t*>(mRoot->AllocateMemory((mWorkSize + 3) / 4, 2, 0xE0000000u));
  if (!mWork) return kMemNotAvailable;
  mPrevState = take(mPrevStateStore);
  mFileBuf = take(mFileBufStore);
  mConvBuf = take(mConvBufStore);
  mScratch = take(mScratchStore);
  mInitBuf = take(mInitBufStore);
  mEditCopy = take(mEditCopyStore);
  mOldSlot = take(mOldSlotStore);
  mCompBuf = take(mCompBufStore);
  mUndoBuf = take(mUndoBufStore);
  // Set last, since HasValidData, GetDataInfo and GetProtect take it as the sign that the index
  // table, files and buffers exist.
  mReady = 1;
  return kMemNoError;
}

void CSceneMemory::FileInitialize() {
  if (mFiles.IsInitialized())
    mFiles.Initialize(kSectorSize, kSectorCount, kNumFiles, 1);
  else
    mFiles.Initialize(kSectorSize, kSectorCount, kNumFiles, 0);
}

void CSceneMemory::LibIndexTableInitialize() {
  if (mIndexTable) mem_SlotOrderIdentity(mIndexTable, kNumSlots);
}

// Empties file 0, the undo memory. The shadow flag is off during the call and restored afterwards,
// so the caller's choice between scene and shadow files is kept.
void CSceneMemory::InitUndo() {
  const uint8_t shadow = mShadowFlag;
  mShadowFlag = 0;
  FillZero(0);
  mShadowFlag = shadow;
}

MemStatus CSceneMemory::SetSceneParamDirty(DirtyMask mask) {
  return SetDirtyForElementTable(0, mask);
}

// ---- small helpers -------------------------------------------------------------------------

int32_t CSceneMemory::Param(uint32_t element, uint32_t param, uint32_t channel) const {
  // The argument order turns round here: Param takes the parameter before the channel, GetIndParam
  // the channel first.
  return mTable[element]->GetIndParam(channel, param);
}

int32_t CSceneMemory::Preference(uint32_t number) const {
  // Preferences are held as channels of parameter 0, so the preference number goes in as the
  // channel.
  return Param(elem::kSetupPreference, 0, number);
}

uint16_t CSceneMemory::LastSlot() const {
  return uint16_t(Param(elem::kBackupMemoryScene, kParamLast));
}

void CSceneMemory::WriteEditMark(int32_t value) {
  CElement* el = mTable[elem::kBackupMemoryScene];
  // The value is stored with an empty mask and then marked with kDirtyBookkeeping alone.
  el->SetIndParamCoreComp(0, kParamEditFlag, value, 0);
  el->SetIndParamDirty(0, kParamEditFlag, kDirtyBookkeeping);
}

// Looks at the scene's own file and not at its shadow, whatever mShadowFlag says.
bool CSceneMemory::SlotHasData(uint16_t slot) const {
  const uint16_t raw = RawOfSlot(slot);
  return raw != kNoFile && FileSize(raw) != 0;
}

bool CSceneMemory::SlotProtected(uint16_t slot) {
  // An empty slot counts as unprotected. GetProtect reads the header into mConvBuf, so a caller
  // must not hold a scene there across this call.
  return SlotHasData(slot) && GetProtect(slot) != 0;
}

bool CSceneMemory::IsSceneAutoMode() const { return Preference(kPrefSceneAuto) == 1; }
bool CSceneMemory::IsSceneDirty() const {
  return Param(elem::kBackupMemoryScene, kParamEditFlag) == 1;
}
bool CSceneMemory::IsAutomixRec() const { return mem_AmxIsOnRec(mTable) != 0; }

void CSceneMemory::ClearGlobalPasteUndo() {
  if (CGlobalCopy* global = mRoot ? mRoot->GetGlobalCopy() : nullptr) global->ClearUndo();
}

// ---- files -------------------------------------------------------------------------------------

uint16_t CSceneMemory::RawOfSlot(uint16_t slot) const {
  // The index table maps the displayed slot to the number of the file that holds it. Entries
  // outside the slot range are reported as kNoFile.
  if (slot >= kNumSlots || !mIndexTable) return kNoFile;
  const uint16_t raw = mem_GetBE16(mIndexTable + 2 * slot);
  return raw < kNumSlots ? raw : kNoFile;
}

// Shadow copies sit 100 files above their scene: raw 5 is file 5, or file 105 with the shadow flag
// set. File 0 has no shadow. kNoFile passes through unchanged, so callers may hand in the result
// of RawOfSlot without testing it.
uint16_t CSceneMemory::GetFileIDFromRawLib(uint16_t raw) const {
  if (raw == 0) return 0;
  if (raw >= kNumSlots) return kNoFile;
  return mShadowFlag ? uint16_t(raw + 100) : raw;
}

uint16_t CSceneMemory::FileOfIndex(uint16_t index) const {
  if (index < kNumSlots) {
    const uint16_t raw = RawOfSlot(index);
    return raw == kNoFile ? kNoFile : GetFileIDFromRawLib(raw);
  }
  // Higher indexes address shadows by slot. Index 105 means the shadow of slot 5; if that slot
  // holds raw 12, the file is 112.
  if (index < kNumFiles) {
    const uint16_t raw = RawOfSlot(uint16_t(index - 100));
    return (raw == kNoFile || raw == 0) ? kNoFile : uint16_t(raw + 100);
  }
  return kNoFile;
}

// Returns 0 also for a file number out of range or a failed query, so callers treat those like an
// empty file.
uint32_t CSceneMemory::FileSize(uint16_t file, bool rounded) const {
  uint32_t size = 0;
  if (file >= kNumFiles || mFiles.GetEOF(file, size, rounded ? 1 : 0)) return 0;
  return size;
}

MemStatus CSceneMemory::ReadFile(uint16_t file, uint32_t* size, uint8_t* buffer,
                                 uint32_t capacity) {
  if (file >= kNumFiles) return kMemOutOfRange;
  uint32_t length = 0;
  MemStatus st = mFiles.GetEOF(file, length, 0);
  if (st) return st;
  // The length is compared before the file is opened, so a buffer that is too small is left
  // untouched.
  if (length > capacity) return kMemBufferTooSmall;
  st = mFiles.Open(file, CMemFile::kRead);
  if (st) return st;
  st = mFiles.Read(file, length, buffer);
  const MemStatus closed = mFiles.Close(file);
  // A failed close is reported only if the read itself succeeded, so the first error is the one
  // returned.
  if (st == kMemNoError) st = closed;
  if (size) *size = length;
  return st;
}

MemStatus CSceneMemory::WriteIfSpaceAvailable(uint16_t file, uint32_t size, const uint8_t* buffer) {
  if (file >= kNumFiles) return kMemOutOfRange;
  MemStatus st = mFiles.Open(file, CMemFile::kWrite);
  if (st) return st;
  const uint32_t current = FileSize(file, true);
  // The undo file may use all free room. Other files must leave enough for a full undo scene.
  const uint32_t free = file == 0 ? FreeMem() : FreeMemExceptUndo();
  // The file's present sectors count as available because it is emptied before the write. The
  // comparison is strict: with 2 sectors free and 4 in use, 5 sectors are accepted and 6 are
  // refused. The test has to come before SetEOF, which discards the old content.
  if (uint64_t(RoundToSectors(size)) < uint64_t(free) + current) {
    if (FileSize(file)) st = mFiles.SetEOF(file, 0);
    if (st == kMemNoError) {
      uint32_t length = size;
      st = mFiles.Write(file, length, buffer);
    }
  } else {
    st = kFileNoRoom;
  }
  mFiles.Close(file);
  return st;
}

MemStatus CSceneMemory::FillZero(uint16_t raw) {
  if (raw >= kNumSlots) return kMemOutOfRange;
  const uint16_t file = GetFileIDFromRawLib(raw);
  if (file >= kNumFiles) return kMemOutOfRange;
  // An empty file already has the wanted state and is not opened. The argument is a raw number,
  // not a slot, and the shadow flag selects which of the two files is emptied.
  if (!FileSize(file)) return kMemNoError;
  MemStatus st = mFiles.Open(file, CMemFile::kWrite);
  if (st) return st;
  st = mFiles.SetEOF(file, 0);
  mFiles.Close(file);
  return st;
}

bool CSceneMemory::HasValidData(uint16_t index) {
  if (!mReady || index >= kNumFiles) return false;
  const uint16_t file = index < kNumSlots ? RawOfSlot(index) : FileOfIndex(index);
  return file != kNoFile && FileSize(file) != 0;
}

// The first 20 bytes stay uncompressed, so that title, version, attribute and patch links can be
// read and edited without expanding the scene. The 22 bytes left out of compression are this
// header and the 2-byte checksum at the end.
uint32_t CSceneMemory::CompressToBuffer(const uint8_t* blob, uint8_t* out) {
  std::memcpy(out, blob, kHeaderBytes);
  const int32_t n = mem_Lh5Comp(blob + kStreamOffset, int32_t(mDataSize - 22), out + kStreamOffset);
  if (n <= 0) return 0;
  uint32_t size = uint32_t(n) + 22;
  // Stored scenes have an even size. A stream of 101 bytes gets a zero at offset 121 and a total
  // of 124; one of 100 bytes gives 122.
  if (n & 1) {
    out[kStreamOffset + n] = 0;
    size = uint32_t(n) + 23;
  }
  mem_BlobSetCheckSum(out, size);
  return size;
}

MemStatus CSceneMemory::ExpandCore(const uint8_t* stored, uint32_t size, uint8_t* out,
                                   uint32_t outCapacity, uint32_t* expandedSize) {
  // Length before content: nothing is read from a stored scene too short
  // for its header, stream length and checksum.
  if (!stored || size < kMinStoredSize) return kMemWrongDataSize;
  // The stream starts with its expanded length; a value of 1,000 makes a scene of 1,022 bytes with
  // header and checksum. The sum is 64-bit so that a huge length is refused below instead of
  // wrapping to a small one.
  const uint64_t needed = uint64_t(mem_GetBE32(stored + kStreamOffset)) + 22;
  if (needed > mWorkSize || needed > outCapacity) return kMemOutOfRange;
  if (!mem_BlobCheckSumValid(stored, size)) return kMemInvalidCheckSum;
  std::memcpy(out, stored, kHeaderBytes);
  const int32_t n = mem_Lh5Decomp(stored + kStreamOffset, int32_t(size - 22), out + kStreamOffset,
                                  int32_t(needed - 22));
  // The stream must yield exactly the length it announced. The two checksum bytes at the end of
  // `out` are not written here, so a caller that needs them has to set them.
  if (n < 0 || uint64_t(n) + 22 != needed) return kMemWrongDataSize;
  if (expandedSize) *expandedSize = uint32_t(needed);
  return kMemNoError;
}

MemStatus CSceneMemory::ExpandConvertSceneToBuffer(const uint8_t* stored, uint32_t size,
                                                   uint8_t* out, uint32_t outCapacity,
                                                   uint8_t* converted) {
  if (converted) *converted = 0;
  if (!out || outCapacity < mDataSize) return kMemBufferTooSmall;
  uint32_t expanded = 0;
  // Expansion goes to mScratch, so `out` is not written until the stored scene has passed the
  // length, checksum and version checks.
  MemStatus st = ExpandCore(stored, size, mScratch, mWorkSize, &expanded);
  if (st) return st;
  const uint16_t version = mem_GetBE16(mScratch + kBlobVersionOffset);
  if (version > kCurrentVersion || !LayoutOf(version)) return kMemWrongVersion;
  if (version == kCurrentVersion) {
    // A scene of the current version must match the layout size exactly, while an older one below
    // only has to be at least as long as its version needs.
    if (expanded != mDataSize) return kMemWrongDataSize;
    std::memcpy(out, mScratch, mDataSize);
    mem_BlobSetCheckSum(out, mDataSize);
    return kMemNoError;
  }
  if (expanded < CalcVersionSize(version)) return kMemWrongDataSize;
  // Clears what an earlier scene may have left in the buffer before the conversion fills it.
  std::memset(out, 0, mDataSize);
  st = ConvertData(mScratch, expanded, out, mDataSize, 0);
  if (st) return st;
  if (converted) *converted = 1;
  return kMemNoError;
}

MemStatus CSceneMemory::ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                    uint32_t outLength, uint16_t channel) {
  uint16_t in = 0, outNumber = 0;
  // The patch numbers are taken from the old blob first and put into the result after the base
  // conversion, followed by a new checksum, since the header word has changed. A number above
  // kMaxPatchNumber is carried over as 0.
  GetInPatchFromBuffer(blob, &in);
  GetOutPatchFromBuffer(blob, &outNumber);
  MemStatus st = CCollectionBase::ConvertData(blob, length, out, outLength, channel);
  if (st) return st;
  SetInPatchToBuffer(out, in);
  SetOutPatchToBuffer(out, outNumber);
  mem_BlobSetCheckSum(out, mDataSize);
  return kMemNoError;
}

MemStatus CSceneMemory::ReadFileWithExpand(uint16_t file, uint8_t* out, uint8_t* converted) {
  if (converted) *converted = 0;
  if (file >= kNumFiles) return kMemOutOfRange;
  // An empty file counts as success and leaves `out` as it was. Callers that need data must test
  // for it first, as CopyScene, ExtractIndParam and GetDataWithExpand do.
  if (!FileSize(file)) return kMemNoError;
  uint32_t size = 0;
  MemStatus st = ReadFile(file, &size, mFileBuf, mWorkSize);
  mFileBufSize = st ? 0 : size;
  if (st) return st;
  // The undo file holds a whole uncompressed scene in the current layout, so its size must be
  // exactly mDataSize and it is copied without expansion or conversion.
  if (file == 0) {
    if (size != mDataSize) return kMemWrongDataSize;
    std::memcpy(out, mFileBuf, mDataSize);
    return kMemNoError;
  }
  return ExpandConvertSceneToBuffer(mFileBuf, size, out, mDataSize, converted);
}

MemStatus CSceneMemory::WriteFileWithCompress(uint16_t file, const uint8_t* blob) {
  if (file >= kNumFiles) return kMemOutOfRange;
  if (file == 0) {
    // Its own buffer: callers may still need the stored scene in the file buffer.
    if (blob != mUndoBuf) std::memcpy(mUndoBuf, blob, mDataSize);
    mem_BlobSetCheckSum(mUndoBuf, mDataSize);
    return WriteIfSpaceAvailable(0, mDataSize, mUndoBuf);
  }
  // The compressed scene is built in mFileBuf, so `blob` must not lie in that buffer.
  const uint32_t size = CompressToBuffer(blob, mFileBuf);
  if (!size) return kMemOutOfRange;
  return WriteIfSpaceAvailable(file, size, mFileBuf);
}

MemStatus CSceneMemory::WriteUndo(const uint8_t* blob) { return WriteFileWithCompress(0, blob); }

MemStatus CSceneMemory::CopyScene(uint16_t fromFile, uint16_t toFile) {
  if (fromFile >= kNumFiles || toFile >= kNumFiles) return kMemOutOfRange;
  // Two scene files share the stored format, so the bytes are copied as they are. With file 0 on
  // either side the formats differ, and the scene goes through mConvBuf in expanded form. An empty
  // source is a success that leaves the destination unchanged.
  if (fromFile != 0 && toFile != 0) {
    const uint32_t size = FileSize(fromFile);
    if (!size) return kMemNoError;
    uint32_t got = 0;
    MemStatus st = ReadFile(fromFile, &got, mFileBuf, mWorkSize);
    if (st) return st;
    return WriteIfSpaceAvailable(toFile, got, mFileBuf);
  }
  if (!FileSize(fromFile)) return kMemNoError;
  MemStatus st = ReadFileWithExpand(fromFile, mConvBuf);
  if (st) return st;
  return WriteFileWithCompress(toFile, mConvBuf);
}

// ---- room
// ------------------------------------------------------------------------------------------

uint32_t CSceneMemory::FreeMem() const { return mFiles.FreeMem(); }

// Holds back the part of a full undo scene that the undo file does not occupy yet. With 40 sectors
// needed for it, 30 already in use and 100 free, 10 are reserved and 90 remain.
uint32_t CSceneMemory::FreeMemExceptUndo() const {
  const uint32_t undo = FileSize(0, true);
  const uint32_t work = RoundToSectors(mWorkSize);
  const uint32_t reserve = work > undo ? work - undo : 0;
  const uint32_t free = FreeMem();
  return free > reserve ? free - reserve : 0;
}

int32_t CSceneMemory::FreeMemRatio() const {
  if (!mFiles.IsInitialized()) return kFileNotInitialized;
  const uint16_t raw1 = RawOfSlot(1);
  const uint32_t initial = raw1 == kNoFile ? 0 : FileSize(raw1, true);
  // The total leaves out what user scenes cannot use: the preset in slot 1 and the undo reserve.
  // It is signed so that a result below zero is caught instead of wrapping.
  const int64_t total = int64_t(kStoreBytes) - initial - RoundToSectors(mWorkSize);
  if (total <= 0) return 0;
  return int32_t(uint64_t(FreeMemExceptUndo()) * 100 / uint64_t(total));
}

MemStatus CSceneMemory::CheckMemoryAvailable(uint16_t index, uint32_t size) const {
  uint64_t needed = RoundToSectors(size);
  uint64_t available = FreeMemExceptUndo();
  // In auto mode a slot is checked for two copies, the scene and its shadow: 3 sectors of data
  // need 6, and the sectors of both present files count as available. An index above the slots
  // means a shadow alone, which is counted once.
  if (IsSceneAutoMode()) {
    if (index < kNumSlots) {
      const uint16_t raw = RawOfSlot(index);
      if (raw != kNoFile) {
        available += FileSize(raw, true);
        // Raw 0 has no shadow file whose room could be added.
        if (raw) available += FileSize(uint16_t(raw + 100), true);
      }
      needed *= 2;
    } else {
      const uint16_t file = FileOfIndex(index);
      if (file == kNoFile) return kMemOutOfRange;
      available += FileSize(file, true);
    }
  } else {
    if (index >= kNumSlots) return kMemOutOfRange;
    const uint16_t raw = RawOfSlot(index);
    if (raw != kNoFile) available += FileSize(raw, true);
  }
  // Strict like the test in WriteIfSpaceAvailable, so an exact fit is refused in both places.
  return needed < available ? kMemNoError : kMemNoRoom;
}

// ---- data access
// -----------------------------------------------------------------------------------

MemStatus CSceneMemory::GetDataInfo(uint16_t index, const uint8_t** pointer, uint32_t* size) {
  if (size) *size = 0;
  if (!mReady || index >= kNumFiles) return kMemOutOfRange;
  const uint16_t file = index < kNumSlots ? RawOfSlot(index) : FileOfIndex(index);
  if (file == kNoFile) return kMemOutOfRange;
  if (!FileSize(file)) return kMemNotAvailable;
  uint32_t length = 0;
  // The undo scene is compressed on the way out, so the caller gets the stored format here as for
  // other files.
  if (file == 0) {
    MemStatus st = ReadFile(0, &length, mConvBuf, mWorkSize);
    if (st) return st;
    if (length != mDataSize) return kMemWrongDataSize;
    length = CompressToBuffer(mConvBuf, mFileBuf);
    if (!length) return kMemOutOfRange;
  } else {
    MemStatus st = ReadFile(file, &length, mFileBuf, mWorkSize);
    if (st) return st;
  }
  mFileBufSize = length;
  // The pointer leads into mFileBuf and holds until the next call that uses this buffer, such as a
  // title change or another read.
  if (pointer) *pointer = mFileBuf;
  if (size) *size = length;
  return kMemNoError;
}

MemStatus CSceneMemory::GetData(uint16_t index, void* out, uint32_t capacity) {
  uint32_t size = 0;
  MemStatus st = GetDataInfo(index, nullptr, &size);
  if (st) return st;
  if (!out || capacity < size) return kMemOutOfRange;
  std::memcpy(out, mFileBuf, size);
  return kMemNoError;
}

MemStatus CSceneMemory::SetData(uint16_t index, const void* stored, uint32_t size, DirtyMask mask,
                                uint8_t force) {
  MemStatus st = SetSceneDataCore(index, static_cast<const uint8_t*>(stored), size, mask, force);
  // The global paste undo is dropped only after a successful write; a refused scene leaves it
  // alone.
  if (st == kMemNoError) ClearGlobalPasteUndo();
  return st;
}

MemStatus CSceneMemory::GetDataWithExpand(uint16_t slot, uint8_t* out, uint8_t* converted) {
  if (converted) *converted = 0;
  // This test is needed because ReadFileWithExpand reports success for an empty file without
  // filling `out`.
  if (!HasValidData(slot) || slot >= kNumSlots) return kMemNotAvailable;
  return ReadFileWithExpand(GetFileIDFromRawLib(RawOfSlot(slot)), out, converted);
}

MemStatus CSceneMemory::SetDataWithCompress(uint16_t slot, const uint8_t* blob) {
  // Uses mCompBuf, so whatever mFileBuf holds survives the compression.
  const uint32_t size = CompressToBuffer(blob, mCompBuf);
  if (!size) return kMemOutOfRange;
  return SetSceneDataCore(slot, mCompBuf, size, kDirtyAll, 0);
}

MemStatus CSceneMemory::CollectParamsToBuffer(uint16_t, uint16_t, uint8_t* blob,
                                              uint8_t withChecksum) {
  const uint8_t* image = mRoot->GetSceneImageInUse();
  if (!image || !blob) return kMemNotAvailable;
  // The module and channel arguments are ignored and the whole scene image is copied. When the
  // caller passes the image itself, there is nothing to copy and its version word is left alone.
  if (blob != image) std::memcpy(blob, image, mDataSize);
  // The blob always carries the layout version it is written in.
  if (blob != image) mem_PutBE16(blob + kBlobVersionOffset, mVersion);
  if (withChecksum) mem_BlobSetCheckSum(blob, mDataSize);
  return kMemNoError;
}

uint32_t CSceneMemory::CollectParamsCompressToBuffer(uint16_t module, uint16_t channel,
                                                     uint8_t* out) {
  // Overwrites mPrevState with the current scene. A return of 0 means that collecting or
  // compressing failed.
  if (CollectParamsToBuffer(module, channel, mPrevState, 0)) return 0;
  return CompressToBuffer(mPrevState, out);
}

MemStatus CSceneMemory::GetInitialData(uint8_t* out, uint32_t length, uint16_t) {
  if (length != mDataSize || !out) return kMemWrongDataSize;
  // Slot 1 in the current layout; without one (or while converting slot 1
  // itself) the layout's defaults.
  const uint16_t raw = RawOfSlot(1);
  const uint16_t file = raw == kNoFile ? kNoFile : raw;
  uint32_t size = 0;
  // Slot 1 is used only when it is stored in the current version; an older one is not converted
  // but replaced by the defaults. Reading into mInitBuf keeps a scene in mFileBuf intact.
  if (file != kNoFile && FileSize(file) &&
      ReadFile(file, &size, mInitBuf, mWorkSize) == kMemNoError && size >= kMinStoredSize &&
      mem_GetBE16(mInitBuf + kBlobVersionOffset) == kCurrentVersion) {
    uint32_t expanded = 0;
    if (ExpandCore(mInitBuf, size, out, mDataSize, &expanded) == kMemNoError &&
        expanded == mDataSize)
      return kMemNoError;
  }
  return SetDefaultCore(0, out);
}

MemStatus CSceneMemory::SetDefault(uint16_t slot) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (IsReadOnly(slot)) return kMemReadOnly;
  MemStatus st = SetDefaultCore(0, mConvBuf);
  if (st) return st;
  std::memcpy(mConvBuf, kInitialDataTitle, kBlobTitleSize);
  // Clears the attribute byte, which removes the protect bit and the upper bits of the input patch
  // number.
  mConvBuf[kBlobAttributeOffset] = 0;
  mem_BlobSetCheckSum(mConvBuf, mDataSize);
  return WriteFileWithCompress(GetFileIDFromRawLib(RawOfSlot(slot)), mConvBuf);
}

void CSceneMemory::CopyToUndoMemory(const uint8_t* blob) {
  if (blob) WriteUndo(blob);
}

MemStatus CSceneMemory::ExtractIndParam(uint16_t slot, uint32_t element, uint32_t param,
                                        uint16_t channel, int32_t* value) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  // With the preference set, the faders of slot 1 answer with a fixed level. No scene is expanded
  // in that case, so mWork keeps its earlier content.
  if (slot == 1 && element == elem::kInputFader && param == 0 && Preference(kPrefInitialFaders)) {
    *value = kInitialFaderLevel;
    return kMemNoError;
  }
  const uint16_t file = GetFileIDFromRawLib(RawOfSlot(slot));
  if (file == kNoFile || !FileSize(file)) return kMemInvalidCheckSum;
  // The expanded scene stays in mWork, where ExtractIndParamCont reads further values without
  // going back to the file.
  MemStatus st = ReadFileWithExpand(file, mWork);
  if (st) return st;
  return ExtractIndParamCore(element, param, channel, value, mWork, mDataSize);
}

// Must follow a successful ExtractIndParam for the same slot, with nothing else using mWork in
// between. The slot number does not select the data here, apart from slot 1, which answers with
// the element's default.
MemStatus CSceneMemory::ExtractIndParamCont(uint16_t slot, uint32_t element, uint32_t param,
                                            uint16_t channel, int32_t* value) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (slot == 1) {
    if (element >= kNumElements) return kMemOutOfRange;
    *value = mTable[element]->GetIndParamDefault(param);
    return kMemNoError;
  }
  return ExtractIndParamCore(element, param, channel, value, mWork, mDataSize);
}

uint16_t CSceneMemory::GetCheckSum(uint16_t, uint32_t size) {
  // The slot argument is ignored: the checksum comes from the scene last loaded into mFileBuf, and
  // `size` must be that scene's length.
  return size >= 2 && size <= mWorkSize ? mem_BlobStoredCheckSum(mFileBuf, size) : 0;
}

bool CSceneMemory::CheckCheckSum(uint16_t, uint32_t size) {
  return size >= 2 && size <= mWorkSize && mem_BlobCheckSumValid(mFileBuf, size);
}

uint16_t CSceneMemory::GetCheckSumBuf(uint16_t, uint32_t size, const uint8_t* blob) const {
  return blob && size >= 2 ? mem_BlobStoredCheckSum(blob, size) : 0;
}

bool CSceneMemory::CheckCheckSumBuf(uint16_t, uint32_t size, const uint8_t* blob) const {
  return blob && mem_BlobCheckSumValid(blob, size);
}

// ---- headers -----------------------------------------------------------------------------------

MemStatus CSceneMemory::ReadHeader(uint16_t file, uint32_t count, uint8_t* out, uint32_t* got) {
  *got = 0;
  const uint32_t size = FileSize(file);
  // An empty file, and likewise kNoFile, gives kMemNoError with a count of 0. Callers therefore
  // have to test `got` as well as the status.
  if (!size) return kMemNoError;
  if (size < count) return kMemWrongDataSize;
  MemStatus st = mFiles.Open(file, CMemFile::kRead);
  if (st) return st;
  uint32_t length = count;
  st = mFiles.Read(file, length, out);
  mFiles.Close(file);
  if (st == kMemNoError) *got = length;
  return st;
}

// Applies an edit to the stored bytes without expanding them, so `edit` may change only the 20
// header bytes. The first pass rewrites the file the shadow flag selects; the second repeats the
// edit on the shadow if it is wanted and has data. If the second pass fails, the first file keeps
// its change.
template <class Edit>
MemStatus CSceneMemory::RewriteStored(uint16_t slot, bool withShadow, Edit edit) {
  const uint16_t raw = RawOfSlot(slot);
  if (raw == kNoFile) return kMemOutOfRange;
  uint16_t file = GetFileIDFromRawLib(raw);
  for (int pass = 0; pass < 2; ++pass) {
    uint32_t size = 0;
    if (pass == 1) {
      if (!withShadow || raw == 0) break;
      file = uint16_t(raw + 100);
      if (!FileSize(file)) break;
    }
    MemStatus st = ReadFile(file, &size, mFileBuf, mWorkSize);
    if (st) return st;
    if (size < kMinStoredSize) return kMemWrongDataSize;
    edit(mFileBuf, size);
    // The checksum covers the header, so without a new one the next ExpandCore would refuse the
    // scene.
    mem_BlobSetCheckSum(mFileBuf, size);
    st = WriteIfSpaceAvailable(file, size, mFileBuf);
    if (st) return st;
  }
  return kMemNoError;
}

// ---- titles
// ---------------------------------------------------------------------------------------

MemStatus CSceneMemory::SetTitle(uint16_t slot, const char* title, DirtyMask mask) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (IsReadOnly(slot)) return kMemReadOnly;
  if (SlotProtected(slot)) return kMemProtected;
  if (!SlotHasData(slot)) return kMemNotAvailable;
  char text[kBlobTitleSize];
  // Copied first because the checks and rewriting reuse mConvBuf and mFileBuf, and `title` might
  // point into one of them. It must supply kBlobTitleSize bytes; no terminator is needed.
  std::memcpy(text, title, kBlobTitleSize);
  MemStatus st = RewriteStored(slot, IsSceneAutoMode() && slot != 0, [&](uint8_t* blob, uint32_t) {
    std::memcpy(blob, text, kBlobTitleSize);
  });
  if (st) return st;
  if (GetCallbackEnable()) ExecLibraryCallbackProc(kLibCbTitle, mask, {nullptr, 0, slot, 0, 0});
  // If the renamed slot is the one recorded as last, the current title follows it, with some mask
  // bits taken out.
  if (LastSlot() == slot) SetCurrentTitle(0, 0, text, mask & ~kTitleMaskOff);
  return kMemNoError;
}

MemStatus CSceneMemory::SetTitleToCompressedBuffer(uint8_t* stored, uint32_t size,
                                                   const char* title) {
  if (!stored || size < kMinStoredSize) return kMemWrongDataSize;
  std::memcpy(stored, title, kBlobTitleSize);
  mem_BlobSetCheckSum(stored, size);
  return kMemNoError;
}

MemStatus CSceneMemory::GetTitle(uint16_t slot, char* out) {
  // Filled in beforehand, so an empty slot or a failed read still leaves a terminated text. `out`
  // must hold 17 bytes.
  std::memcpy(out, kLibNoDataTitle, 17);
  if (slot >= kNumSlots) return kMemOutOfRange;
  const uint16_t file = GetFileIDFromRawLib(RawOfSlot(slot));
  uint32_t got = 0;
  MemStatus st = file == kNoFile ? MemStatus(kMemOutOfRange)
                                 : ReadHeader(file, kBlobTitleSize, mConvBuf, &got);
  if (st) return st;
  if (got) {
    std::memcpy(out, mConvBuf, kBlobTitleSize);
    out[kBlobTitleSize] = 0;
  }
  return kMemNoError;
}

MemStatus CSceneMemory::GetTitleFromCompressedBuffer(const uint8_t* stored, char* out) {
  std::memcpy(out, stored, kBlobTitleSize);
  out[kBlobTitleSize] = 0;
  return kMemNoError;
}

MemStatus CSceneMemory::GetCurrentTitle(char* out) {
  for (uint32_t i = 0; i < kBlobTitleSize; ++i) out[i] = char(Param(elem::kSceneTitle, i));
  out[kBlobTitleSize] = 0;
  return kMemNoError;
}

MemStatus CSceneMemory::GetCurrentTitle(uint16_t, uint16_t, char* out) {
  return GetCurrentTitle(out);
}

MemStatus CSceneMemory::SetCurrentTitle(uint16_t, uint16_t, const char* title, DirtyMask mask) {
  // The title is kept one character per parameter, as signed values.
  for (uint32_t i = 0; i < kBlobTitleSize; ++i)
    mTable[elem::kSceneTitle]->SetIndParamAndDirty(0, i, int8_t(title[i]), mask);
  return kMemNoError;
}

// ---- version and attribute ----------------------------------------------------------------------

MemStatus CSceneMemory::GetVersion(uint16_t slot, uint16_t* version) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (IsReadOnly(slot)) {
    *version = 0;
    return kMemReadOnly;
  }
  uint32_t got = 0;
  // 18 bytes reach just past the version word, so the scene is not expanded to learn its version.
  MemStatus st = ReadHeader(GetFileIDFromRawLib(RawOfSlot(slot)), 18, mConvBuf, &got);
  if (st) return st;
  if (!got) return kMemNotAvailable;
  *version = mem_GetBE16(mConvBuf + kBlobVersionOffset);
  return kMemNoError;
}

MemStatus CSceneMemory::SetLibAttribute(uint16_t slot, uint8_t attribute) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (IsReadOnly(slot)) return kMemReadOnly;
  if (!SlotHasData(slot)) return kMemNotAvailable;
  // The shadow keeps its attribute (the edit mark after a shadow recall
  // skips byte 18 for that reason).
  return RewriteStored(slot, false, [&](uint8_t* blob, uint32_t) {
    // Replaces bits 0 and 1 alone. The upper six bits of this byte belong to the input patch
    // number and must survive.
    blob[kBlobAttributeOffset] = uint8_t((blob[kBlobAttributeOffset] & ~3) | (attribute & 3));
  });
}

MemStatus CSceneMemory::GetLibAttribute(uint16_t slot, uint8_t* attribute) {
  if (slot >= kNumSlots) return kMemOutOfRange;
  if (IsReadOnly(slot)) {
    *attribute = 0;
    return kMemReadOnly;
  }
  uint32_t got = 0;
  MemStatus st = ReadHeader(GetFileIDFromRawLib(RawOfSlot(slot)), kHeaderBytes, mConvBuf, &got);
  if (st) return st;
  if (!got) return kMemNotAvailable;
  *attribute = mConvBuf[kBlobAttributeOffset] & 3;
  return kMemNoError;
}

// Indexes above 200 report as protected and the shadows at 101 to 200 as unprotected. For a slot,
// bit 0 of the attribute decides, and an empty slot gives 0. Overwrites the start of mConvBuf.
uint8_t CSceneMemory::GetProtect(uint16_t index) {
  if (!mReady) return 0;
  if (index > 200) return 1;
  if (index > 100) return 0;
  const uint16_t file = GetFileIDFromRawLib(RawOfSlot(index));
  uint32_t got = 0;
  if (file == kNoFile || ReadHeader(file, kHeaderBytes, mConvBuf, &got) || !got) return 0;
  return mConvBuf[kBlobAttributeOffset] & 1;
}

// ---- patch links
// ------------------------------------------------------------------------------------

MemStatus CSceneMemory::SetInPatchToBuffer(uint8_t* blob, uint16_t number) {
  uint16_t w = mem_GetBE16(blob + kBlobAttributeOffset);
  // The 7-bit number is split around other fields: its upper six bits go to bits 15-10 and its
  // lowest to bit 7. Number 5 becomes 2 in the upper field and 1 in bit 7, adding 0x0880 to the
  // word.
  w = uint16_t((w & kPatchKeepIn) | (((number >> 1) & 0x3F) << 10) | ((number & 1) << 7));
  mem_PutBE16(blob + kBlobAttributeOffset, w);
  return kMemNoError;
}

MemStatus CSceneMemory::SetOutPatchToBuffer(uint8_t* blob, uint16_t number) {
  uint16_t w = mem_GetBE16(blob + kBlobAttributeOffset);
  // The output number takes bits 6-0. The mask keeps bit 7, which is the lowest bit of the input
  // number.
  w = uint16_t((w & kPatchKeepOut) | (number & 0x7F));
  mem_PutBE16(blob + kBlobAttributeOffset, w);
  return kMemNoError;
}

MemStatus CSceneMemory::GetInPatchFromBuffer(const uint8_t* blob, uint16_t* number) {
  const uint16_t w = mem_GetBE16(blob + kBlobAttributeOffset);
  // Puts the two fields together again: 0x0880 gives 2 from the upper bits, doubled to 4, plus 1
  // from bit 7, so 5. A result above kMaxPatchNumber is read as 0, meaning such a stored link is
  // not passed on.
  const uint16_t n = uint16_t(((w >> 10) << 1) | ((w >> 7) & 1));
  *number = n > kMaxPatchNumber ? 0 : n;
  return kMemNoError;
}

MemStatus CSceneMemory::GetOutPatchFromBuffer(const uint8_t* blob, uint16_t* number) {
  const uint16_t n = mem_GetBE16(blob + kBlobAttributeOffset) & 0x7F;
  *number = n > kMaxPatchNumber ? 0 : n;
  return kMemNoError;
}

MemStatus CSceneMemory::SetPatch(PatchSide side, uint16_t slot, uint16_t number, DirtyMask mask) {
  if (number > kMaxPatchNumber || slot >= kNumSlots) return kMemOutOfRange;
  // Slot 0 is exempt from the read-only rule, so the undo scene's patch links can be changed
  // although the slot is read-only otherwise.
  if (slot != 0 && IsReadOnly(slot)) return kMemReadOnly;
  if (!SlotHasData(slot)) return kMemNotAvailable;
  if (SlotProtected(slot)) return kMemProtected;
  uint16_t in = 0, out = 0;
  MemStatus st = RewriteStored(slot, IsSceneAutoMode() && slot > 1, [&](uint8_t* blob, uint32_t) {
    if (side == kInSide)
      SetInPatchToBuffer(blob, number);
    else
      SetOutPatchToBuffer(blob, number);
    // Both numbers are read back after the edit because the callback reports the pair, not just
    // the side that changed.
    GetInPatchFromBuffer(blob, &in);
    GetOutPatchFromBuffer(blob, &out);
  });
  if (st) return st;
  if (GetCallbackEnable())
    ExecLibraryCallbackProc(kLibCbPatchLink, mask, {nullptr, 0, slot, in, out});
  return kMemNoError;
}

MemStatus CSceneMemory::GetPatch(PatchSide side, uint16_t slot, uint16_t* number) {
  *number = 0;
  if (slot >= kNumSlots) return kMemOutOfRange;
  uint32_t got = 0;
  MemStatus st = ReadHeader(GetFileIDFromRawLib(RawOfSlot(slot)), kHeaderBytes, mConvBuf, &got);
  if (st) return st;
  if (!got) return kMemNotAvailable;
  return side == kInSide ? GetInPatchFromBuffer(mConvBuf, number)
                         : GetOutPatchFromBuffer(mConvBuf, number);
}

MemStatus CSceneMemory::SetInPatch(uint16_t slot, uint16_t number, DirtyMask mask) {
  return SetPatch(kInSide, slot, number, mask);
}
MemStatus CSceneMemory::SetOutPatch(uint16_t slot, uint16_t number, DirtyMask mask) {
  return SetPatch(kOutSide, slot, number, mask);
}
MemStatus CSceneMemory::GetInPatch(uint16_t slot, uint16_t* number) {
  return GetPatch(kInSide, slot, number);
}
MemStatus CSceneMemory::GetOutPatch(uint16_t slot, uint16_t* number) {
  return GetPatch(kOutSide, slot, number);
}

MemStatus CSceneMemory::SetCurrentInPatch(uint16_t number) {
  if (!mBaseAddress) return CSceneMemoryBase::SetCurrentInPatch(number);
  // With a scene image attached, the current link lives in the image's own header word; otherwise
  // the base class handles it. A number out of range is stored as 0 and not refused, and the
  // image's checksum is not renewed here.
  return SetInPatchToBuffer(mBaseAddress, number > kMaxPatchNumber ? 0 : number);
}

MemStatus CSceneMemory::SetCurrentOutPatch(uint16_t number) {
  if (!mBaseAddress) return CSceneMemoryBase::SetCurrentOutPatch(number);
  return SetOutPatchToBuffer(mBaseAddress, number > kMaxPatchNumber ? 0 : number);
}

MemStatus CSceneMemory::GetCurrentInPatch(uint16_t* number) const {
  if (!mBaseAddress) return CSceneMemoryBase::GetCurrentInPatch(number);
  return GetInPatchFromBuffer(mBaseAddress, number);
}

MemStatus CSceneMemory::GetCurrentOutPatch(uint16_t* number) const {
  if (!mBaseAddress) return CSceneMemoryBase::GetCurrentOutPatch(number);
  return GetOutPatchFromBuffer(mBaseAddress, number);
}

// ---- order
// -----------------------------------------------------------------------------------------

MemStatus CSceneMemory::CheckInsSwapCondition(uint16_t from, uint16_t to, uint16_t count,
                                              uint8_t isSwap) const {
  return mem_SlotOrderCheckMove(from, to, count, isSwap != 0, kNumSlots,
                                [this](uint16_t s) { return IsReadOnly(s); });
}

MemStatus CSceneMemory::InsertLibrary(uint16_t from, uint16_t to, uint16_t count, DirtyMask) {
  MemStatus st = CheckInsSwapCondition(from, to, count, 0);
  if (st) return st;
  // Only index table entries move. The files stay where they are, so a shadow follows its scene by
  // itself, being found through the raw number.
  mem_SlotOrderInsert(mIndexTable, from, to, count);
  return kMemNoError;
}

MemStatus CSceneMemory::SwapLibrary(uint16_t a, uint16_t b, uint16_t count, DirtyMask) {
  MemStatus st = CheckInsSwapCondition(a, b, count, 1);
  if (st) return st;
  mem_SlotOrderSwap(mIndexTable, a, b, count);
  return kMemNoError;
}

// Moving slot 3 to 7 gives insertion point 8, moving 7 to 3 gives 3. A target of 100 gives 101,
// one past the last slot, which the range test below still lets through.
MemStatus CSceneMemory::SortScene(uint16_t from, uint16_t to, DirtyMask mask) {
  // Moving down, the entry lands after `to`: counted in 32 bits so that a
  // wire number of 65,535 is refused rather than wrapping to slot 0.
  const uint32_t at = from > to ? to : uint32_t(to) + 1;
  MemStatus st =
      at > kNumSlots ? MemStatus(kMemOutOfRange) : InsertLibrary(from, uint16_t(at), 1, mask);
  if (st == kMemNoError && GetCallbackEnable())
    ExecLibraryCallbackProc(kLibCbSort, mask, {nullptr, 0, from, to, 0});
  ClearGlobalPasteUndo();
  return st;
}

MemStatus CSceneMemory::GetLibIndexTable(uint8_t* out) const {
  if (!out || !mIndexTable) return kMemOutOfRange;
  std::memcpy(out, mIndexTable, kIndexTableSize);
  return kMemNoError;
}

MemStatus CSceneMemory::SetLibIndexTable(const uint8_t* table) {
  // The table must name each raw number exactly once. Otherwise two slots would share a file, and
  // another file could no longer be reached.
  if (!table || !mIndexTable || !mem_SlotOrderIsPermutation(table, kNumSlots))
    return kMemOutOfRange;
  // Slots 0 and 1 are pinned to raw 0 and 1, since the undo scene is addressed directly as file 0
  // and slot 1 is the preset.
  if (mem_GetBE16(table) != 0 || mem_GetBE16(table + 2) != 1) return kMemOutOfRange;
  for (uint16_t s = 0; s < kNumSlots; ++s) {
    // Unchanged entries are skipped, so sending the same table again triggers no callbacks.
    // Entries are replaced one at a time, and a callback runs while later slots still have their
    // old order.
    if (std::memcmp(mIndexTable + 2 * s, table + 2 * s, 2) == 0) continue;
    std::memcpy(mIndexTable + 2 * s, table + 2 * s, 2);
    if (GetCallbackEnable() && mCallbacks[kCallbackSlotKey8])
      mCallbacks[kCallbackSlotKey8](kLibCbTitle, {mTable, 8, s, 0, 0});
  }
  ClearGlobalPasteUndo();
  return kMemNoError;
}
