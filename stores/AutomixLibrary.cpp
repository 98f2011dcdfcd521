/*
 * Keeps one expanded working automix and a set of compressed entries in memory, and moves data
 * between them. A library number is first translated through the index table into a record, so
 * reordering rewrites the table and moves no blob. Store and Recall both pass through
 * ExpandChecked, which tests signature and room and expands into a scratch image, and then
 * SetCurrentData, which replaces the working copy. The room checks share one account: the working
 * body plus the writable entries, in whole blocks, set against the editor's capacity and, where
 * asked, the console's figures. The table must hold a valid order before a number is used, which
 * the constructor sees to.
 */
#include "stores/AutomixLibrary.h"
#include "model/ElementIds.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/Library.h"
#include "model/MemUtil.h"
#include "stores/Lh5.h"
#include "stores/SlotOrder.h"

namespace {
constexpr uint32_t kParamCurrentSize = 1;
constexpr uint32_t kParamFreeSize = 2;
constexpr uint32_t kParamTotalSize = 3;
constexpr uint32_t kSignatureOffset = 4;
constexpr uint32_t kBodySizeOffset = 36;
constexpr uint32_t kTitleOffset = 40;
constexpr uint32_t kProtectOffset = 57;
constexpr char kSignature[] = "AmxFile ";  // compared with its terminating 0 (byte 12)
// The array's size counts the terminating 0, so 4 + 9 = 13 bytes must be present before the
// signature can be compared.
constexpr uint32_t kSignatureEnd = kSignatureOffset + sizeof kSignature;  // 13

// Rounds up to whole 1,024-byte blocks: 0 stays 0, 1 becomes 1,024 and 1,025 becomes 2,048. The
// 64-bit parameter keeps the addition from wrapping for sizes near the 32-bit limit.
uint32_t RoundToBlocks(uint64_t size) {
  return uint32_t((size + CAutomixLibrary::kBlockSize - 1) / CAutomixLibrary::kBlockSize *
                  CAutomixLibrary::kBlockSize);
}
}  // namespace

// ---- records -----------------------------------------------------------------------------

MemStatus CAmxMemFile::Read(uint8_t* out, uint32_t length) const {
  if (!out || length == 0) return kMemOutOfRange;
  if (size == 0 || data.empty()) return kMemNoData;
  // Both lengths are tested because size and data are public fields that can be set separately;
  // the copy must stay inside the vector whatever size says.
  if (size < length || data.size() < length) return kMemWrongDataSize;
  std::memcpy(out, data.data(), length);
  return kMemNoError;
}

MemStatus CAmxMemFile::Write(const uint8_t* source, uint32_t length) {
  if (!source || length == 0) return kMemOutOfRange;
  // The source must not point into this record's own data, since assign may overwrite or release
  // it while reading. The size is set last, so it changes only once the bytes are in place.
  data.assign(source, source + length);
  size = length;
  return kMemNoError;
}

void CAmxMemFile::Clear() {
  data.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back too.
  data.shrink_to_fit();
  size = 0;
}

MemStatus CAmxMemFile::CopyAmxFile(CAmxMemFile& other) const {
  if (size == 0 || data.empty()) return kMemNoData;
  // Copying a record onto itself is a successful no-op. The block size of the target is left as it
  // was.
  if (&other != this) {
    other.data = data;
    other.size = size;
  }
  return kMemNoError;
}

CAutomixLibrary* amx_InitAmxLibrary(ElementTable table) {
  // The nothrow form turns a failed allocation into a null return, which the caller has to test.
  CAutomixLibrary* library = new (std::nothrow) CAutomixLibrary();
  if (!library) return nullptr;
  library->Initialize(table);
  library->SetToDefault();
  return library;
}

void amx_TerminateAmxLibrary(CAutomixLibrary* library) { delete library; }

// ---- library ---------------------------------------------------------------------------------

CAutomixLibrary::CAutomixLibrary() { LibIndexTableInitialize(); }

// These two wrappers expose the codec to callers. CompressData and ExpandData call the mem_Lh5
// functions directly, so a change made here does not reach the stored format.
int32_t CAutomixLibrary::DeCompress(const uint8_t* source, int32_t sourceLength,
                                    uint8_t* destination, int32_t capacity) {
  return mem_Lh5Decomp(source, sourceLength, destination, capacity);
}

int32_t CAutomixLibrary::Compress(const uint8_t* source, int32_t length, uint8_t* destination) {
  return mem_Lh5Comp(source, length, destination);
}

CAutomixLibrary::~CAutomixLibrary() = default;

// Binds the element table, empties the records and restores the index order. The working automix
// and the online flag are not touched; SetToDefault clears the working automix but keeps the table
// and the flag.
void CAutomixLibrary::Initialize(ElementTable table) {
  mTable = table;
  for (CAmxMemFile& e : mEntries) e = CAmxMemFile{};
  LibIndexTableInitialize();
}

void CAutomixLibrary::SetToDefault() {
  for (CAmxMemFile& e : mEntries) e = CAmxMemFile{};
  mCurrentBody.clear();
  mCurrentBody.shrink_to_fit();
  mCurrentSize = 0;
  std::memset(mCurrentHeader, 0, kHeaderSize);
  LibIndexTableInitialize();
}

// ---- helpers -------------------------------------------------------------------------------

bool CAutomixLibrary::HasSignature(const uint8_t* blob, uint32_t size) const {
  return size >= kSignatureEnd &&
         std::memcmp(blob + kSignatureOffset, kSignature, sizeof kSignature) == 0;
}

// Receives no length, so the caller must supply at least 13 readable bytes. HasSignature is the
// variant that checks the length first.
MemStatus CAutomixLibrary::CheckDataCompatibility(const uint8_t* blob) const {
  if (!blob) return kMemOutOfRange;
  return std::memcmp(blob + kSignatureOffset, kSignature, sizeof kSignature) == 0
             ? kMemNoError
             : kMemInvalidCheckSum;
}

MemStatus CAutomixLibrary::ExpandCopyToUndo(uint16_t number) {
  if (number == 0 || number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  CAmxMemFile* from = GetFile(number);
  CAmxMemFile* undo = GetFile(0);
  if (!from || !undo) return kMemOutOfRange;
  // The body size is read from bytes 36-39, so the record must be longer than a header before its
  // buffer is read.
  if (from->size <= kHeaderSize) return kMemWrongDataSize;
  const uint64_t expanded = GetOrgDataSizeFromBuffer(from->data.data());
  // The expanded size comes from the blob itself. Bounding it by 7,251,968 before the resize keeps
  // a wrong field from asking for up to 4 GB.
  if (expanded > kLocalCapacity) return kMemNoRoom;
  std::vector<uint8_t> image;
  try {
    image.resize(size_t(expanded));
  } catch (const std::bad_alloc&) {
    return kMemBufferTooSmall;
  }
  // Expansion goes into a scratch image, so the record behind number 0 keeps its old content when
  // a chunk turns out to be bad.
  const MemStatus st = ExpandData(from->data.data(), from->size, image.data(), uint32_t(expanded));
  if (st) return st;
  return undo->Write(image.data(), uint32_t(image.size()));
}

// Resolves a library number in two steps: the table holds a big-endian 16-bit record index per
// number, and that index picks the record. If the cell for number 3 holds 5, number 3 means
// mEntries[5]. Both values are range-checked, and a null return means that one of them was out of
// range.
CAmxMemFile* CAutomixLibrary::GetFile(uint16_t number) {
  if (number >= kNumEntries) return nullptr;
  const uint16_t entry = mem_GetBE16(mIndexTable + 2 * number);
  return entry < kNumEntries ? &mEntries[entry] : nullptr;
}

uint32_t CAutomixLibrary::ConsoleFigure(uint32_t param) const {
  // Without an element table each console figure reads as 0, which the callers see as no memory at
  // all on the console.
  return mTable ? uint32_t(mTable[elem::kAutomixInfo]->GetIndParam(0, param)) : 0;
}

// ---- capacity ---------------------------------------------------------------------------------

uint32_t CAutomixLibrary::GetBlockSize(uint16_t number) {
  CAmxMemFile* f = GetFile(number);
  return f ? f->Occupied() : 0;
}

// Counts the body only: the 1,024-byte header of the working automix is not charged. A body of
// 3,000 bytes counts as 3,072.
uint32_t CAutomixLibrary::GetCurrentBlockSizeLocal() const { return RoundToBlocks(mCurrentSize); }
uint32_t CAutomixLibrary::GetCurrentBlockSizeRemote() const {
  return ConsoleFigure(kParamCurrentSize);
}
uint32_t CAutomixLibrary::GetTotalMemSizeRemote() const { return ConsoleFigure(kParamTotalSize); }
uint32_t CAutomixLibrary::GetFreeMemSizeRemote() const { return ConsoleFigure(kParamFreeSize); }

// Adds the working body and the entries that are not read-only. With the default read-only range
// of 0 to 0, the record behind number 0 is left out, so an expanded undo copy uses up no capacity.
uint32_t CAutomixLibrary::GetUsedMemSize() {
  uint64_t used = GetCurrentBlockSizeLocal();
  for (uint16_t n = 0; n < kNumEntries; ++n)
    if (!IsReadOnly(n)) used += GetBlockSize(n);
  return uint32_t(std::min<uint64_t>(used, 0xFFFFFFFFu));
}

uint32_t CAutomixLibrary::GetFreeMemSizeLocal() {
  const uint32_t used = GetUsedMemSize();
  // Yields 0 rather than wrapping when more is used than the capacity holds.
  return used > mCapacity ? 0 : mCapacity - used;
}

// The working automix is about to be replaced, so its own blocks count as room. With no entries
// stored and a 3,000-byte body, 7,248,896 bytes are free and adding 3,072 gives back the full
// 7,251,968.
uint32_t CAutomixLibrary::CurrentRoom() {
  return GetFreeMemSizeLocal() + GetCurrentBlockSizeLocal();
}

uint32_t CAutomixLibrary::GetFreeMemSizeOverwriteCurrent(uint8_t useConsole) {
  const uint32_t room = CurrentRoom();
  if (useConsole && mOnLine) {
    // Summed in 64 bits so that two large console figures cannot wrap to a small one. The console
    // can only lower the result, never raise it above the local room.
    const uint64_t console = uint64_t(GetFreeMemSizeRemote()) + GetCurrentBlockSizeRemote();
    if (console < room) return uint32_t(console);
  }
  return room;
}

// Takes the smaller of the local and, on request while online, the console's free size, then adds
// the blocks that the entry being replaced gives up. An out-of-range number adds nothing.
uint32_t CAutomixLibrary::GetFreeMemSizeOverwriteLibrary(uint16_t number, uint8_t useConsole) {
  uint32_t base = GetFreeMemSizeLocal();
  if (useConsole && mOnLine && GetFreeMemSizeRemote() < base) base = GetFreeMemSizeRemote();
  if (number < kNumEntries) base += GetBlockSize(number);
  return base;
}

MemStatus CAutomixLibrary::CheckRemoteMemCapacity() {
  // Online, the total reported by the console is the limit; offline, the editor's own capacity is.
  // Usage is the local figure in both cases.
  const uint32_t total = mOnLine ? GetTotalMemSizeRemote() : mCapacity;
  return total < GetUsedMemSize() ? kMemNoRoom : kMemNoError;
}

// ---- sizes -------------------------------------------------------------------------------------

bool CAutomixLibrary::HasValidData(uint16_t number) {
  CAmxMemFile* f = GetFile(number);
  return f && f->size != 0 && !f->data.empty();
}

uint32_t CAutomixLibrary::GetDataSize(uint16_t number) {
  CAmxMemFile* f = GetFile(number);
  return f ? f->size : 0;
}

uint32_t CAutomixLibrary::GetCurrentDataSize() const {
  return mCurrentSize ? kHeaderSize + mCurrentSize : 0;
}

// Reports the size after expansion, header included, as the header states it, whereas GetDataSize
// reports the bytes actually stored. Entries shorter than a header give 0 because the size field
// may not be there.
uint32_t CAutomixLibrary::GetOrgDataSize(uint16_t number) {
  CAmxMemFile* f = GetFile(number);
  if (!f || f->size < kHeaderSize) return 0;
  return GetOrgDataSizeFromBuffer(f->data.data());
}

uint32_t CAutomixLibrary::GetOrgDataSizeFromBuffer(const uint8_t* blob) const {
  if (!blob) return 0;
  // Added in 64 bits and capped at 0xFFFFFFFF, so a huge body size stays huge and fails later room
  // checks instead of wrapping to a small number. The buffer must hold at least 40 bytes.
  return uint32_t(
      std::min<uint64_t>(uint64_t(kHeaderSize) + mem_GetBE32(blob + kBodySizeOffset), 0xFFFFFFFFu));
}

// ---- compression
// ----------------------------------------------------------------------------------

uint32_t CAutomixLibrary::CompressBound(uint32_t size) {
  if (size <= kHeaderSize) return kHeaderSize;
  const uint64_t body = size - kHeaderSize;
  const uint64_t chunks = (body + kChunkSize - 1) / kChunkSize;
  const uint64_t bound =
      kHeaderSize + chunks * (4 + uint64_t(mem_Lh5CompBound(int32_t(kChunkSize))));
  return uint32_t(std::min<uint64_t>(bound, 0xFFFFFFFFu));
}

MemStatus CAutomixLibrary::CompressData(const uint8_t* blob, uint32_t size, uint8_t* out,
                                        uint32_t* outSize, uint32_t capacity) {
  if (outSize) *outSize = 0;
  if (!blob || !out || size == 0 || size <= kHeaderSize) return kMemOutOfRange;
  // Checked once for the worst case, because the loop below writes without testing the room left.
  if (capacity < CompressBound(size)) return kMemBufferTooSmall;
  // The body size at offset 36 is copied, not computed, so the input header must already state
  // size - 1,024; otherwise ExpandData rejects the result.
  std::memcpy(out, blob, kHeaderSize);
  uint32_t pos = kHeaderSize;
  uint32_t chunks = 0;
  for (uint32_t at = kHeaderSize; at < size; at += kChunkSize, ++chunks) {
    // The last piece may be short: a 5,000-byte body is cut into 2,048, 2,048 and 904. The stream
    // is written 4 bytes ahead, leaving space for its length, which is known only afterwards.
    const uint32_t piece = std::min(kChunkSize, size - at);
    const int32_t n = mem_Lh5Comp(blob + at, int32_t(piece), out + pos + 4);
    if (n <= 0) return kMemOutOfRange;
    mem_PutBE32(out + pos, uint32_t(n));
    pos += 4 + uint32_t(n);
  }
  // Has to follow the header copy, which would otherwise overwrite the count. The header's
  // original first four bytes are lost in the compressed form.
  mem_PutBE32(out, chunks);
  if (outSize) *outSize = pos;
  return kMemNoError;
}

MemStatus CAutomixLibrary::ExpandData(const uint8_t* blob, uint32_t size, uint8_t* out,
                                      uint32_t capacity) {
  // Length before content: the signature is read only from a blob that
  // holds at least the header.
  if (!blob || size == 0 || size <= kHeaderSize) return kMemOutOfRange;
  if (!HasSignature(blob, size)) return kMemInvalidCheckSum;
  // The header's body size fixes the exact output length; the chunks must add up to it at the end.
  // A 64-bit sum keeps a body size near 4 GB from passing the capacity test by wrapping.
  const uint64_t expanded = uint64_t(kHeaderSize) + mem_GetBE32(blob + kBodySizeOffset);
  if (capacity < expanded) return kMemBufferTooSmall;
  if (!out) return kMemOutOfRange;
  std::memcpy(out, blob, kHeaderSize);
  uint64_t written = kHeaderSize;
  uint64_t pos = kHeaderSize;
  const uint32_t chunks = mem_GetBE32(blob);
  // The chunk count is not checked beforehand: each round uses up at least 8 input bytes, so a
  // count that is too high ends in an error once the input runs out. On an error, out may already
  // hold some expanded chunks.
  for (uint32_t i = 0; i < chunks; ++i) {
    if (size - pos < 4) return kMemWrongDataSize;
    const uint32_t c = mem_GetBE32(blob + pos);
    // The stream starts with its own expanded length, so it needs at least 4 bytes. The comparison
    // subtracts from size rather than adding to pos, and pos never exceeds size, so neither side
    // wraps.
    if (c < 4 || c > size - pos - 4) return kMemWrongDataSize;
    const uint8_t* stream = blob + pos + 4;
    const uint32_t n = mem_GetBE32(stream);
    // Keeps written at or below expanded. With expanded at 6,024 and 5,120 bytes written, 904
    // remain, so a chunk claiming 905 is refused before it is decoded.
    if (n > kChunkSize || n > expanded - written) return kMemWrongDataSize;
    const int32_t got = mem_Lh5Decomp(stream, int32_t(c), out + written, int32_t(n));
    if (got < 0 || uint32_t(got) != n) return kMemWrongDataSize;
    written += n;
    pos += 4 + uint64_t(c);
  }
  return written == expanded ? kMemNoError : kMemWrongDataSize;
}

// ---- entries
// -----------------------------------------------------------------------------------------

MemStatus CAutomixLibrary::SetData(uint16_t number, const uint8_t* blob, uint32_t size,
                                   uint8_t useConsole, uint8_t ignoreProtect) {
  if (number == 0) return kMemNotAvailable;
  if (!blob || size == 0 || number >= kNumEntries) return kMemOutOfRange;
  // Only the signature is tested, not the full header or the chunks. An entry can therefore be
  // shorter than 1,024 bytes, which is why the title and protect methods check the size again.
  if (!HasSignature(blob, size)) return size < kSignatureEnd ? kMemOutOfRange : kMemInvalidCheckSum;
  // The unrounded size is enough for the local limit: the capacity is exactly 7,082 blocks and
  // usage is counted in whole blocks, so a size that fits also fits once rounded up.
  if (size > GetFreeMemSizeOverwriteLibrary(number, useConsole)) return kMemNoRoom;
  if (!ignoreProtect && HasValidData(number) && GetProtect(number)) return kMemProtected;
  CAmxMemFile* f = GetFile(number);
  if (!f) return kMemOutOfRange;
  try {
    f->data.assign(blob, blob + size);
  } catch (const std::bad_alloc&) {
    *f = CAmxMemFile{};
    return kMemBufferTooSmall;
  }
  f->size = size;
  return kMemNoError;
}

MemStatus CAutomixLibrary::GetData(uint16_t number, uint8_t* out, uint32_t capacity) {
  if (number == 0) return kMemNotAvailable;
  if (capacity == 0 || !out || number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  CAmxMemFile* f = GetFile(number);
  if (capacity < f->size) return kMemBufferTooSmall;
  std::memcpy(out, f->data.data(), f->size);
  return kMemNoError;
}

MemStatus CAutomixLibrary::Store(uint16_t number, const uint8_t* blob, uint32_t size) {
  if (size == 0 || !blob || number >= kNumEntries) return kMemOutOfRange;
  if (IsReadOnly(number)) return kMemReadOnly;
  if (HasValidData(number) && GetProtect(number)) return kMemProtected;
  // Validate and expand before the entry changes, so that a store never
  // keeps an entry while reporting a failure.
  std::vector<uint8_t> image;
  MemStatus st = ExpandChecked(blob, size, 0, &image);
  if (st) return st;

  CAmxMemFile* f = GetFile(number);
  // The new entry can take more blocks than the old one and shrink the room ExpandChecked
  // measured. If that room was 10,240 bytes and the entry grows by two blocks, 8,192 remain, and a
  // 9,000-byte body that passed before is now refused.
  CAmxMemFile previous = *f;  // put back when the current automix refuses
  st = SetData(number, blob, size, 0, 0);
  if (st) return st;
  st = SetCurrentData(image.data(), uint32_t(image.size()), 0);
  if (st) *f = std::move(previous);
  return st;
}

MemStatus CAutomixLibrary::Recall(uint16_t number) {
  if (number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  // The console's limit is applied here whenever it is online, which is why the expansion below is
  // called with useConsole 0.
  uint64_t room = CurrentRoom();
  if (mOnLine)
    room = std::min<uint64_t>(room, uint64_t(GetFreeMemSizeRemote()) + GetCurrentBlockSizeRemote());
  if (room < GetOrgDataSize(number)) return kMemNoRoom;
  if (number == 0) return kMemNoError;
  CAmxMemFile* f = GetFile(number);
  const std::vector<uint8_t> copy = f->data;
  return SetCurrentDataWithExpand(copy.data(), f->size, 0);
}

MemStatus CAutomixLibrary::Clear(uint16_t number) {
  if (number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  if (IsReadOnly(number)) return kMemReadOnly;
  if (GetProtect(number)) return kMemProtected;
  *GetFile(number) = CAmxMemFile{};
  return kMemNoError;
}

// ---- titles and protect
// -----------------------------------------------------------------------------

MemStatus CAutomixLibrary::GetTitle(uint16_t number, char* out) {
  // Written before the checks, so the caller has a printable title even when an error is returned
  // or the entry is shorter than its header. The buffer must hold 17 bytes in each case.
  std::memcpy(out, kLibNoDataTitle, 17);
  if (number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  CAmxMemFile* f = GetFile(number);
  if (f->size >= kHeaderSize) GetTitleFromBuffer(f->data.data(), out);
  return kMemNoError;
}

MemStatus CAutomixLibrary::GetTitleFromBuffer(const uint8_t* blob, char* out) {
  std::memcpy(out, blob + kTitleOffset, 16);
  out[16] = 0;
  return kMemNoError;
}

MemStatus CAutomixLibrary::SetTitleToBuffer(uint8_t* blob, const char* title) {
  // Copies exactly 16 bytes without stopping at a terminating 0, so the title must be a full
  // 16-byte field, padded by the caller. The 0 goes to byte 56, just before the protect flag at
  // 57.
  std::memcpy(blob + kTitleOffset, title, 16);
  blob[kTitleOffset + 16] = 0;
  return kMemNoError;
}

MemStatus CAutomixLibrary::SetTitle(uint16_t number, const char* title) {
  if (number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  if (IsReadOnly(number)) return kMemReadOnly;
  if (GetProtect(number)) return kMemProtected;
  CAmxMemFile* f = GetFile(number);
  // An entry shorter than its header has no title to change.
  if (f->size < kHeaderSize) return kMemWrongDataSize;
  SetTitleToBuffer(f->data.data(), title);
  return kMemNoError;
}

uint8_t CAutomixLibrary::GetProtect(uint16_t number) {
  // An unknown number counts as protected, so a caller that tests only this value will not try to
  // write to it. An empty entry counts as unprotected.
  if (number >= kNumEntries) return 1;
  if (!HasValidData(number)) return 0;
  CAmxMemFile* f = GetFile(number);
  return f->size >= kHeaderSize ? f->data[kProtectOffset] : 0;
}

MemStatus CAutomixLibrary::SetProtectToBuffer(uint8_t* blob, uint8_t on) {
  if (!blob) return kMemNotAvailable;
  blob[kProtectOffset] = on ? 1 : 0;
  return kMemNoError;
}

MemStatus CAutomixLibrary::SetProtect(uint16_t number, uint8_t on) {
  if (number >= kNumEntries) return kMemOutOfRange;
  if (!HasValidData(number)) return kMemNoData;
  // The current protect state is deliberately not a reason to refuse here: a protected entry could
  // otherwise never be unprotected.
  CAmxMemFile* f = GetFile(number);
  if (f->size < kHeaderSize) return kMemWrongDataSize;
  return SetProtectToBuffer(f->data.data(), on);
}

// ---- current automix
// ------------------------------------------------------------------------------

MemStatus CAutomixLibrary::SetCurrentData(const uint8_t* blob, uint32_t size, uint8_t useConsole,
                                          uint8_t) {
  if (!blob || size == 0) return kMemOutOfRange;
  if (size <= kHeaderSize) return kMemWrongDataSize;
  if (!HasSignature(blob, size)) return kMemInvalidCheckSum;
  const uint32_t body = size - kHeaderSize;
  // Only the body is held against the room, matching GetCurrentBlockSizeLocal, which leaves the
  // header out as well.
  if (body > GetFreeMemSizeOverwriteCurrent(useConsole)) return kMemNoRoom;
  try {
    mCurrentBody.assign(blob + kHeaderSize, blob + size);
  } catch (const std::bad_alloc&) {
    return kMemBufferTooSmall;
  }
  // Header and size follow the body allocation, the one step that can fail, so a failed allocation
  // leaves both of them describing the previous automix.
  std::memcpy(mCurrentHeader, blob, kHeaderSize);
  mCurrentSize = body;
  return kMemNoError;
}

MemStatus CAutomixLibrary::ExpandChecked(const uint8_t* blob, uint32_t size, uint8_t useConsole,
                                         std::vector<uint8_t>* image) {
  if (!blob || size <= kHeaderSize) return kMemOutOfRange;
  if (!HasSignature(blob, size)) return kMemInvalidCheckSum;
  const uint64_t expanded = uint64_t(kHeaderSize) + mem_GetBE32(blob + kBodySizeOffset);
  // Comes before the resize, so a blob claiming a body larger than the room is refused without
  // allocating for it. It also keeps expanded small enough for the 32-bit casts below.
  if (expanded - kHeaderSize > GetFreeMemSizeOverwriteCurrent(useConsole)) return kMemNoRoom;
  try {
    image->resize(size_t(expanded));
  } catch (const std::bad_alloc&) {
    return kMemBufferTooSmall;
  }
  return ExpandData(blob, size, image->data(), uint32_t(expanded));
}

MemStatus CAutomixLibrary::SetCurrentDataWithExpand(const uint8_t* blob, uint32_t size,
                                                    uint8_t useConsole, uint8_t) {
  // A failed expansion is reported, the current automix left as it was.
  std::vector<uint8_t> image;
  MemStatus st = ExpandChecked(blob, size, useConsole, &image);
  if (st) return st;
  return SetCurrentData(image.data(), uint32_t(image.size()), useConsole);
}

MemStatus CAutomixLibrary::GetCurrentData(uint8_t* out, uint32_t capacity) {
  if (!mCurrentSize) return kMemNoData;
  if (!out || capacity == 0) return kMemOutOfRange;
  if (capacity < kHeaderSize + uint64_t(mCurrentSize)) return kMemBufferTooSmall;
  std::memcpy(out, mCurrentHeader, kHeaderSize);
  std::memcpy(out + kHeaderSize, mCurrentBody.data(), mCurrentSize);
  return kMemNoError;
}

MemStatus CAutomixLibrary::GetCurrentDataWithCompress(uint8_t* out, uint32_t* outSize,
                                                      uint32_t capacity) {
  if (outSize) *outSize = 0;
  if (!mCurrentSize) return kMemNoData;
  // Header and body are kept in separate buffers, while CompressData needs one contiguous blob, so
  // they are joined in a temporary image first. The output capacity must reach
  // CompressBound(GetCurrentDataSize()).
  std::vector<uint8_t> image(kHeaderSize + size_t(mCurrentSize));
  MemStatus st = GetCurrentData(image.data(), uint32_t(image.size()));
  if (st) return st;
  return CompressData(image.data(), uint32_t(image.size()), out, outSize, capacity);
}

MemStatus CAutomixLibrary::ClearCurrent() {
  if (!mCurrentSize) return kMemNoData;
  mCurrentBody.clear();
  mCurrentBody.shrink_to_fit();
  mCurrentSize = 0;
  std::memset(mCurrentHeader, 0, kHeaderSize);
  return kMemNoError;
}

void CAutomixLibrary::GetCurrentHeader(uint8_t* out) const {
  std::memcpy(out, mCurrentHeader, kHeaderSize);
}
// Replaces all 1,024 bytes unchecked and leaves the body alone. The new header must carry the
// signature and a body size equal to mCurrentSize, because compression copies it and a later
// expansion depends on both.
void CAutomixLibrary::SetCurrentHeader(const uint8_t* header) {
  std::memcpy(mCurrentHeader, header, kHeaderSize);
}

// ---- index table and order
// ------------------------------------------------------------------------

void CAutomixLibrary::LibIndexTableInitialize() { mem_SlotOrderIdentity(mIndexTable, kNumEntries); }

void CAutomixLibrary::GetLibIndexTable(uint8_t* out) const {
  std::memcpy(out, mIndexTable, kIndexTableSize);
}

MemStatus CAutomixLibrary::SetLibIndexTable(const uint8_t* table) {
  // A repeated index would make two numbers share one record, counted twice in the usage, and
  // leave another record out of reach. Everything is checked on the caller's table before the
  // copy, so a refusal changes nothing.
  if (!table || !mem_SlotOrderIsPermutation(table, kNumEntries)) return kMemOutOfRange;
  for (uint16_t s = 0; s < kNumEntries; ++s)
    if (IsReadOnly(s) && mem_GetBE16(table + 2 * s) != s) return kMemOutOfRange;
  std::memcpy(mIndexTable, table, kIndexTableSize);
  return kMemNoError;
}

// Hands the slot rules to the shared order code, with IsReadOnly as the test for slots that must
// stay put. Insert and swap differ only in the isSwap flag.
MemStatus CAutomixLibrary::CheckMove(uint16_t from, uint16_t to, uint16_t count,
                                     bool isSwap) const {
  return mem_SlotOrderCheckMove(from, to, count, isSwap, kNumEntries,
                                [this](uint16_t s) { return IsReadOnly(s); });
}

MemStatus CAutomixLibrary::InsertLibrary(uint16_t from, uint16_t to, uint16_t count, uint32_t) {
  MemStatus st = CheckMove(from, to, count, false);
  if (st) return st;
  // Only the table is reordered, so pointers from GetFile stay valid but may now belong to a
  // different library number. The mask argument is ignored, here and in SwapLibrary.
  mem_SlotOrderInsert(mIndexTable, from, to, count);
  return kMemNoError;
}

MemStatus CAutomixLibrary::SwapLibrary(uint16_t a, uint16_t b, uint16_t count, uint32_t) {
  MemStatus st = CheckMove(a, b, count, true);
  if (st) return st;
  mem_SlotOrderSwap(mIndexTable, a, b, count);
  return kMemNoError;
}
