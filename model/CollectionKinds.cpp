/*
 * Binds each setup-side collection to its version table, current and highest version and bank
 * count, and adapts two old blob formats before the shared collection code sees them. The simple
 * kinds differ just in the constants their constructors pass on, which are held until Initialize
 * registers them. The setup collection also installs a delivery filter and relabels version-0
 * blobs ahead of the import. The plug-in knob collection catches half-sized blobs in SetData,
 * builds a full blob in the work buffer and delivers that. Other blobs go straight to the base
 * class.
 */
#include "model/CollectionKinds.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/MemUtil.h"

// Answers 0 to hold a parameter back and 1 to deliver it. Elements not named here are delivered
// whole, so a new local setting needs its own case.
uint8_t setup_DeliverFilter(ElementTable, uint32_t element, uint32_t param, uint32_t, int32_t,
                            DirtyMask) {
  switch (element) {
    case 139:  // kSetupMeterSetup
    case 150:  // kSetupRemote
      return param == 2 ? 0 : 1;
    case 162:  // kSetupDIOParam
      return (param >= 46 && param <= 69) ? 0 : 1;
    case 173:  // kSetupSoloChOn
      return (param == 0 || param == 2) ? 0 : 1;
    case 184:  // kSetupAutomixSetup
      return param == 5 ? 0 : 1;
    case 278:  // kBackupMonitor: everything up to 21 but 4-7, 14 and 20
      if (param > 21) return 1;
      return ((param >= 4 && param <= 7) || param == 14 || param == 20) ? 1 : 0;
    default:
      return 1;
  }
}

CSimpleCollection::CSimpleCollection(CMixerMemory* root, const VerTable* table, uint16_t current,
                                     uint16_t highest, uint16_t banks)
    : CCollectionBase(root), mTableOfVersions(table), mCurrent(current), mHighest(highest) {
  mNumBanks = banks;
}

MemStatus CSimpleCollection::Initialize() {
  SetVersions(mTableOfVersions, mCurrent, mHighest);
  return FinishInitialize();
}

CPragramCollection::CPragramCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_ProgramVerTable, 0, 0, 1) {}
CControlCollection::CControlCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_ControlVerTable, 2, 4, 1) {}
CUdefLayerCollection::CUdefLayerCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_UdefRmtVerTable, 1, 1, 4) {}
CUdefKeyCollection::CUdefKeyCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_UdefKeyVerTable, 2, 3, 8) {}
CAsgnLayerCollection::CAsgnLayerCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_AsgnLayerVerTable, 0, 1, 4) {}
CSetupCollection::CSetupCollection(CMixerMemory* root)
    : CSimpleCollection(root, &_SetUpVerTable, 7, 7, 1) {}

MemStatus CSetupCollection::Initialize() {
  MemStatus st = CSimpleCollection::Initialize();
  // The filter is installed whatever status the base returned, and that status is still what the
  // caller gets.
  SetDeliverFilter(setup_DeliverFilter);
  return st;
}

MemStatus CSetupCollection::ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                       uint32_t outLength, uint16_t channel, uint8_t* converted) {
  // Both the exact length and version 0 must match; a null blob skips the test and is left to the
  // base import.
  if (blob && length == kOldBlobSize && mem_GetBE16(blob + kBlobVersionOffset) == 0) {
    // The first format is relabelled as version 1 on a copy before the import.
    // Relabelling reseals the copy, so the blob's own checksum is checked first:
    // a damaged old blob must not come out of the relabel looking sound.
    if (!mem_BlobCheckSumValid(blob, length)) return kMemInvalidCheckSum;
    std::vector<uint8_t> copy(blob, blob + length);
    // The version goes in before the checksum is set, since changing a byte afterwards would leave
    // the seal stale.
    mem_PutBE16(copy.data() + kBlobVersionOffset, 1);
    mem_BlobSetCheckSum(copy.data(), length);
    return CSimpleCollection::ImportData(copy.data(), length, out, outLength, channel, converted);
  }
  return CSimpleCollection::ImportData(blob, length, out, outLength, channel, converted);
}

CUdefPluginCollection::CUdefPluginCollection(CMixerMemory* root, const VerTable* table,
                                             uint16_t banks)
    : CSimpleCollection(root, table ? table : &_UdefPluginVerTable, 0, 1, banks) {}

MemStatus CUdefPluginCollection::SetData(uint16_t bank, const void* blob, uint32_t length,
                                         DirtyMask mask, uint8_t flag) {
  const uint8_t* bytes = static_cast<const uint8_t*>(blob);
  // The last size test matters when the full layout is itself 144 bytes: such a blob is ordinary
  // data and must not be split.
  const bool half = bytes && length == kHalfBlobSize && mVersion == 0 &&
                    mDataSize != kHalfBlobSize && mem_GetBE16(bytes + kBlobVersionOffset) == 0;
  if (!half) return CSimpleCollection::SetData(bank, blob, length, mask, flag);
  if (!mReady) return kMemNotAvailable;
  if (bank >= mNumBanks) return kMemOutOfRange;
  MemStatus st = AssembleHalfSizedData(bank, bytes, length);
  if (st) return st;
  SetConvertedFlag(1);
  // Two neighbouring half blobs share one full bank, so banks 6 and 7 both deliver to bank 3. The
  // converted flag is up just for this call and is lowered even when delivery fails.
  st = DeliverParamsFromBuffer(0, uint16_t(bank / 2), mask, mWork);
  SetConvertedFlag(0);
  return st;
}

MemStatus CUdefPluginCollection::AssembleHalfSizedData(uint16_t bank, const uint8_t* blob,
                                                       uint32_t length) {
  const VerCtrlTable* halfLayout = LayoutOf(1);
  if (!halfLayout || !CurrentLayout() || !blob || !mWork) return kMemWrongVersion;
  // Read the half blob as version 1 from a copy.
  std::vector<uint8_t> half(blob, blob + length);
  mem_PutBE16(half.data() + kBlobVersionOffset, 1);
  // The whole buffer is filled first because the loop below sets just two channels of the knob
  // row.
  MemStatus st = GetInitialData(mWork, mDataSize, uint16_t(bank / 2));
  if (st) return st;
  // Bank 5, for example, has its low bit set, so first is 2 and its knobs land on channels 2 and 3
  // of full bank 2.
  const uint16_t first = uint16_t(2 * (bank & 1));
  for (uint32_t p = 0; p < kKnobParams; ++p) {
    for (uint16_t k = 0; k < 2; ++k) {
      int32_t value = 0;
      // A parameter that can't be extracted is skipped and keeps its initial value.
      if (ExtractIndParamCore(kKnobElement, p, k, &value, half.data(), length) == kMemNoError)
        InsertIndParamToBuf(kKnobElement, p, uint16_t(first + k), value, mWork, mDataSize);
    }
  }
  // The bytes before the knob row come from the half blob.
  uint32_t offset = 0, bit = 0, rows = 0;
  if (GetIndParamOffset(CurrentLayout(), kKnobElement, 0, 0, &offset, &bit, &rows) == kMemNoError)
    std::memcpy(mWork, half.data(), std::min({offset, length, mDataSize}));
  // The copied half blob was labelled version 1, so the current version is written back, and the
  // checksum comes last to cover the finished buffer.
  mem_PutBE16(mWork + kBlobVersionOffset, mVersion);
  mem_BlobSetCheckSum(mWork, mDataSize);
  return kMemNoError;
}
