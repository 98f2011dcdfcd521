/*
 * Stores the parameter values of one mixer element, one array per parameter indexed by channel,
 * and tracks which values have changed. The constructor takes limits and kinds from descriptor
 * tables and gets its memory from the shared root object. A normal write is clamped, compared with
 * the current value, offered to the group rule, stored and then marked in up to twelve change sets
 * that readers poll and clear. Switches, callbacks and the scene redirection live in the root, so
 * they act on its elements together. Scene elements can also carry a play buffer, a second copy of
 * the values.
 */
#include "model/Element.h"
#include "model/ElementIds.h"

#include <cstring>

#include "model/AutomixWrite.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"

std::atomic<int32_t> CElement::sNumAllocatedForClass{0};

namespace {
constexpr uint32_t kParamSceneEditFlag = 2;  // kMemSceneEditFlag
constexpr uint32_t kParamGEQLimitType = 35;

// Works on integers because the delta may lead into a different memory block, where ordinary
// pointer arithmetic is undefined. A negative delta wraps round to the right address.
inline uint8_t* Shift(uint8_t* p, intptr_t delta) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(p) + uintptr_t(delta));
}

// Rounds up, so 9 bits need 2 bytes and 0 bits need none.
inline uint32_t BitsToBytes(uint32_t bits) { return (bits + 7) / 8; }
}  // namespace

CElement::CElement(const ElementDesc& description, CMixerMemory* root, uint32_t elementNumber)
    : mElementNumber(elementNumber),
      mRequire(description.Flags() & kElemFlagRequireMask),
      mDesc(description),
      mRoot(root),
      mNumChannels(description.NumChannels()),
      mNumParams(description.NumParams()),
      mNumGroups(description.NumGroups()),
      mRegion(description.Region()),
      mHasPlayBuffer((description.Flags() & kElemFlagPlayBuffer) ? 1 : 0),
      mInSceneRegion(description.Region() == kRegionScene ? 1 : 0),
      mHasEditFlags((description.Flags() & kElemFlagEditFlags) ? 1 : 0) {
  ++sNumAllocatedForClass;

  // The allocator takes the region number in the top four bits of its flags word.
  const uint32_t regionBits = mRegion << 28;
  const uint8_t* areaStart = root->GetAreaData(mRegion);
  mParams.resize(mNumParams);
  uint8_t* first = nullptr;
  uint8_t* last = nullptr;
  for (uint32_t p = 0; p < mNumParams; ++p) {
    Param& prm = mParams[p];
    const uint32_t row = description.ParamRow(p);
    // A row beyond the descriptor table reads entry 0 instead of memory past the end.
    const ParamDesc& d = gParamDesc[row < gNumParamDesc ? row : 0];
    prm.kind = d.kind;
    prm.minimum = d.minimum;
    prm.maximum = d.maximum;
    prm.defaultValue = d.defaultValue;
    prm.row = uint16_t(row);
    prm.group = description.ParamGroup(p);
    prm.size = uint8_t(mem_KindSize(d.kind));

    uint32_t count = mNumChannels;
    uint32_t sizeClass = 0;
    uint32_t bytes = mNumChannels;
    // Size 0 means one bit per channel, packed eight to a byte. The count is in units of the size
    // class while bytes is the real length: with 10 channels, a bit parameter gives count 2 and
    // bytes 2, a two-byte parameter count 10 and bytes 20.
    switch (prm.size) {
      case 0:
        count = BitsToBytes(mNumChannels);
        bytes = count;
        break;
      case 2:
        sizeClass = 1;
        bytes = 2 * mNumChannels;
        break;
      case 4:
        sizeClass = 2;
        bytes = 4 * mNumChannels;
        break;
      default:
        break;
    }
    prm.data = static_cast<uint8_t*>(root->AllocateMemory(count, sizeClass, regionBits));
    prm.play =
        mHasPlayBuffer
            ? static_cast<uint8_t*>(root->AllocateMemory(count, sizeClass, uint32_t(9) << 28))
            : nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(prm.data);
    const uintptr_t base = reinterpret_cast<uintptr_t>(areaStart);
    // The offset is kept so that a value can be located relative to its area. An array outside the
    // area, or an area without a start address, gets 0xFFFFFFFF as the mark for no offset.
    prm.regionOffset =
        (areaStart && at >= base && at - base <= CMixerMemory::kAreaCapacity[mRegion])
            ? uint32_t(at - base)
            : 0xFFFFFFFFu;
    if (!first) first = prm.data;
    last = prm.data + bytes;
  }
  // This is the span from the first array to the end of the last one, so any padding between
  // arrays is counted too. It relies on the arrays being handed out at rising addresses.
  mAllocatedBytes = first ? uint32_t(last - first) : 0;

  // Change-flag sets and automix edit flags.
  mGroupSetLength = BitsToBytes(mNumChannels * mNumGroups);
  mValueSetLength = BitsToBytes(mNumChannels * mNumParams);
  const uint32_t flagArea = uint32_t(0xF) << 28;
  for (uint32_t s = 0; s < 12; ++s) {
    // Change sets exist just for the bits the descriptor requires. Code that walks the sets must
    // therefore test the pointer before touching one.
    if (!(mRequire & (1u << s))) continue;
    const uint32_t len = SetLength(s);
    mSets[s] = static_cast<uint8_t*>(root->AllocateMemory(len, 0, flagArea));
    if (len) std::memset(mSets[s], 0, len);
  }
  if (mHasEditFlags) {
    mEditFlags = static_cast<uint8_t*>(root->AllocateMemory(mValueSetLength, 0, flagArea));
    if (mValueSetLength) std::memset(mEditFlags, 0, mValueSetLength);
  }

  // Largest number of parameters in one group.
  std::vector<uint32_t> perGroup(mNumGroups + 1, 0);
  for (const Param& prm : mParams)
    if (prm.group < perGroup.size())
      mMaxParamsInGroup = std::max(mMaxParamsInGroup, ++perGroup[prm.group]);
}

CElement::~CElement() {
  --sNumAllocatedForClass;
  if (mRoot) {
    // The pair callbacks belong to the root and not to this element, so destroying one element
    // clears them for the others as well.
    mRoot->SetChPairCallbackProc(nullptr);
    mRoot->SetBusPairCallbackProc(nullptr);
    mRoot->SetAUXPairCallbackProc(nullptr);
    for (Param& prm : mParams) mRoot->DeallocateMemory(prm.data);
  }
}

// ---- identity --------------------------------------------------------------------

uint32_t CElement::GetNumTotalElements() const { return mRoot ? mRoot->GetNumTotalElements() : 0; }

MemStatus CElement::GetElementName(char* out) const {
  GetIndString(mDesc.NameIndex(), out);
  return kMemNoError;
}

// ---- descriptor queries ----------------------------------------------------------------

int32_t CElement::GetIndParamMin(uint32_t param) const {
  return param < mNumParams ? mParams[param].minimum : 0;
}

int32_t CElement::GetIndParamMax(uint32_t param) const {
  return param < mNumParams ? mParams[param].maximum : 0;
}

// Parameters 4 to 34 of this element have limits that depend on the channel's limit type. During a
// recall the widest minimum applies, so values are accepted whether the limit type is restored
// before or after them. Reading the type can't recurse, because GetIndParam checks against the
// fixed limits.
int32_t CElement::GetIndParamMin(uint32_t param, uint32_t channel) const {
  if (mElementNumber == elem::kGEQ && param >= 4 && param <= 34 && param < mNumParams) {
    if (mRoot->GetRecalling()) return -240;
    switch (GetIndParam(channel, kParamGEQLimitType)) {
      case 1:
        return -120;
      case 2:
        return -60;
      case 3:
        return -240;
      default:
        return -150;
    }
  }
  return GetIndParamMin(param);
}

// Pairs with the minimum above: type 1 spans -120 to 120, type 2 -60 to 60, type 3 -240 to 0, and
// other types -150 to 150. The recall range of -240 to 150 covers them all.
int32_t CElement::GetIndParamMax(uint32_t param, uint32_t channel) const {
  if (mElementNumber == elem::kGEQ && param >= 4 && param <= 34 && param < mNumParams) {
    if (mRoot->GetRecalling()) return 150;
    switch (GetIndParam(channel, kParamGEQLimitType)) {
      case 1:
        return 120;
      case 2:
        return 60;
      case 3:
        return 0;
      default:
        return 150;
    }
  }
  return GetIndParamMax(param);
}

int32_t CElement::GetIndParamDefault(uint32_t param) const {
  return param < mNumParams ? mParams[param].defaultValue : 0;
}

uint32_t CElement::GetIndParamDescIndex(uint32_t param) const {
  return param < mNumParams ? mParams[param].row : 0;
}

uint32_t CElement::GetIndParamSize(uint32_t param) const {
  return param < mNumParams ? mParams[param].size : 0;
}

uint32_t CElement::GetIndParamKind(uint32_t param) const {
  return param < mNumParams ? mParams[param].kind : 0;
}

MemStatus CElement::GetIndParamName(uint32_t param, char* out) const {
  if (param >= mNumParams) return kMemOutOfRange;
  GetIndString(gParamDesc[mParams[param].row].nameIndex, out);
  return kMemNoError;
}

uint32_t CElement::GetIndParamGroup(uint32_t param) const {
  return param < mNumParams ? mParams[param].group : 0;
}

// ---- storage -----------------------------------------------------------------------------

uint8_t* CElement::ValueArray(const Param& p) const {
  return mInSceneRegion ? Shift(p.data, mRoot->GetSceneDelta()) : p.data;
}

// Values are kept big-endian whatever the host uses, and bits are packed from the lowest up, so
// channel 10 is bit 2 of byte 1. The sign bit of the kind decides how a narrow value widens: byte
// 0xF0 reads as -16 when signed and as 240 when not.
int32_t CElement::LoadKindValue(const uint8_t* array, uint32_t kind, uint32_t index) {
  const bool isSigned = (kind & kKindSignBit) != 0;
  switch (mem_KindSize(kind)) {
    case 0:
      return (array[index >> 3] >> (index & 7)) & 1;
    case 1:
      return isSigned ? int32_t(int8_t(array[index])) : int32_t(array[index]);
    case 2: {
      const uint16_t w = mem_GetBE16(array + 2 * index);
      return isSigned ? int32_t(int16_t(w)) : int32_t(w);
    }
    default:
      return int32_t(mem_GetBE32(array + 4 * index));
  }
}

// Does no range check and keeps just the low bits that fit, so 300 stored in a one-byte kind
// becomes 44. For a bit kind any non-zero value sets the bit.
void CElement::StoreKindValue(uint8_t* array, uint32_t kind, uint32_t index, int32_t value) {
  switch (mem_KindSize(kind)) {
    case 0: {
      const uint8_t bit = uint8_t(1u << (index & 7));
      if (value)
        array[index >> 3] |= bit;
      else
        array[index >> 3] &= uint8_t(~bit);
      break;
    }
    case 1:
      array[index] = uint8_t(value);
      break;
    case 2:
      mem_PutBE16(array + 2 * index, uint16_t(value));
      break;
    default:
      mem_PutBE32(array + 4 * index, uint32_t(value));
      break;
  }
}

// ---- reads ---------------------------------------------------------------------------------

int32_t CElement::GetIndParam(uint32_t channel, uint32_t param) const {
  if (param >= mNumParams) return 0;
  const Param& p = mParams[param];
  if (channel >= mNumChannels) return p.defaultValue;
  const int32_t v = LoadValue(p, ValueArray(p), channel);
  // Unsigned 32-bit values skip the limit check, since those above 0x7FFFFFFF turn negative here
  // and would fail a signed comparison.
  if (p.kind == kKindU32) return v;
  if ((v >= p.minimum && v <= p.maximum) || mRoot->GetRawRead()) return v;
  return p.defaultValue;
}

uint32_t CElement::GetIndParamBlockSize(uint32_t param) const {
  if (param >= mNumParams) return 0;
  const Param& p = mParams[param];
  return p.size ? mNumChannels * p.size : BitsToBytes(mNumChannels);
}

// Copies one parameter for the full channel count. Bits go out packed as stored, while wider
// values pass through GetIndParam, so they are range-checked and arrive in the host's byte order,
// not the big-endian storage order.
MemStatus CElement::GetIndParamBlock(uint32_t param, uint32_t bufferSize, void* buffer) const {
  if (param >= mNumParams || mNumChannels == 0) return kMemOutOfRange;
  const uint32_t need = GetIndParamBlockSize(param);
  if (bufferSize < need || !buffer) return kMemBufferTooSmall;
  const Param& p = mParams[param];
  uint8_t* out = static_cast<uint8_t*>(buffer);
  if (p.size == 0) {
    std::memcpy(out, ValueArray(p), need);
    return kMemNoError;
  }
  for (uint32_t c = 0; c < mNumChannels; ++c) {
    const int32_t v = GetIndParam(c, param);
    if (p.size == 1) {
      const uint8_t b = uint8_t(v);
      out[c] = b;
    } else if (p.size == 2) {
      const uint16_t w = uint16_t(v);
      std::memcpy(out + 2 * c, &w, 2);
    } else {
      std::memcpy(out + 4 * c, &v, 4);
    }
  }
  return kMemNoError;
}

// Copies the stored bytes between two elements without clamping, group rules or change marks; a
// caller that needs the change noticed has to mark it. Equal kinds and channel counts guarantee
// that both arrays have the same length.
MemStatus CElement::CopyIndParamBlock(uint32_t sourceElement, uint32_t sourceParam,
                                      uint32_t destinationElement, uint32_t destinationParam) {
  CElement* src = mRoot->GetElement(sourceElement);
  CElement* dst = mRoot->GetElement(destinationElement);
  if (!src || !dst || src->mNumChannels == 0 || sourceParam >= src->mNumParams ||
      destinationParam >= dst->mNumParams)
    return kMemNotAvailable;
  const Param& sp = src->mParams[sourceParam];
  const Param& dp = dst->mParams[destinationParam];
  if (sp.kind != dp.kind || src->mNumChannels != dst->mNumChannels) return kMemNotAvailable;
  // A read-only destination is never written, not even by a raw block copy.
  if (dst->IsReadOnly()) return kMemReadOnly;
  // memmove is used because source and destination may be the same array.
  std::memmove(dst->ValueArray(dp), src->ValueArray(sp), src->GetIndParamBlockSize(sourceParam));
  return kMemNoError;
}

// The count goes to values[0] and the values follow from values[1], in parameter order, so the
// buffer needs mMaxParamsInGroup + 1 entries. An unknown group zeroes that whole length. For a
// group with no parameters firstParam is left untouched.
MemStatus CElement::GetParamsInGroup(uint32_t group, uint32_t channel, uint32_t* firstParam,
                                     int32_t* values) const {
  if (group >= mNumGroups) {
    if (values) std::memset(values, 0, sizeof(int32_t) * (mMaxParamsInGroup + 1));
    return kMemOutOfRange;
  }
  int32_t count = 0;
  bool found = false;
  for (uint32_t p = 0; p < mNumParams; ++p) {
    if (mParams[p].group != group) continue;
    if (!found && firstParam) *firstParam = p;
    found = true;
    if (values) values[1 + count] = GetIndParam(channel, p);
    ++count;
  }
  if (values) values[0] = count;
  return kMemNoError;
}

// ---- writes ----------------------------------------------------------------------------------

MemStatus CElement::SetIndParamAndDirty(uint32_t channel, uint32_t param, int32_t value,
                                        DirtyMask mask) {
  const uint8_t before = mRoot->GetWriteMarks();
  mRoot->SetWriteMarks(1);
  const MemStatus st = SetIndParam(channel, param, value, mask);
  mRoot->SetWriteMarks(before);
  return st;
}

// Tells whether writing an unchanged name must still go through. That is so for parameters 0 to 7
// of the listed elements while the matching auto-copy switch is 1; the repeated write then reaches
// the group rule and the change marks instead of ending as kMemSameParam.
bool CElement::AutoCopyForcesWrite(uint32_t param) const {
  if (param >= 8) return false;
  uint32_t sw;
  switch (mElementNumber) {
    case 108:
    case 127:
      sw = 2;
      break;  // kChNameInputAutoCopy
    case 119:
    case 120:
    case 121:
    case 122:
      sw = 3;
      break;  // kChNameOutputAutoCopy
    case 155:
    case 156:
    case 157:
    case 158:
      sw = 0;
      break;  // kNameInputAutoCopy
    case 159:
    case 160:
    case 161:
      sw = 1;
      break;  // kNameOutputAutoCopy
    default:
      return false;
  }
  const CElement* names = mRoot->GetElement(elem::kSetupNameAutoCopy);
  return names && names->GetIndParam(0, sw) == 1;
}

// The full write path. The value is clamped and compared first, then the group rule may drop or
// redirect it, then it is stored and marked. kMemSameParam tells the caller that nothing was
// stored here.
MemStatus CElement::SetIndParam(uint32_t channel, uint32_t param, int32_t value, DirtyMask mask) {
  if (!InRange(channel, param)) return kMemOutOfRange;
  if (!mRoot->GetRecalling() && IsLockedByAutomix(channel, param)) return kMemEditFlagIsSet;

  const Param& p = mParams[param];
  if (p.kind != kKindU32) {
    const int32_t hi = GetIndParamMax(param, channel);
    const int32_t lo = GetIndParamMin(param, channel);
    const int32_t current = GetIndParam(channel, param);
    // Out-of-range values are pulled to the nearest limit and not refused. With limits -60 to 60,
    // a write of 90 becomes 60, and counts as unchanged if 60 is already there.
    if (value > hi || value < lo) {
      value = value > hi ? hi : lo;
      if (current == value) return kMemSameParam;
    } else if (current == value && !AutoCopyForcesWrite(param)) {
      return kMemSameParam;
    }
  }

  // Publishes the caller's mask so that code run by the rule can fetch it with
  // GetRelatedDIrtyFlag. Each exit from here on must set it back to kDirtyAll, or the mask would
  // leak into later writes.
  mRoot->SetRelatedMask(mask);
  // The record is built on these locals, and they are what the code uses after the rule has run,
  // so that a redirected address or altered value takes effect.
  uint32_t element = mElementNumber;
  uint32_t ch = channel;
  uint32_t prm = param;
  int32_t v = value;
  ElementParams record{element, ch, prm, v};

  CElement* target = this;
  if (mRoot->GetGroupPairEnable() && mProc) {
    // A rule that returns 0 has dropped the write, which the caller sees as an unchanged
    // parameter.
    if (mProc(mRoot->GetElementTable(), record, mask) == 0) {
      mRoot->SetRelatedMask(kDirtyAll);
      return kMemSameParam;
    }
    // The rule may redirect the write; an address it names that does not
    // exist is refused rather than written.
    target = mRoot->GetElement(element);
    if (!target) {
      mRoot->SetRelatedMask(kDirtyAll);
      return kMemOutOfRange;
    }
  }

  // Comparison is off because it was done above. Comparing again would stop the repeated name
  // writes that AutoCopyForcesWrite lets through.
  const MemStatus st = target->SetIndParamCoreComp(ch, prm, v, 0);
  if (st != kMemNoError) {
    mRoot->SetRelatedMask(kDirtyAll);
    return st;
  }
  // The mark goes on the target, which after a redirect is a different element from this one.
  if (mRoot->GetWriteMarks()) target->SetIndParamDirtyCore(ch, prm, mask);
  mRoot->SetRelatedMask(kDirtyAll);
  return kMemNoError;
}

// Lists the parameters whose writes don't flag the current scene as edited, even though they may
// be stored in the scene region.
bool CElement::SkipsSceneEditMark(uint32_t param) const {
  switch (mElementNumber) {
    case 0:
    case 103:
    case 104:
      return true;
    case 20:
    case 37:
      return param == 24;
    case 21:
    case 50:
    case 63:
    case 73:
    case 85:
      return param == 16;
    case 86:
      return param == 3;
    case 87:
      return param <= 15;
    case 89:
      return param == 0;
    case 90:
      return param == 72;
    default:
      return false;
  }
}

// The lowest write step: it checks the address and read-only state, stores, and flags the scene as
// edited. Clamping, group rules and change marks are left to the caller.
MemStatus CElement::SetIndParamCoreComp(uint32_t channel, uint32_t param, int32_t value,
                                        uint8_t compare) {
  // Never store outside the element's arrays, whoever asks.
  if (!InRange(channel, param)) return kMemOutOfRange;
  if (IsReadOnly()) return kMemReadOnly;
  const Param& p = mParams[param];
  uint8_t* array = ValueArray(p);
  if (compare) {
    const int32_t stored = LoadValue(p, array, channel);
    bool same;
    // Compares just as many bits as the parameter stores. A value of 300 equals a stored byte of
    // 44, because storing it would change nothing.
    switch (p.size) {
      case 0:
        same = (stored != 0) == (value != 0);
        break;
      case 1:
        same = uint8_t(stored) == uint8_t(value);
        break;
      case 2:
        same = uint16_t(stored) == uint16_t(value);
        break;
      default:
        same = stored == value;
        break;
    }
    if (same) return kMemSameParam;
  }
  StoreValue(p, array, channel, value);

  if (mInSceneRegion && mRoot->GetEditFlagMask() == 0 && !SkipsSceneEditMark(param)) {
    CElement* memory = mRoot->GetElement(elem::kBackupMemoryScene);
    // The flag is written with comparison on, so the first edit stores and marks it and later
    // edits find it already 1 and mark nothing. That also ends the recursion should the flag's own
    // element lie in the scene region.
    if (memory && memory->SetIndParamCoreComp(0, kParamSceneEditFlag, 1, 1) == kMemNoError)
      memory->SetIndParamDirtyCore(0, kParamSceneEditFlag, kDirtyBookkeeping);
  }
  return kMemNoError;
}

// Lets a rule change another parameter without running that element's own rule, so linked
// parameters can't trigger each other endlessly. The value isn't clamped, and a mark is set just
// when the stored value really changes, whatever the root's write-marks switch says.
MemStatus CElement::SetRelatedParam(uint32_t element, uint32_t channel, uint32_t param,
                                    int32_t value, DirtyMask mask) {
  CElement* target = mRoot->GetElement(element);
  if (!target || !target->InRange(channel, param)) return kMemOutOfRange;
  const MemStatus st = target->SetIndParamCoreComp(channel, param, value, 1);
  if (st != kMemNoError) return st;
  target->SetIndParamDirtyCore(channel, param, mask);
  return kMemNoError;
}

MemStatus CElement::SetIndParamAmx(uint32_t channel, uint32_t param, int32_t value) {
  return mem_SetIndParamAmx(*this, channel, param, value);
}

// Runs the rule without storing anything. Changes the rule makes to the address or value are lost
// on return, and the result alone counts; with no rule the answer is 1, meaning go ahead.
uint8_t CElement::ExecGroupProc(uint32_t channel, uint32_t param, int32_t value, DirtyMask mask) {
  if (!mProc) return 1;
  uint32_t element = mElementNumber;
  ElementParams record{element, channel, param, value};
  return mProc(mRoot->GetElementTable(), record, mask);
}

DirtyMask CElement::GetRelatedDIrtyFlag() const { return mRoot->GetRelatedMask(); }

// ---- change flags ------------------------------------------------------------------------------

uint32_t CElement::SetBitIndex(uint32_t set, uint32_t channel, uint32_t param) const {
  return set == 0 ? channel * mNumGroups + mParams[param].group : channel * mNumParams + param;
}

bool CElement::SetIsEmpty(uint32_t set) const {
  const uint8_t* bytes = mSets[set];
  const uint32_t len = SetLength(set);
  for (uint32_t i = 0; i < len; ++i)
    if (bytes[i]) return false;
  return true;
}

// A query whose mask names several sets is answered from the lowest one kept here: with sets 1 and
// 2 both kept, mask 6 looks at set 1 alone. Returns -1 if there is none.
int CElement::LowestKeptSet(DirtyMask mask) const {
  const uint32_t kept = mask & mRequire & 0xFFFu;
  for (int s = 0; s < 12; ++s)
    if ((kept & (1u << s)) && mSets[s]) return s;
  return -1;
}

// Each set bit must be matched by the set's bit in mSummary, because GetElementDirty reads the
// summary and never scans the sets.
void CElement::SetIndParamDirtyCore(uint32_t channel, uint32_t param, DirtyMask mask) {
  if (!InRange(channel, param)) return;
  for (uint32_t s = 0; s < 12; ++s) {
    if (!(mask & (1u << s)) || !mSets[s]) continue;
    const uint32_t bit = SetBitIndex(s, channel, param);
    mSets[s][bit >> 3] |= uint8_t(1u << (bit & 7));
    mSummary |= uint16_t(1u << s);
  }
}

MemStatus CElement::SetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask) {
  if (mask == 0 || !InRange(channel, param)) return kMemOutOfRange;
  // Marking a set this element doesn't keep counts as success, so callers can pass broad masks to
  // any element. A mask of 0 is an error.
  if (!(mask & mRequire)) return kMemNoError;
  SetIndParamDirtyCore(channel, param, mask);
  return kMemNoError;
}

MemStatus CElement::SetIndParamDirtyAmx(uint32_t channel, uint32_t param, DirtyMask mask) {
  return SetIndParamDirty(channel, param, mask);
}

void CElement::SetElementDirty(DirtyMask mask) {
  if (mNumChannels == 0) return;
  for (uint32_t s = 0; s < 12; ++s) {
    if (!(mask & (1u << s)) || !mSets[s]) continue;
    const uint32_t bits = mNumChannels * (s == 0 ? mNumGroups : mNumParams);
    if (bits == 0) continue;
    std::memset(mSets[s], 0xFF, bits / 8);
    // Bits past the last parameter must stay clear: nothing addresses them, so the set would never
    // again look empty. For 30 bits, three bytes become 0xFF and the last one 0x3F.
    if (bits & 7) mSets[s][bits / 8] = uint8_t((1u << (bits & 7)) - 1);
    mSummary |= uint16_t(1u << s);
  }
}

MemStatus CElement::SetAllParamDirty(DirtyMask mask) {
  if (mask == 0) return kMemOutOfRange;
  if (mask & mRequire) SetElementDirty(mask);
  return kMemNoError;
}

// Reads one mark and can clear it in the same step. In set 0, clearing drops the mark for the
// whole group on that channel, so its other parameters read as unchanged afterwards.
int CElement::GetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask, uint8_t clear) {
  if (mask == 0 || !InRange(channel, param) || !(mask & mRequire)) return 0;
  const int s = LowestKeptSet(mask);
  if (s < 0) return 0;
  const uint32_t bit = SetBitIndex(uint32_t(s), channel, param);
  uint8_t& byte = mSets[s][bit >> 3];
  const uint8_t m = uint8_t(1u << (bit & 7));
  if (!(byte & m)) return 0;
  if (clear) {
    byte &= uint8_t(~m);
    // The summary bit may fall just when no mark is left in the set, which takes a scan of the set
    // after each clear.
    if (SetIsEmpty(uint32_t(s))) mSummary &= uint16_t(~(1u << s));
  }
  return 1;
}

// Collects and clears the marks of two masks in one pass, adding to hits in order of parameter,
// then channel. Channels from channelLimit up keep their marks. In set 0 the first parameter of a
// group takes the shared mark, so a changed group yields one hit per channel. If both masks lead
// to the same set, the hit is reported under the first.
void CElement::TakeIndParamDirty(DirtyMask first, DirtyMask second, uint32_t channelLimit,
                                 std::vector<DirtyHit>& hits) {
  const auto kept = [this](DirtyMask mask) {
    return mask != 0 && (mask & mRequire) ? LowestKeptSet(mask) : -1;
  };
  const int a = kept(first), b = kept(second);
  if (a < 0 && b < 0) return;
  const auto take = [this](int s, uint32_t channel, uint32_t param) {
    if (s < 0) return false;
    const uint32_t bit = SetBitIndex(uint32_t(s), channel, param);
    uint8_t& byte = mSets[s][bit >> 3];
    const uint8_t m = uint8_t(1u << (bit & 7));
    if (!(byte & m)) return false;
    byte &= uint8_t(~m);
    return true;
  };
  const uint32_t channels = channelLimit < mNumChannels ? channelLimit : mNumChannels;
  for (uint32_t p = 0; p < mNumParams; ++p)
    for (uint32_t c = 0; c < channels; ++c) {
      // Both results are taken before the test; joining the calls with || would leave the second
      // mark standing whenever the first was set.
      const bool f = take(a, c, p);
      const bool s = take(b, c, p);
      if (f || s) hits.push_back({p, c, f, s});
    }
  // The emptiness scan runs once per set at the end and not after each cleared mark, as repeated
  // GetIndParamDirty calls would do.
  for (int s : {a, b})
    if (s >= 0 && SetIsEmpty(uint32_t(s))) mSummary &= uint16_t(~(1u << s));
}

// Clears the mark in each set the mask names, unlike GetIndParamDirty, which touches just the
// lowest one.
MemStatus CElement::ResetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask) {
  if (mask == 0 || !InRange(channel, param)) return kMemOutOfRange;
  if (!(mask & mRequire)) return kMemNoError;
  for (uint32_t s = 0; s < 12; ++s) {
    if (!(mask & (1u << s)) || !mSets[s]) continue;
    const uint32_t bit = SetBitIndex(s, channel, param);
    mSets[s][bit >> 3] &= uint8_t(~(1u << (bit & 7)));
    if (SetIsEmpty(s)) mSummary &= uint16_t(~(1u << s));
  }
  return kMemNoError;
}

MemStatus CElement::ResetAllParamDirty(DirtyMask mask) {
  if (mask == 0 || mNumChannels == 0) return kMemOutOfRange;
  if (!(mask & mRequire)) return kMemNoError;
  for (uint32_t s = 0; s < 12; ++s) {
    if (!(mask & (1u << s)) || !mSets[s]) continue;
    const uint32_t len = SetLength(s);
    if (len) std::memset(mSets[s], 0, len);
    mSummary &= uint16_t(~(1u << s));
  }
  return kMemNoError;
}

// Answers from the summary word without scanning, so it is cheap enough to ask before walking the
// parameters. As with single marks, just the lowest kept set in the mask is consulted.
int CElement::GetElementDirty(DirtyMask mask) const {
  if (mNumChannels == 0) return 0;
  const int s = LowestKeptSet(mask);
  return s < 0 ? 0 : (mSummary >> s) & 1;
}

// ---- automix edit flags ------------------------------------------------------------------------

MemStatus CElement::SetIndEditFlag(uint32_t channel, uint32_t param, uint8_t on) {
  if (!InRange(channel, param)) return kMemOutOfRange;
  // An element without edit flags accepts the call and does nothing, and its flags then read as 0.
  if (!mEditFlags) return kMemNoError;
  const uint32_t bit = channel * mNumParams + param;
  if (on)
    mEditFlags[bit >> 3] |= uint8_t(1u << (bit & 7));
  else
    mEditFlags[bit >> 3] &= uint8_t(~(1u << (bit & 7)));
  return kMemNoError;
}

int CElement::GetIndEditFlag(uint32_t channel, uint32_t param) const {
  // An address that doesn't exist reports its flag as set, the opposite of the answer for an
  // element that has no flags.
  if (!InRange(channel, param)) return 1;
  if (!mEditFlags) return 0;
  const uint32_t bit = channel * mNumParams + param;
  return (mEditFlags[bit >> 3] >> (bit & 7)) & 1;
}

bool CElement::IsLockedByAutomix(uint32_t, uint32_t) const { return false; }

// ---- play buffer
// -----------------------------------------------------------------------------------

MemStatus CElement::SetIndPlayBuffer(uint32_t channel, uint32_t param, int32_t value) {
  if (!mHasPlayBuffer || !InRange(channel, param)) return kMemOutOfRange;
  const Param& p = mParams[param];
  if (p.kind != kKindU32) {
    const int32_t hi = GetIndParamMax(param, channel);
    const int32_t lo = GetIndParamMin(param, channel);
    if (value > hi)
      value = hi;
    else if (value < lo)
      value = lo;
    if (LoadValue(p, p.play, channel) == value) return kMemSameParam;
  }
  StoreValue(p, p.play, channel, value);
  return kMemNoError;
}

int32_t CElement::GetIndPlayBuffer(uint32_t channel, uint32_t param) const {
  if (!mHasPlayBuffer || !InRange(channel, param)) return 0;
  const Param& p = mParams[param];
  return LoadValue(p, p.play, channel);
}

// Copies the raw bytes of each array from where it was allocated, with no scene delta and no range
// check. That works because both copies use the same packing.
MemStatus CElement::SyncPlayBufferWithScene() {
  if (!mHasPlayBuffer || !mInSceneRegion || mNumChannels == 0) return kMemOutOfRange;
  for (uint32_t p = 0; p < mNumParams; ++p)
    std::memcpy(mParams[p].play, mParams[p].data, GetIndParamBlockSize(p));
  return kMemNoError;
}

MemStatus CElement::SyncPlayBufferWithScene(uint32_t channel) {
  if (!mHasPlayBuffer || !mInSceneRegion || mNumChannels == 0 || channel >= mNumChannels)
    return kMemOutOfRange;
  // A single channel goes value by value, since a bit parameter shares its byte with other
  // channels. Values read this way follow the scene delta and are range-checked.
  for (uint32_t p = 0; p < mNumParams; ++p) SetIndPlayBuffer(channel, p, GetIndParam(channel, p));
  return kMemNoError;
}

// ---- addresses
// ----------------------------------------------------------------------------------------

uint8_t* CElement::GetIndParamAddress(uint32_t param) const {
  return param < mNumParams ? ValueArray(mParams[param]) : nullptr;
}

// Shared arithmetic for addresses and offsets, with Place being a pointer or a number. Channel 10
// of a two-byte parameter lies at base + 20 with bit 0; for a bit parameter it is base + 1, size
// 0, bit 2. A null p clears the outputs and reports out of range, and output pointers may be null.
template <class Place>
MemStatus CElement::ChannelPlace(const Param* p, Place base, uint32_t channel, Place* place,
                                 uint32_t* size, uint32_t* bit) {
  if (place) *place = p ? base + (p->size ? channel * p->size : channel >> 3) : Place();
  if (size) *size = p ? p->size : 0;
  if (bit) *bit = p && !p->size ? (channel & 7) : 0;
  return p ? kMemNoError : kMemOutOfRange;
}

MemStatus CElement::GetIndParamAddress(uint32_t channel, uint32_t param, uint8_t** address,
                                       uint32_t* size, uint32_t* bit) const {
  const Param* p = InRange(channel, param) ? &mParams[param] : nullptr;
  return ChannelPlace(p, p ? p->data : nullptr, channel, address, size, bit);
}

uint32_t CElement::GetIndParamRegionOffset(uint32_t param) const {
  return param < mNumParams ? mParams[param].regionOffset : 0xFFFFFFFFu;
}

// Gives a position relative to the scene area, so it holds for any scene image with the same
// arrangement. Elements outside the scene region are refused.
MemStatus CElement::GetIndSceneParamAddessOffset(uint32_t channel, uint32_t param, uint32_t* offset,
                                                 uint32_t* size, uint32_t* bit) const {
  const Param* p = mInSceneRegion && InRange(channel, param) ? &mParams[param] : nullptr;
  return ChannelPlace(p, p ? p->regionOffset : 0u, channel, offset, size, bit);
}

uint8_t* CElement::GetSceneBaseAddress() const { return mRoot->GetSceneBase(); }

MemStatus CElement::GetIndPlayBufferAddessOffset(uint32_t channel, uint32_t param, uint32_t* offset,
                                                 uint32_t* size, uint32_t* bit) const {
  const Param* p =
      mInSceneRegion && mHasPlayBuffer && InRange(channel, param) ? &mParams[param] : nullptr;
  // The play arrays have no stored offset, so it is worked out from the root's play buffer base on
  // each call.
  return ChannelPlace(p, p ? uint32_t(p->play - mRoot->GetPlayBufferBase()) : 0u, channel, offset,
                      size, bit);
}

uint8_t* CElement::GetPlayBufferBaseAddress() const { return mRoot->GetPlayBufferBase(); }

// While the scene view is redirected, elements outside the scene region have no second image to
// write to. Refusing their writes keeps work on the other scene from altering their live values.
bool CElement::IsReadOnly() const { return !mInSceneRegion && mRoot->IsSceneRedirected(); }

// ---- switches and callbacks
// ------------------------------------------------------------------------------

void CElement::SetGroupPairEnable(uint8_t on) { mRoot->SetGroupPairEnable(on); }
uint8_t CElement::GetGroupPairEnable() const { return mRoot->GetGroupPairEnable(); }
void CElement::SetFaderGroupEnable(uint8_t on) { mRoot->SetFaderGroupEnable(on); }
uint8_t CElement::GetFaderGroupEnable() const { return mRoot->GetFaderGroupEnable(); }
void CElement::SetFaderPairEnable(uint8_t on) { mRoot->SetFaderPairEnable(on); }
uint8_t CElement::GetFaderPairEnable() const { return mRoot->GetFaderPairEnable(); }
void CElement::SetSoloPairEnable(uint8_t on) { mRoot->SetSoloPairEnable(on); }
uint8_t CElement::GetSoloPairEnable() const { return mRoot->GetSoloPairEnable(); }
uint8_t CElement::GetRecalling() const { return mRoot->GetRecalling(); }
uint8_t CElement::GetSceneRecalling() const { return mRoot->GetSceneRecalling(); }
uint8_t CElement::GetPairCopying() const { return mRoot->GetPairCopying(); }
void CElement::SetEditFlagMask(uint8_t mask) { mRoot->SetEditFlagMask(mask); }
uint8_t CElement::GetEditFlagMask() const { return mRoot->GetEditFlagMask(); }
void CElement::SetCallbackEnable(uint8_t on) { mRoot->SetElmCallbackEnable(on); }
void CElement::SetChPairCallbackProc(PairCallbackProc proc) { mRoot->SetChPairCallbackProc(proc); }
void CElement::SetBusPairCallbackProc(PairCallbackProc proc) {
  mRoot->SetBusPairCallbackProc(proc);
}
void CElement::SetAUXPairCallbackProc(PairCallbackProc proc) {
  mRoot->SetAUXPairCallbackProc(proc);
}

// The callback runs just when one is set and callbacks are enabled, and its answer is passed on.
// Without a callback the enable switch itself is the answer, so disabled callbacks give 0. The bus
// and AUX versions follow the same rule.
uint8_t CElement::ChPairCallback(uint16_t channel) {
  PairCallbackProc proc = mRoot->GetChPairCallbackProc();
  return (proc && mRoot->GetElmCallbackEnable()) ? proc(channel) : mRoot->GetElmCallbackEnable();
}

uint8_t CElement::BusPairCallback(uint16_t channel) {
  PairCallbackProc proc = mRoot->GetBusPairCallbackProc();
  return (proc && mRoot->GetElmCallbackEnable()) ? proc(channel) : mRoot->GetElmCallbackEnable();
}

uint8_t CElement::AUXPairCallback(uint16_t channel) {
  PairCallbackProc proc = mRoot->GetAUXPairCallbackProc();
  return (proc && mRoot->GetElmCallbackEnable()) ? proc(channel) : mRoot->GetElmCallbackEnable();
}

CLibraryBase** CElement::GetLibrary() const { return mRoot->GetLibraryTable(); }

ElementTable CElement::GetElementTable() const { return mRoot->GetElementTable(); }
