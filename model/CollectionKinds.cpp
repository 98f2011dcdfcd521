#include "model/CollectionKinds.h"

#include <cstring>
#include <vector>

#include "model/MemUtil.h"

uint8_t setup_DeliverFilter(ElementTable, uint32_t element, uint32_t param, uint32_t, int32_t,
                            DirtyMask)
{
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
    : CCollectionBase(root), mTableOfVersions(table), mCurrent(current), mHighest(highest)
{
    mNumBanks = banks;
}

MemStatus CSimpleCollection::Initialize()
{
    SetVersions(mTableOfVersions, mCurrent, mHighest);
    return FinishInitialize();
}

CPragramCollection::CPragramCollection(CMixerMemory* root) : CSimpleCollection(root, &_ProgramVerTable, 0, 0, 1) {}
CControlCollection::CControlCollection(CMixerMemory* root) : CSimpleCollection(root, &_ControlVerTable, 2, 4, 1) {}
CUdefLayerCollection::CUdefLayerCollection(CMixerMemory* root) : CSimpleCollection(root, &_UdefRmtVerTable, 1, 1, 4) {}
CUdefKeyCollection::CUdefKeyCollection(CMixerMemory* root) : CSimpleCollection(root, &_UdefKeyVerTable, 2, 3, 8) {}
CAsgnLayerCollection::CAsgnLayerCollection(CMixerMemory* root) : CSimpleCollection(root, &_AsgnLayerVerTable, 0, 1, 4) {}
CSetupCollection::CSetupCollection(CMixerMemory* root) : CSimpleCollection(root, &_SetUpVerTable, 7, 7, 1) {}

MemStatus CSetupCollection::Initialize()
{
    MemStatus st = CSimpleCollection::Initialize();
    SetDeliverFilter(setup_DeliverFilter);
    return st;
}

MemStatus CSetupCollection::ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                       uint32_t outLength, uint16_t channel, uint8_t* converted)
{
    if (blob && length == kOldBlobSize && mem_GetBE16(blob + kBlobVersionOffset) == 0) {
        // The first format is relabelled as version 1 on a copy before the import.
        std::vector<uint8_t> copy(blob, blob + length);
        mem_PutBE16(copy.data() + kBlobVersionOffset, 1);
        mem_BlobSetCheckSum(copy.data(), length);
        return CSimpleCollection::ImportData(copy.data(), length, out, outLength, channel, converted);
    }
    return CSimpleCollection::ImportData(blob, length, out, outLength, channel, converted);
}
