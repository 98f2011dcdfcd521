/*
 * Builds and parses the tagged record tree in memory. For writing, CPakDataEncoder owns a root
 * CPakFile: SetData maps the caller's id to its stored form and passes the record to the root,
 * which keeps a running byte size, so that End can allocate the output once and let Assemble fill
 * it recursively. For reading, CPakDataDecoder validates the file header in StartAt and then
 * returns one record per GetData call, handing over to a reused nested decoder when the file is a
 * container. Start must come before SetData or GetData, and both directions of the id mapping rest
 * on idRule.
 */
#include "stores/PakData.h"

#include <cstring>
#include <limits>

#include "model/MemUtil.h"

namespace {

// Entry position meaning that no index lists this record; End passes it for the root file.
constexpr uint32_t kNoEntry = std::numeric_limits<uint32_t>::max();

enum class IdRule { None, Upto256, Upto255, PlusOne, AsGiven, Fixed };

// PakStoredId and PakReturnedId both switch on this result, so moving a category to another rule
// changes writing and reading together. Category 0x00 falls under None: it can start a container
// but cannot be carried by a record.
IdRule idRule(uint8_t category) {
  switch (category) {
    case 0x10:
    case 0x20:
    case 0x37:
    case 0x38:
    case 0x39:
    case 0x3A:
      return IdRule::Upto256;
    case 0x31:
    case 0x32:
    case 0x33:
    case 0x34:
    case 0x35:
    case 0x36:
      return IdRule::Upto255;
    case 0x41:
    case 0x42:
    case 0x44:
      return IdRule::PlusOne;
    case 0x43:
    case 0xF0:
      return IdRule::AsGiven;
    case 0x50:
    case 0x60:
    case 0x70:
      return IdRule::Fixed;
    default:
      return IdRule::None;
  }
}

// Stands for id 256 in the Upto256 categories. Their ids 0 to 255 are stored unchanged, so the two
// cannot collide.
constexpr uint16_t kStoredId256 = 0xFFFE;

}  // namespace

bool PakCategoryAccepted(uint8_t category) {
  return category == 0x00 || category == 0x10 || category == 0x20 ||
         (category >= 0x31 && category <= 0x3A) || (category >= 0x41 && category <= 0x44) ||
         category == 0x50 || category == 0x60 || category == 0x70 || category == 0xF0;
}

bool PakStoredId(uint8_t category, int32_t id, uint16_t& stored) {
  switch (idRule(category)) {
    case IdRule::Upto256:
      if (id < 0 || id > 256) return false;
      stored = id == 256 ? kStoredId256 : uint16_t(id);
      return true;
    case IdRule::Upto255:
      if (id < 0 || id > 255) return false;
      stored = uint16_t(id);
      return true;
    case IdRule::PlusOne:
      // Id 0 is stored as 1, and PakReturnedId takes the 1 off again.
      stored = uint16_t(id + 1);
      return true;
    case IdRule::AsGiven:
      stored = uint16_t(id);
      return true;
    case IdRule::Fixed:
      stored = 0;
      return true;
    case IdRule::None:
      break;
  }
  return false;
}

int32_t PakReturnedId(uint8_t category, uint16_t stored) {
  switch (idRule(category)) {
    case IdRule::Upto256:
      return stored == kStoredId256 ? 256 : stored;
    case IdRule::PlusOne:
      // The subtraction wraps within 16 bits: a stored 0 comes back as 65535, not as -1.
      return uint16_t(stored - 1);
    case IdRule::Fixed:
      // The caller's id was not stored for these categories, so 256 is returned whatever the entry
      // holds.
      return 256;
    default:
      return stored;
  }
}

// --- writer records ----------------------------------------------------------

CPakRecHdr::~CPakRecHdr() = default;

uint32_t CPakRecHdr::GetSize() const { return 8; }

uint32_t CPakRecHdr::Assemble(uint8_t*, uint32_t pos, uint32_t) const { return pos; }

bool CPakRecHdr::AddData(uint16_t, const uint8_t*, uint32_t) { return false; }

// The position written is counted from the start of the whole output, also for records inside a
// nested file. The decoder compares it with its own absolute position.
void CPakRecHdr::WriteEntry(uint8_t* out, uint32_t entryPos, uint32_t pos) const {
  if (entryPos == kNoEntry) return;
  mem_PutBE16(out + entryPos, mEntryId);
  mem_PutBE16(out + entryPos + 2, 0);
  mem_PutBE32(out + entryPos + 4, pos);
}

void CPakRecHdr::WriteHeader(uint8_t* out, uint32_t pos) const {
  out[pos] = mType;
  out[pos + 1] = mPad;
  mem_PutBE16(out + pos + 2, 0);
  mem_PutBE32(out + pos + 4, mLength);
}

CPakMemRec::CPakMemRec(uint16_t storedId, const uint8_t* data, uint32_t length) {
  mEntryId = storedId;
  mType = kPakDataRecord;
  // The low bit of mPad tells the reader that a zero byte was appended. Five payload bytes are
  // stored with mPad 1 and mLength 6, and GetData returns length 5.
  mPad = uint8_t(length & 1);
  mLength = length + mPad;
  mPayload.assign(data, data + length);
  if (mPad) mPayload.push_back(0);
}

uint32_t CPakMemRec::GetSize() const { return 8 + mLength; }

uint32_t CPakMemRec::Assemble(uint8_t* out, uint32_t pos, uint32_t entryPos) const {
  WriteEntry(out, entryPos, pos);
  WriteHeader(out, pos);
  if (!mPayload.empty()) std::memcpy(out + pos + 8, mPayload.data(), mPayload.size());
  return pos + 8 + mLength;
}

CPakFile::CPakFile(uint16_t format, uint8_t category)
    : mCategory(category),
      mContainerFlag(category == 0 ? kPakContainerFlag : 0),
      mFormat(format),
      mLastCategory(category) {
  mEntryId = category;
  mType = kPakFileRecord;
  // Counts the info block alone. The index record and the children follow outside this length, and
  // StartAt insists on the value 8.
  mLength = 8;
}

uint32_t CPakFile::GetSize() const { return uint32_t(mSize); }

// Records follow each other without gaps. A leaf file with payloads of 5 and 4 bytes has its index
// entries at 24 and 32, its first child at 40, the second at 54 and its end at 66, which is also
// what mSize has added up to.
uint32_t CPakFile::Assemble(uint8_t* out, uint32_t pos, uint32_t entryPos) const {
  WriteEntry(out, entryPos, pos);
  WriteHeader(out, pos);
  mem_PutBE16(out + pos + 8, mVersion);
  out[pos + 10] = mCategory;
  out[pos + 11] = mContainerFlag;
  mem_PutBE16(out + pos + 12, mEntryCount);
  mem_PutBE16(out + pos + 14, mFormat);
  out[pos + 16] = kPakIndexRecord;
  out[pos + 17] = 0;
  mem_PutBE16(out + pos + 18, 0);
  mem_PutBE32(out + pos + 20, 8 * uint32_t(mEntryCount));
  uint32_t childEntry = pos + 24;
  uint32_t childPos = childEntry + 8 * uint32_t(mEntryCount);
  for (const auto& child : mChildren) {
    childPos = child->Assemble(out, childPos, childEntry);
    childEntry += 8;
  }
  return childPos;
}

bool CPakFile::AddData(uint16_t storedId, const uint8_t* data, uint32_t length) {
  if (mEntryCount >= kPakMaxEntries) return false;
  mChildren.emplace_back(new CPakMemRec(storedId, data, length));
  ++mEntryCount;
  // The extra 8 bytes are the child's entry in this file's index.
  mSize += 8 + mChildren.back()->GetSize();
  return true;
}

bool CPakFile::AddRecord(uint8_t category, uint16_t storedId, const uint8_t* data,
                         uint32_t length) {
  if (!IsContainer()) {
    if (category != mCategory) return false;
    return AddData(storedId, data, length);
  }
  if (category == 0) return false;
  // Only the latest nested file is extended, which keeps the order of the calls: categories A, A,
  // B, A give three nested files.
  if (category == mLastCategory && !mChildren.empty()) {
    // The cast needs children of a container to be CPakFile objects, so records must enter a
    // container through AddRecord and not through its AddData.
    auto* nested = static_cast<CPakFile*>(mChildren.back().get());
    const uint64_t before = nested->mSize;
    if (!nested->AddData(storedId, data, length)) return false;
    // The container has to grow by exactly what the nested file grew, or the buffer End allocates
    // would not match what Assemble writes.
    mSize += nested->mSize - before;
    return true;
  }
  if (mEntryCount >= kPakMaxEntries) return false;
  std::unique_ptr<CPakFile> nested(new CPakFile(mFormat, category));
  if (!nested->AddData(storedId, data, length)) return false;
  mSize += 8 + nested->mSize;
  mChildren.push_back(std::move(nested));
  ++mEntryCount;
  mLastCategory = category;
  return true;
}

// --- writer ------------------------------------------------------------------

bool CPakDataEncoder::Start(uint16_t format, uint8_t category) {
  mRoot.reset();
  mOutput.clear();
  // The earlier tree is already gone here, so after a refused category SetData returns 0 and End
  // returns null.
  if (!PakCategoryAccepted(category)) return false;
  mRoot.reset(new CPakFile(format, category));
  return true;
}

uint32_t CPakDataEncoder::SetData(uint8_t category, int32_t id, const uint8_t* data,
                                  uint32_t length) {
  if (!mRoot || (!data && length)) return 0;
  uint16_t stored = 0;
  if (!PakStoredId(category, id, stored)) return 0;
  // Offsets are 32-bit: refuse a record that could push the file past them.
  const uint64_t added = 8 + 8 + uint64_t(length) + 1 + 24 + 8;
  // The bound assumes the dearest case, a new nested file. For 5 payload bytes it is 54, the exact
  // cost; for an even length it is one byte more. Staying within 32 bits also keeps GetSize from
  // cutting off mSize.
  if (uint64_t(mRoot->GetSize()) + added > std::numeric_limits<uint32_t>::max()) return 0;
  if (!mRoot->AddRecord(category, stored, data, length)) return 0;
  return length;
}

const uint8_t* CPakDataEncoder::End(uint32_t& size) {
  size = 0;
  if (!mRoot) return nullptr;
  // Assemble writes through a raw pointer without checking bounds and relies on this size being
  // exact. A further End refills mOutput, so pointers from an earlier End should not be kept
  // across it.
  mOutput.assign(mRoot->GetSize(), 0);
  size = mRoot->Assemble(mOutput.data(), 0, kNoEntry);
  return mOutput.data();
}

// --- reader ------------------------------------------------------------------

CPakDataDecoder::CPakDataDecoder() = default;
CPakDataDecoder::~CPakDataDecoder() = default;

bool CPakDataDecoder::Start(uint16_t format, const uint8_t* buffer, uint32_t length,
                            uint32_t offset) {
  mBuffer = buffer;
  mLength = buffer ? length : 0;
  mFormat = format;
  return StartAt(offset, 0);
}

const uint8_t* CPakDataDecoder::Fail() {
  mError = true;
  mStarted = false;
  return nullptr;
}

bool CPakDataDecoder::StartAt(uint32_t offset, int depth) {
  mDepth = depth;
  mStarted = false;
  // Marked as failed first, so that each early return below leaves the decoder in the error state;
  // only the end of the method clears it.
  mError = true;
  mNestedActive = false;
  const uint64_t p = offset;
  if (!mBuffer || p + 24 > mLength) return false;
  const uint8_t* f = mBuffer + p;
  if (f[0] != kPakFileRecord || mem_GetBE32(f + 4) != 8) return false;
  mVersion = mem_GetBE16(f + 8);
  mCategory = f[10];
  mContainerFlag = f[11];
  mEntryCount = mem_GetBE16(f + 12);
  mFileFormat = mem_GetBE16(f + 14);
  if (mVersion > kPakInfoVersion || f[16] != kPakIndexRecord) return false;
  const uint64_t indexLength = mem_GetBE32(f + 20);
  // Once the whole index is known to lie in the buffer, GetData and OpenNested can read entries up
  // to mIndexEnd without further bounds checks.
  if (indexLength != 8 * uint64_t(mEntryCount) || p + 24 + indexLength > mLength) return false;
  mNextEntry = p + 24;
  mIndexEnd = mNextEntry + indexLength;
  mNextChild = mIndexEnd;
  if (mCategory != 0) {
    if (mContainerFlag != 0) return false;
  } else {
    // A container holds leaf files only: containers do not nest.
    if (mContainerFlag != kPakContainerFlag || depth > 0) return false;
    // An empty container (what the writer makes without records) is
    // accepted and yields no records.
    if (mEntryCount > 0) {
      // Opening the first nested file here lets Start report it when malformed, rather than the
      // first GetData.
      if (!OpenNested()) return false;
    }
  }
  mStarted = true;
  mError = false;
  return true;
}

bool CPakDataDecoder::OpenNested() {
  const uint8_t* e = mBuffer + mNextEntry;
  const uint16_t id = mem_GetBE16(e);
  const uint32_t offset = mem_GetBE32(e + 4);
  mNextEntry += 8;
  // A nested file's entry id is its category, so 0 would mean a container inside a container.
  if (id == 0 || offset != mNextChild) return false;
  if (!mNested) mNested.reset(new CPakDataDecoder());
  mNested->mBuffer = mBuffer;
  mNested->mLength = mLength;
  mNested->mFormat = mFormat;
  if (!mNested->StartAt(offset, mDepth + 1)) return false;
  mNestedActive = true;
  return true;
}

const uint8_t* CPakDataDecoder::GetData(uint8_t& category, int32_t& id, uint32_t& length) {
  if (!mStarted) return nullptr;
  if (mCategory == 0) {
    for (;;) {
      if (mNestedActive) {
        if (const uint8_t* r = mNested->GetData(category, id, length)) return r;
        if (mNested->HasError()) return Fail();
        // A null without an error means the nested file was read to its end, and the next one must
        // begin exactly there.
        mNextChild = mNested->EndOffset();
        mNestedActive = false;
      }
      if (mNextEntry >= mIndexEnd) {
        mStarted = false;
        return nullptr;
      }
      if (!OpenNested()) return Fail();
    }
  }
  if (mNextEntry >= mIndexEnd) {
    mStarted = false;
    return nullptr;
  }
  const uint8_t* e = mBuffer + mNextEntry;
  const uint16_t stored = mem_GetBE16(e);
  const uint64_t offset = mem_GetBE32(e + 4);
  mNextEntry += 8;
  if (offset != mNextChild || offset + 8 > mLength) return Fail();
  const uint8_t* r = mBuffer + offset;
  const uint32_t pad = r[1] & 1u;
  const uint32_t storedLength = mem_GetBE32(r + 4);
  // A set pad bit with a stored length of 0 is refused, as the subtraction of the pad below would
  // wrap around.
  if (r[0] != kPakDataRecord || storedLength < pad || offset + 8 + storedLength > mLength)
    return Fail();
  mNextChild = offset + 8 + storedLength;
  category = mCategory;
  id = PakReturnedId(mCategory, stored);
  length = storedLength - pad;
  return r + 8;
}
