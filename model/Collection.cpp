/*
 * Packs element parameters into blobs and unpacks them again, converting blobs of older layout
 * versions on the way in. One layout walk yields the offsets for sizing, collecting, delivering
 * and converting, so these agree on where a value lies. Data goes out from the elements through
 * the collect methods, and comes in through validation and conversion into the work buffer, then
 * value by value into the elements. The work buffer is shared by reads, writes and scene delivery,
 * so its contents last only until the next of them. Versions must be set before the sizes are
 * computed, and the data calls refuse to run until that has succeeded.
 */
#include "model/Collection.h"
#include "model/ElementIds.h"

#include <algorithm>
#include <cstring>

#include "model/MemUtil.h"
#include "model/MixerMemory.h"

// Number of live collections: the constructor adds one and the destructor takes one off.
int32_t CCollectionBase::sNumAllocatedForClass = 0;

namespace {

// Needs as many entries as mModuleNum, because both copies of it use sizeof mModuleNum as the
// length.
const uint16_t kModuleCounts[10] = {40, 8, 8, 0, 2, 0, 4, 1, 1, 0};

// Walks a layout by the packing rules. visit(row, param, kind, offset) gets
// the offset of the parameter's first channel; returns the (even) blob size.
template <class KindFn, class Visit>
uint32_t WalkLayout(const VerCtrlTable* layout, KindFn kindOf, Visit visit) {
  uint32_t off = 0;
  for (uint32_t i = 0; i < layout->count; ++i) {
    const VerCtrlRow& r = layout->rows[i];
    const uint32_t n = r.channels;
    for (uint32_t p = r.firstParam; p <= r.lastParam; ++p) {
      const uint32_t kind = kindOf(r.element, p);
      // Size 0 marks a bit kind. Wider values start at a multiple of their size: at offset 18,
      // size 4 gives (18 + 3) / 4 * 4 = 20.
      const uint32_t size = mem_KindSize(kind);
      if (size == 0) {
        // A visitor that returns false ends the walk, and the result is then the offset of that
        // parameter, not the blob size. Bit parameters pack eight channels to a byte and each
        // starts on a new byte, so 10 channels take 2 bytes.
        if (!visit(r, p, kind, off)) return off;
        off += (n + 7) / 8;
      } else {
        // Empty runs take no room and no alignment, as in the areas.
        if (n && size > 1) off = (off + size - 1) / size * size;
        if (!visit(r, p, kind, off)) return off;
        off += size * n;
      }
    }
  }
  // Rounds up to whole words, 21 to 22 for example. The checksum goes into the last word of this
  // size, not behind it.
  return (off + 1) & ~1u;
}

// Byte offset of value k of a row that starts at base, and its bit within that byte:
// blobs are read and written with the element's value layout (CElement::LoadKindValue).
inline uint32_t ValueOffset(uint32_t base, uint32_t size, uint32_t k, uint32_t* bit) {
  // For bit kinds, value 10 of a row at base 40 is bit 2 of byte 41.
  if (size == 0) {
    *bit = k & 7;
    return base + k / 8;
  }
  *bit = 0;
  return base + k * size;
}

// Stored value of an element (scene redirection applied), no limit check.
int32_t LoadStored(const CElement* el, uint32_t channel, uint32_t param, uint32_t kind) {
  // A parameter without storage reads as 0, so delivering 0 to it counts as no change.
  const uint8_t* arr = el->GetIndParamAddress(param);
  return arr ? CElement::LoadKindValue(arr, kind, channel) : 0;
}

// Writes the storage without going through SetIndParam, so the caller has to mark the value dirty
// itself. Does nothing for a parameter without storage.
void StoreStored(CElement* el, uint32_t channel, uint32_t param, uint32_t kind, int32_t value) {
  if (uint8_t* arr = el->GetIndParamAddress(param))
    CElement::StoreKindValue(arr, kind, channel, value);
}

}  // namespace

// Neither this nor mem_BlobSetCheckSum swaps bytes, so the two agree on the word. With an odd
// length the last byte is left out: length 23 puts the word at byte 20.
uint16_t mem_BlobStoredCheckSum(const uint8_t* blob, uint32_t length) {
  uint16_t w;
  std::memcpy(&w, blob + (length / 2 - 1) * 2, 2);
  return w;
}

// Has to follow the last change to a blob; InsertIndParamToBuf, for one, changes values without
// refreshing the checksum.
void mem_BlobSetCheckSum(uint8_t* blob, uint32_t length) {
  const uint16_t w = mem_CalcCheckSum(blob, length);
  std::memcpy(blob + (length / 2 - 1) * 2, &w, 2);
}

// The length is tested first because length / 2 - 1 would wrap around below 2 and address memory
// far outside the blob.
bool mem_BlobCheckSumValid(const uint8_t* blob, uint32_t length) {
  return length >= 2 && mem_BlobStoredCheckSum(blob, length) == mem_CalcCheckSum(blob, length);
}

// ---------------------------------------------------------------------------

CCollectionBase::CCollectionBase(CMixerMemory* root) : mRoot(root) {
  std::memcpy(mModuleNum, kModuleCounts, sizeof mModuleNum);
  // Without a root there is no element table; collecting and delivering then return an error, and
  // KindOf reports the bit kind.
  mTable = root ? root->GetElementTable() : nullptr;
  ++sNumAllocatedForClass;
}

// The work buffer goes back to the root it came from, so the root must outlive the collection.
CCollectionBase::~CCollectionBase() {
  if (mRoot && mWork) mRoot->DeallocateMemory(mWork);
  --sNumAllocatedForClass;
}

// Leaves mReady at 0: until FinishInitialize has run, GetData, SetData and DeliverParamsFromBuffer
// return kMemNotAvailable.
MemStatus CCollectionBase::Initialize() { return kMemNoError; }

// Must run before FinishInitialize, which derives its sizes from these versions. The highest
// version is cut to what the table holds, and a current version above it has no layout.
void CCollectionBase::SetVersions(const VerTable* table, uint16_t current, uint16_t highest) {
  mVerTable = table;
  mVersion = current;
  mHighestVersion = table ? std::min<uint16_t>(highest, table->highest) : 0;
}

// The order matters: CalcWorkSize starts from mDataSize, and AllocateMemory uses mWorkSize. The
// ready flag is set last, so a failed allocation leaves the collection unusable.
MemStatus CCollectionBase::FinishInitialize() {
  mDataSize = mFixedDataSize ? mFixedDataSize : CalcDataSize(CurrentLayout());
  mWorkSize = CalcWorkSize();
  MemStatus st = AllocateMemory();
  if (st) return st;
  mReady = 1;
  return kMemNoError;
}

// The version is the index into the table's entries, which is why it is checked against
// mHighestVersion first.
const VerCtrlTable* CCollectionBase::LayoutOf(uint16_t version) const {
  if (!mVerTable || version > mHighestVersion) return nullptr;
  return mVerTable->entries[version].layout;
}

// Unknown elements and parameters past an element's last one fall back to the bit kind, so their
// rows still take a fixed amount of room and the offsets after them stay defined.
uint32_t CCollectionBase::KindOf(uint32_t element, uint32_t param) const {
  if (!mTable || element >= kNumElements || !mTable[element]) return kKindBit;
  const CElement* el = mTable[element];
  return param < el->GetNumParams() ? el->GetIndParamKind(param) : kKindBit;
}

// A parameter whose kind changed must be measured with its old kind, or every later offset in an
// old blob shifts: 4 channels take 4 bytes at one byte each but 8 at two.
uint32_t CCollectionBase::VersionKindOf(uint16_t version, uint32_t element, uint32_t param) const {
  if (version != mVersion && mVerTable && version <= mHighestVersion) {
    const ConvSuitTable* conv = mVerTable->entries[version].conversion;
    if (conv) {
      for (uint32_t i = 0; i < conv->count; ++i)
        if (conv->rows[i].element == element && conv->rows[i].param == param)
          return conv->rows[i].oldKind;
    }
  }
  return KindOf(element, param);
}

// The visitor returns true throughout, so the walk reaches its end and returns the full size.
uint32_t CCollectionBase::LayoutSize(const VerCtrlTable* layout, uint16_t kindVersion) const {
  if (!layout) return 0;
  return WalkLayout(
      layout, [&](uint32_t e, uint32_t p) { return VersionKindOf(kindVersion, e, p); },
      [](const VerCtrlRow&, uint32_t, uint32_t, uint32_t) { return true; });
}

uint32_t CCollectionBase::CalcDataSize(const VerCtrlTable* layout) const {
  return LayoutSize(layout, mVersion);
}

uint32_t CCollectionBase::CalcVersionSize(uint16_t version) const {
  return LayoutSize(LayoutOf(version), version);
}

// Takes the largest version's size, since an older layout can be bigger than the current one: with
// 100 bytes now and 120 in an older version the buffer gets 120.
uint32_t CCollectionBase::CalcWorkSize() const {
  uint32_t size = mDataSize;
  if (mVerTable)
    for (uint16_t v = 0; v <= mHighestVersion; ++v) size = std::max(size, CalcVersionSize(v));
  return size;
}

MemStatus CCollectionBase::AllocateMemory() {
  if (!mRoot) return kMemNotAvailable;
  // Rounds bytes up to 4-byte words, 22 bytes to 6 words, and asks for at least one word even when
  // the size is 0.
  const uint32_t words = (mWorkSize + 3) / 4;
  mWork =
      static_cast<uint8_t*>(mRoot->AllocateMemory(words ? words : 1, 2, CMixerMemory::kAreaWork));
  return mWork ? kMemNoError : kMemNotAvailable;
}

// The pointer handed out is the work buffer itself, so the caller must use the data before the
// next call that fills it. If collecting fails the pointer is still set but the size is 0; on the
// earlier errors the pointer is left as it was.
MemStatus CCollectionBase::GetDataInfo(uint16_t bank, const uint8_t** pointer, uint32_t* size) {
  if (size) *size = 0;
  if (!mReady) return kMemNotAvailable;
  if (bank >= mNumBanks) return kMemOutOfRange;
  // The bank is passed on as the channel, which is how each row picks its first element channel.
  MemStatus st = CollectParamsToBuffer(0, bank, mWork, 1);
  if (pointer) *pointer = mWork;
  if (size) *size = st ? 0 : mDataSize;
  return st;
}

MemStatus CCollectionBase::GetData(uint16_t bank, void* out, uint32_t length) {
  if (!mReady) return kMemNotAvailable;
  if (bank >= mNumBanks || length < mDataSize || !out) return kMemOutOfRange;
  // Collects into the work buffer first, so the caller's memory stays untouched when collecting
  // fails.
  MemStatus st = CollectParamsToBuffer(0, bank, mWork, 1);
  if (st) return st;
  std::memcpy(out, mWork, mDataSize);
  return kMemNoError;
}

MemStatus CCollectionBase::SetData(uint16_t bank, const void* blob, uint32_t length, DirtyMask mask,
                                   uint8_t) {
  if (!mReady) return kMemNotAvailable;
  if (bank >= mNumBanks) return kMemOutOfRange;
  uint8_t converted = 0;
  // The whole blob is validated and brought to the current layout before any element changes, so a
  // rejected blob has no effect on them.
  MemStatus st =
      ImportData(static_cast<const uint8_t*>(blob), length, mWork, mWorkSize, bank, &converted);
  if (st) return st;
  // While this flag is set, delivery sends values through SetIndParam instead of storing them
  // directly. It is cleared again whether or not the delivery succeeds.
  if (converted) SetConvertedFlag(1);
  st = DeliverParamsFromBuffer(0, bank, mask, mWork);
  SetConvertedFlag(0);
  return st;
}

// k counts within the row, not from the element's channel 0. When the first row carrying the
// parameter has k or fewer channels the search fails, even if a later row also carries it.
bool CCollectionBase::FindOffset(const VerCtrlTable* layout, uint16_t kindVersion, uint32_t element,
                                 uint32_t param, uint32_t k, uint32_t* offset, uint32_t* bit,
                                 uint32_t* rowChannels, uint32_t* kind) const {
  bool found = false;
  if (!layout) return false;
  WalkLayout(
      layout, [&](uint32_t e, uint32_t p) { return VersionKindOf(kindVersion, e, p); },
      [&](const VerCtrlRow& r, uint32_t p, uint32_t kd, uint32_t off) {
        if (r.element != element || p != param) return true;
        if (k < r.channels) {
          *offset = ValueOffset(off, mem_KindSize(kd), k, bit);
          *rowChannels = r.channels;
          *kind = kd;
          found = true;
        }
        return false;  // the first row that carries the parameter wins
      });
  return found;
}

// Measures with the current kinds whatever layout is passed in. All three outputs are 0 on
// failure.
MemStatus CCollectionBase::GetIndParamOffset(const VerCtrlTable* layout, uint32_t element,
                                             uint32_t param, uint32_t channel, uint32_t* offset,
                                             uint32_t* bit, uint32_t* rowChannels) const {
  uint32_t kind = 0;
  *offset = *bit = *rowChannels = 0;
  if (FindOffset(layout, mVersion, element, param, channel, offset, bit, rowChannels, &kind))
    return kMemNoError;
  *offset = *bit = *rowChannels = 0;
  return kMemOutOfRange;
}

MemStatus CCollectionBase::LocateInBlob(uint32_t element, uint32_t param, uint16_t channel,
                                        const uint8_t* blob, uint32_t blobLength, uint32_t* offset,
                                        uint32_t* bit, uint32_t* kind, uint32_t* width) const {
  uint16_t version = 0;
  // The version comes from the blob, so older blobs can be read and edited without conversion. It
  // is read ahead of the limit check, so the blob must hold at least its first 18 bytes.
  GetVersionCore(blob, &version);
  const VerCtrlTable* layout = LayoutOf(version);
  if (!layout) return kMemWrongVersion;
  uint32_t rowChannels;
  if (!FindOffset(layout, version, element, param, channel, offset, bit, &rowChannels, kind))
    return kMemOutOfRange;
  // Bit kinds take part of one byte.
  *width = std::max<uint32_t>(1, mem_KindSize(*kind));
  const uint32_t limit = blobLength ? blobLength : mDataSize;
  // Rejects a value that only partly fits: offset 98 with width 4 needs 102 bytes and fails
  // against a limit of 100.
  if (*offset + *width > limit) return kMemOutOfRange;
  return kMemNoError;
}

// Returns kMemSameParam when the blob already holds the value, which callers should tell apart
// from a real failure.
MemStatus CCollectionBase::InsertIndParamToBuf(uint32_t element, uint32_t param, uint16_t channel,
                                               int32_t value, uint8_t* blob, uint32_t blobLength) {
  uint32_t off, bit, kind, width;
  MemStatus st = LocateInBlob(element, param, channel, blob, blobLength, &off, &bit, &kind, &width);
  if (st) return st;
  // Compare at the kind's width so that an equal value leaves the blob alone.
  uint8_t probe[4] = {};
  // The probe starts as a copy of the blob's bytes so that storing one bit keeps the other seven
  // of its byte.
  std::memcpy(probe, blob + off, width);
  CElement::StoreKindValue(probe, kind, bit, value);
  if (std::memcmp(probe, blob + off, width) == 0) return kMemSameParam;
  std::memcpy(blob + off, probe, width);
  return kMemNoError;
}

// Leaves *value alone on failure, so the caller has to supply its own default.
MemStatus CCollectionBase::ExtractIndParamCore(uint32_t element, uint32_t param, uint16_t channel,
                                               int32_t* value, const uint8_t* blob,
                                               uint32_t blobLength) {
  uint32_t off, bit, kind, width;
  MemStatus st = LocateInBlob(element, param, channel, blob, blobLength, &off, &bit, &kind, &width);
  if (st) return st;
  *value = CElement::LoadKindValue(blob + off, kind, bit);
  return kMemNoError;
}

// The flag is kept in the root, so it affects deliveries of all collections that share the root.
void CCollectionBase::SetFlipBalanceCh(uint8_t flag) {
  if (mRoot) mRoot->SetColFlipBalanceCh(flag);
}

// The base class ignores the module. The blob needs room for mDataSize bytes, and the checksum is
// added only after a successful collect.
MemStatus CCollectionBase::CollectParamsToBuffer(uint16_t, uint16_t channel, uint8_t* blob,
                                                 uint8_t withChecksum) {
  MemStatus st = CollectParamsCore(channel, blob);
  if (st == kMemNoError && withChecksum) mem_BlobSetCheckSum(blob, mDataSize);
  return st;
}

MemStatus CCollectionBase::CollectParamsCore(uint16_t channel, uint8_t* blob) {
  const VerCtrlTable* layout = CurrentLayout();
  if (!layout || !mTable) return kMemOutOfRange;
  // Padding and rows that are not collected would otherwise keep old bytes, and equal settings
  // could give different blobs and checksums.
  std::memset(blob, 0, mDataSize);
  WalkLayout(
      layout, [&](uint32_t e, uint32_t p) { return KindOf(e, p); },
      [&](const VerCtrlRow& r, uint32_t p, uint32_t kind, uint32_t off) {
        const uint32_t n = r.channels;
        const uint32_t size = mem_KindSize(kind);
        // Rows below the threshold are not read from the elements. They stay zero, except kKindS8
        // rows of element 0, which are filled with spaces.
        if (r.flags < kRowCollectThreshold) {
          if (r.element == 0 && kind == kKindS8) std::memset(blob + off, 0x20, n);
          return true;
        }
        if (r.element >= kNumElements) return true;
        const CElement* el = mTable[r.element];
        const uint32_t s = mem_RowFirstChannel(r, channel);
        // For a scene image, values of a byte or more are copied straight from the element's
        // storage. Bit kinds have size 0 and cannot be copied that way, so they go through
        // GetIndParam, as do channels past the element's end.
        const uint8_t* raw = (mSceneImage && size) ? el->GetIndParamAddress(p) : nullptr;
        for (uint32_t k = 0; k < n; ++k) {
          const uint32_t ch = s + k;
          uint32_t bit;
          const uint32_t at = ValueOffset(off, size, k, &bit);
          // The version is taken from mVersion rather than from the element, so the blob names the
          // layout it was packed with.
          if (r.element == elem::kSceneVersion) {
            CElement::StoreKindValue(blob + at, kind, bit, mVersion);
          } else if (raw && ch < el->GetNumChannels()) {
            // Source and target count differently: with s = 8, k = 2 and size 2, bytes 20-21 of
            // the storage go to off + 4.
            std::memcpy(blob + at, raw + ch * size, size);
          } else {
            CElement::StoreKindValue(blob + at, kind, bit, el->GetIndParam(ch, p));
          }
        }
        return true;
      });
  return kMemNoError;
}

MemStatus CCollectionBase::DeliverParamsFromBuffer(uint16_t, uint16_t channel, DirtyMask mask,
                                                   const uint8_t* blob) {
  if (!mReady) return kMemNotAvailable;
  // The recalling flag covers the whole delivery, and there is no early return before it is
  // cleared, so an error cannot leave it set.
  SetRecalling(1);
  MemStatus st = DeliverParamsWithEnableCore(channel, mask, 1, blob);
  SetRecalling(0);
  return st;
}

MemStatus CCollectionBase::DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask,
                                                       uint8_t enable, const uint8_t* blob) {
  // With enable 0 no value is written and the blob is not read; the delivered rows are only marked
  // dirty.
  if (!enable) return SetDirtyForElementTable(channel, mask);
  uint16_t version = 0;
  GetVersionCore(blob, &version);
  const VerCtrlTable* layout = LayoutOf(version);
  if (!layout || !mTable) return kMemWrongVersion;
  // Never walk past the buffer the blob lives in.
  if (CalcVersionSize(version) > (blob == mWork ? mWorkSize : mDataSize)) return kMemWrongDataSize;

  // The scene-image pre-pass may rewrite effect units in the blob: work on
  // the work buffer.
  if (mSceneImage && blob != mWork && mWork && mDataSize <= mWorkSize) {
    std::memcpy(mWork, blob, mDataSize);
    blob = mWork;
  }

  // Reset here so that the scene mark at the end reflects this delivery alone, including what
  // DeliverPreProcess stores.
  mStoredDirectly = 0;
  const uint8_t flip = mRoot ? mRoot->GetColFlipBalanceCh() : 0;
  const uint8_t* sceneInUse = mRoot ? mRoot->GetSceneImageInUse() : nullptr;
  // Direct storing needs both the collection's fast mode and an unconverted blob.
  const bool fast = mFastDeliver && !mConverted;

  // Row ranges of the scene image: from a row's start to the start of the
  // next row whose element has channels.
  uint32_t rowStart[512];
  // Rows beyond the 512 starts kept here are never skipped as a block; they are compared value by
  // value.
  uint32_t rowCount = std::min<uint32_t>(layout->count, 512);
  // Needs a pass of its own, because the end of a row is known only from the start of a later one.
  if (mSceneImage) {
    uint32_t idx = 0;
    const VerCtrlRow* last = nullptr;
    WalkLayout(
        layout, [&](uint32_t e, uint32_t p) { return KindOf(e, p); },
        [&](const VerCtrlRow& r, uint32_t p, uint32_t, uint32_t off) {
          if (&r != last && idx < rowCount) {
            rowStart[idx++] = off;
            last = &r;
          }
          return true;
        });
  }

  uint32_t rowIndex = 0;
  const VerCtrlRow* current = nullptr;
  bool skipRow = false;
  WalkLayout(
      layout, [&](uint32_t e, uint32_t p) { return KindOf(e, p); },
      [&](const VerCtrlRow& r, uint32_t p, uint32_t kind, uint32_t off) {
        // Runs at the first parameter of each row. The first row keeps index 0, which keeps
        // rowIndex in step with the rowStart entries.
        if (&r != current) {
          if (current) ++rowIndex;
          current = &r;
          skipRow = false;
          if (mSceneImage) {
            // Done when the walk reaches this row, so that the rows after it are compared and
            // delivered with the effect values DeliverPreProcess left in the blob.
            if (r.element == elem::kAUXPair) DeliverPreProcess(mask, 1, blob);
            if (sceneInUse && rowIndex < rowCount) {
              // The last row ends before the checksum word: with 100 bytes of data the comparison
              // stops at 98.
              uint32_t end = mDataSize >= 2 ? mDataSize - 2 : 0;
              for (uint32_t j = rowIndex + 1; j < rowCount; ++j) {
                const uint32_t e = layout->rows[j].element;
                if (e < kNumElements && mTable[e]->GetNumChannels()) {
                  end = rowStart[j];
                  break;
                }
              }
              const uint32_t start = rowStart[rowIndex];
              // A row that matches the scene image in use byte for byte is skipped whole, so
              // neither the filter nor the dirty marking runs for it.
              if (end > start && end <= mDataSize &&
                  std::memcmp(blob + start, sceneInUse + start, end - start) == 0)
                skipRow = true;
            }
          }
        }
        if (skipRow || r.element >= kNumElements) return true;
        // kNumModules is delivered even when its row lacks kRowDelivered.
        const bool delivered = (r.flags & kRowDelivered) || r.element == elem::kNumModules;
        if (!delivered) return true;
        CElement* el = mTable[r.element];
        if (el->IsReadOnly()) return true;
        // Rows flagged kRowThroughWrite go through SetIndParam even in fast mode.
        const bool direct = fast && !(r.flags & kRowThroughWrite);
        const uint32_t size = mem_KindSize(kind);
        const uint32_t s = mem_RowFirstChannel(r, channel);
        const uint32_t nch = el->GetNumChannels();
        const uint32_t realKind = p < el->GetNumParams() ? kind : kKindBit;
        // Such a parameter takes room in the blob but has no place in the element.
        if (p >= el->GetNumParams()) return true;
        for (uint32_t k = 0; k < r.channels; ++k) {
          uint32_t ch = s + k;
          if (ch >= nch) break;
          // Swaps the two channels of each pair: 0 goes to 1, 1 to 0, 6 to 7. The value is still
          // read from slot k, so only the target changes. With 5 channels, channel 4 has no
          // partner and is left out.
          if (flip && (r.element == elem::kMatrixBalance || r.element == elem::kStereoBalance)) {
            ch ^= 1;
            if (ch >= nch) continue;
          }
          uint32_t bit;
          const uint32_t at = ValueOffset(off, size, k, &bit);
          const int32_t value = CElement::LoadKindValue(blob + at, realKind, bit);
          // Unchanged values are dropped before the filter is asked, and they are not marked
          // dirty.
          if (value == LoadStored(el, ch, p, realKind)) continue;
          if (mFilter && !mFilter(mTable, r.element, p, ch, value, mask)) continue;
          // A direct store has no status to wait for and is marked at once; on the other path a
          // value is marked only if SetIndParam accepted it.
          if (direct) {
            StoreStored(el, ch, p, realKind, value);
            el->SetIndParamDirtyCore(ch, p, mask);
            mStoredDirectly = 1;
          } else if (el->SetIndParam(ch, p, value, mask) == kMemNoError) {
            el->SetIndParamDirty(ch, p, mask);
          }
        }
        return true;
      });

  RestoreModuleNum();
  // Sets the scene edit mark for values stored directly. It is sent on only when
  // SetIndParamCoreComp reports success, with the 0x64 bits taken out of the mask.
  if (mSceneImage && mStoredDirectly && elem::kBackupMemoryScene < kNumElements) {
    CElement* ms = mTable[elem::kBackupMemoryScene];
    if (ms->SetIndParamCoreComp(0, 2, 1, 1) == kMemNoError)
      ms->SetIndParamDirtyCore(0, 2, mask & ~DirtyMask(0x64));
  }
  return kMemNoError;
}

// Delivers one parameter for all channels of its element. Places come from the element's own scene
// offsets, not from a layout walk, so the blob must be a scene in the current layout.
MemStatus CCollectionBase::DeliverIndParam(uint32_t element, uint32_t param, DirtyMask mask,
                                           const uint8_t* blob) {
  if (element >= kNumElements || !mTable) return kMemOutOfRange;
  CElement* el = mTable[element];
  if (param >= el->GetNumParams()) return kMemOutOfRange;
  const uint32_t kind = el->GetIndParamKind(param);
  const bool fast = mFastDeliver && !mConverted;
  for (uint32_t ch = 0; ch < el->GetNumChannels(); ++ch) {
    uint32_t off, size, bit;
    // An error here ends the call, but channels already delivered keep their new values.
    if (el->GetIndSceneParamAddessOffset(ch, param, &off, &size, &bit)) return kMemOutOfRange;
    if (off + std::max<uint32_t>(1, size) > mDataSize) return kMemOutOfRange;
    const int32_t value = CElement::LoadKindValue(blob + off, kind, bit);
    if (value == LoadStored(el, ch, param, kind)) continue;
    if (mFilter && !mFilter(mTable, element, param, ch, value, mask)) continue;
    // On the slower path SetIndParam runs with kDirtyAll, and the caller's mask applies only to
    // the mark set afterwards.
    if (fast) {
      StoreStored(el, ch, param, kind, value);
      el->SetIndParamDirtyCore(ch, param, mask);
      mStoredDirectly = 1;
    } else if (el->SetIndParam(ch, param, value, kDirtyAll) == kMemNoError) {
      el->SetIndParamDirtyCore(ch, param, mask);
    }
  }
  return kMemNoError;
}

MemStatus CCollectionBase::DeliverPreProcess(DirtyMask mask, uint8_t enable, const uint8_t* blob) {
  if (!enable || !mSceneImage || !mTable) return kMemNoError;
  static const uint16_t kFirst[][2] = {{23, 0}, {38, 0}, {51, 0}, {29, 1},
                                       {30, 2}, {36, 1}, {44, 2}, {58, 2}};
  // These element and parameter pairs go in ahead of their rows because the validity check below
  // is given the element table. Results are ignored, so one failing pair does not stop the others.
  for (const auto& ep : kFirst) DeliverIndParam(ep[0], ep[1], mask, blob);
  // The blob is the work buffer here (see DeliverParamsWithEnableCore).
  uint8_t* work = const_cast<uint8_t*>(blob);
  uint32_t types[4];
  // All four types are gathered first, since each check takes the whole set. A type that cannot be
  // read counts as 0.
  for (uint16_t u = 0; u < 4; ++u) {
    int32_t t = 0;
    if (ExtractIndParamCore(elem::kEffect, 49, u, &t, blob, mWorkSize)) t = 0;
    types[u] = uint32_t(t);
  }
  CElement* effect = mTable[elem::kEffect];
  for (uint16_t u = 0; u < 4; ++u) {
    const MemStatus check = mem_FxTypeCombiValidity(u, types, mTable);
    // For a refused type the unit's parameters 0-54 in the blob are overwritten with the element's
    // present values, so the rows that follow carry what the unit already has.
    if (check == kEffAddOnNotEnabled || check == kEffNotAvailable) {
      for (uint32_t p = 0; p < 55; ++p)
        InsertIndParamToBuf(elem::kEffect, p, u, effect->GetIndParam(u, p), work, mWorkSize);
    } else {
      // Parameter 53 becomes 0 for kEffUnitUnavailable and 1 for any other result. The checksum is
      // not renewed, which is harmless to this delivery because it does not read it.
      InsertIndParamToBuf(elem::kEffect, 53, u, check == kEffUnitUnavailable ? 0 : 1, work,
                          mWorkSize);
    }
  }
  return kMemNoError;
}

// Marks the delivered rows without comparing values, cut to the parameters and channels each
// element has. A mask of 0 has nothing to mark and returns early.
MemStatus CCollectionBase::SetDirtyForElementTable(uint16_t channel, DirtyMask mask) {
  const VerCtrlTable* layout = CurrentLayout();
  if (!layout || !mTable) return kMemOutOfRange;
  if (mask == 0) return kMemNoError;
  for (uint32_t i = 0; i < layout->count; ++i) {
    const VerCtrlRow& r = layout->rows[i];
    if (!(r.flags & kRowDelivered) || r.element >= kNumElements) continue;
    CElement* el = mTable[r.element];
    const uint32_t s = mem_RowFirstChannel(r, channel);
    for (uint32_t p = r.firstParam; p <= r.lastParam && p < el->GetNumParams(); ++p)
      for (uint32_t k = 0; k < r.channels && s + k < el->GetNumChannels(); ++k)
        el->SetIndParamDirtyCore(s + k, p, mask);
  }
  return kMemNoError;
}

void CCollectionBase::RestoreModuleNum() {
  std::memcpy(mModuleNum, kModuleCounts, sizeof mModuleNum);
}

// Reads bytes 16 and 17 without a length check, so the blob must hold at least 18 bytes.
MemStatus CCollectionBase::GetVersionCore(const uint8_t* blob, uint16_t* version) const {
  *version = mem_GetBE16(blob + kBlobVersionOffset);
  return kMemNoError;
}

MemStatus CCollectionBase::ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                      uint32_t outLength, uint16_t channel, uint8_t* converted) {
  if (converted) *converted = 0;
  // Nothing is read from a blob too short for its header.
  if (!blob || length < kBlobMinSize) return kMemWrongDataSize;
  uint16_t version = 0;
  GetVersionCore(blob, &version);
  // The checks build on each other: the header must fit before the version is read, and the
  // version must be known before its layout size can be compared.
  if (version > mHighestVersion || !LayoutOf(version)) return kMemWrongVersion;
  // ... nor from one shorter than the layout it claims.
  if (length < CalcVersionSize(version)) return kMemWrongDataSize;
  if (!mem_BlobCheckSumValid(blob, length)) return kMemInvalidCheckSum;
  if (!out || outLength < mDataSize) return kMemBufferTooSmall;
  if (version == mVersion) {
    // A current blob must match the data size exactly, while an older one may be longer than its
    // layout.
    if (length != mDataSize) return kMemWrongDataSize;
    if (out != blob) std::memcpy(out, blob, mDataSize);
    return kMemNoError;
  }
  // Clears the output before ConvertData reads the blob, so for an older version the two must not
  // overlap.
  std::memset(out, 0, outLength);
  MemStatus st = ConvertData(blob, length, out, outLength, channel);
  if (st) return st;
  if (converted) *converted = 1;
  return kMemNoError;
}

MemStatus CCollectionBase::ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                       uint32_t outLength, uint16_t channel) {
  uint16_t oldVersion = 0;
  GetVersionCore(blob, &oldVersion);
  const VerCtrlTable* oldLayout = LayoutOf(oldVersion);
  if (oldVersion > mHighestVersion || !oldLayout) return kMemWrongVersion;
  const VerCtrlTable* newLayout = CurrentLayout();
  if (!newLayout) return kMemWrongVersion;
  if (outLength < mDataSize) return kMemBufferTooSmall;
  // Starts from a full current blob, so parameters the old layout lacks, and channels it did not
  // have, keep these initial values.
  MemStatus st = GetInitialData(out, mDataSize, channel);
  if (st) return st;

  const ConvSuitTable* conv = mVerTable->entries[oldVersion].conversion;
  WalkLayout(
      oldLayout, [&](uint32_t e, uint32_t p) { return VersionKindOf(oldVersion, e, p); },
      [&](const VerCtrlRow& r, uint32_t p, uint32_t oldKind, uint32_t off) {
        ConvertProc proc = nullptr;
        if (conv)
          for (uint32_t i = 0; i < conv->count; ++i)
            if (conv->rows[i].element == r.element && conv->rows[i].param == p)
              proc = conv->rows[i].proc;
        uint32_t newOff, newBit, newN, newKind;
        // A parameter that the current layout no longer carries is dropped.
        if (!FindOffset(newLayout, mVersion, r.element, p, 0, &newOff, &newBit, &newN, &newKind))
          return true;
        const uint32_t oldSize = mem_KindSize(oldKind);
        const uint32_t newSize = mem_KindSize(newKind);
        if (proc) {
          // Only channels present in both layouts are converted, each read with its old kind and
          // stored with its new one.
          const uint32_t n = std::min<uint32_t>(r.channels, newN);
          for (uint32_t k = 0; k < n && st == kMemNoError; ++k) {
            uint32_t ob, nb;
            const uint32_t oa = ValueOffset(off, oldSize, k, &ob);
            const uint32_t na = ValueOffset(newOff, newSize, k, &nb);
            if (oa + std::max<uint32_t>(1, oldSize) > length ||
                na + std::max<uint32_t>(1, newSize) > mDataSize)
              break;
            int32_t v = 0;
            // An error from the conversion routine ends the walk and is returned; the output is
            // then only partly converted.
            st = proc(CElement::LoadKindValue(blob + oa, oldKind, ob), &v);
            if (st == kMemNoError) CElement::StoreKindValue(out + na, newKind, nb, v);
          }
          return st == kMemNoError;
        }
        // Without a routine the bytes are copied as they are, up to the shorter run: 40 two-byte
        // channels into 48 copy 80 bytes, and the last 8 channels keep their initial values.
        const uint32_t oldBytes = oldSize ? oldSize * r.channels : (r.channels + 7) / 8;
        const uint32_t newBytes = newSize ? newSize * newN : (newN + 7) / 8;
        uint32_t n = std::min(oldBytes, newBytes);
        // Cuts the copy to what both blobs hold, down to nothing when the start is already
        // outside.
        if (off + n > length) n = off < length ? length - off : 0;
        if (newOff + n > mDataSize) n = newOff < mDataSize ? mDataSize - newOff : 0;
        std::memcpy(out + newOff, blob + off, n);
        return true;
      });
  if (st) return st;
  // The copy may have brought the old version number along, so it is replaced here, and the
  // checksum is computed after that last change.
  mem_PutBE16(out + kBlobVersionOffset, mVersion);
  mem_BlobSetCheckSum(out, mDataSize);
  return kMemNoError;
}

// kMemWrongVersion means the version has no layout; kMemNotAvailable means it has one but lists no
// conversion for this parameter.
MemStatus CCollectionBase::GetConvertInfo(uint32_t element, uint32_t param, uint16_t version,
                                          uint32_t* oldKind, ConvertProc* proc) const {
  *oldKind = 0;
  *proc = nullptr;
  if (version > mHighestVersion || !LayoutOf(version)) return kMemWrongVersion;
  const ConvSuitTable* conv = mVerTable->entries[version].conversion;
  if (!conv) return kMemNotAvailable;
  for (uint32_t i = 0; i < conv->count; ++i) {
    if (conv->rows[i].element == element && conv->rows[i].param == param) {
      *oldKind = conv->rows[i].oldKind;
      *proc = conv->rows[i].proc;
      return kMemNoError;
    }
  }
  return kMemNotAvailable;
}

// The base class takes the elements' present values as the initial data. The length must match
// exactly because CollectParamsCore writes mDataSize bytes, and no checksum is set.
MemStatus CCollectionBase::GetInitialData(uint8_t* out, uint32_t length, uint16_t channel) {
  if (length != mDataSize) return kMemWrongDataSize;
  return CollectParamsCore(channel, out);
}

void CCollectionBase::SetRecalling(uint8_t flag) {
  if (mRoot) mRoot->SetRecalling(flag);
}
