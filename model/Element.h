#pragma once
// CElement: one element of the console memory. Channels x parameters of bit,
// 8-, 16- or 32-bit values stored big-endian in the memory root's region
// areas, with limits and defaults from the parameter description table, the
// change-flag sets that tell the rest of the system what changed, and the
// write path every edit passes: range check, clamping, the element's link
// rule (element proc), the stored write and the marking of change flags.
//
// Elements are not thread-safe: callers hold the parameter server's mutex.
// Out-of-range reads never fail (they give the default or 0); every write
// checks its address and returns a MemStatus.

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/ElementDesc.h"
#include "model/MemStatus.h"

class CMixerMemory;
class CLibraryBase;
class CElement;
using ElementTable = CElement**;

// The write in progress as a link rule sees it: four references that the rule
// may rewrite (the write then stores the rewritten value at the rewritten
// address).
struct ElementParams {
  uint32_t& element;
  uint32_t& channel;
  uint32_t& param;
  int32_t& value;
};

// An element's link rule: returns 0 to refuse the write, anything else to
// accept it. Installed by the rules layer with SetGroupProcPtr; null = no rule.
using GroupProc = uint8_t (*)(ElementTable table, ElementParams& params, uint32_t mask);

// Pair callbacks of the memory root (channel, bus, AUX): a function of one channel.
using PairCallbackProc = uint8_t (*)(uint16_t channel);

class CElement {
 public:
  // Built by the memory root in its creation order: allocates the value
  // arrays, play buffer and change-flag sets from the root's areas.
  CElement(const ElementDesc& description, CMixerMemory* root, uint32_t elementNumber);
  ~CElement();
  CElement(const CElement&) = delete;
  CElement& operator=(const CElement&) = delete;

  // Elements created and not yet destroyed, over all memory roots.
  static std::atomic<int32_t> sNumAllocatedForClass;

  // ---- identity and shape ------------------------------------------------
  uint32_t GetNumTotalElements() const;
  uint32_t GetElementNumber() const { return mElementNumber; }
  MemStatus GetElementName(char* out) const;  // eight blanks and a NUL
  uint32_t GetNumChannels() const { return mNumChannels; }
  uint32_t GetNumGroups() const { return mNumGroups; }
  uint32_t GetNumParams() const { return mNumParams; }
  uint32_t GetRegion() const { return mRegion; }
  const ElementDesc& GetDescription() const { return mDesc; }
  CMixerMemory* GetMemoryRoot() const { return mRoot; }

  // ---- descriptor queries (0 for a parameter out of range) -----------------
  int32_t GetIndParamMin(uint32_t param) const;
  int32_t GetIndParamMin(uint32_t param, uint32_t channel) const;  // channel-dependent
  int32_t GetIndParamMax(uint32_t param) const;
  int32_t GetIndParamMax(uint32_t param, uint32_t channel) const;
  int32_t GetIndParamDefault(uint32_t param) const;
  uint32_t GetIndParamDescIndex(uint32_t param) const;
  uint32_t GetIndParamSize(uint32_t param) const;  // bytes per value, 0 for bits
  uint32_t GetIndParamKind(uint32_t param) const;
  MemStatus GetIndParamName(uint32_t param, char* out) const;
  uint32_t GetIndParamGroup(uint32_t param) const;

  // ---- writes -----------------------------------------------------------
  // SetIndParam with the root's write-marks switch on: the value's change
  // flags are marked with mask. The write every server, library and rule uses.
  MemStatus SetIndParamAndDirty(uint32_t channel, uint32_t param, int32_t value, DirtyMask mask);
  // Range check, clamp, unchanged test (-4), element proc, core write; marks
  // only while the write-marks switch is on.
  MemStatus SetIndParam(uint32_t channel, uint32_t param, int32_t value, DirtyMask mask);
  // Stores a value by kind without clamp or proc; -5 while read-only, -4 when
  // compare is nonzero and the value is unchanged, -1 out of range. Sets the
  // scene edited mark for scene values.
  MemStatus SetIndParamCoreComp(uint32_t channel, uint32_t param, int32_t value, uint8_t compare);
  // The write link rules use for other values: on element `element` of the
  // table, core write with compare, then marks with mask. No clamp, no proc.
  MemStatus SetRelatedParam(uint32_t element, uint32_t channel, uint32_t param, int32_t value,
                            DirtyMask mask);
  // The automix playback write (see model/AutomixWrite.h): clamped and
  // compared, channel on switches through the mute group master rule, no
  // change flags.
  MemStatus SetIndParamAmx(uint32_t channel, uint32_t param, int32_t value);

  // ---- reads --------------------------------------------------------------
  // Value by kind (signed kinds sign-extended); a stored value outside the
  // descriptor limits reads as the default unless raw reads are on; u32 as
  // stored. Channel out of range: the default; parameter out of range: 0.
  int32_t GetIndParam(uint32_t channel, uint32_t param) const;
  uint32_t GetIndParamBlockSize(uint32_t param) const;
  // Every channel's value in native byte order at the kind's width (bits:
  // the raw bit array). -1 out of range or no channels, -16 buffer too small.
  MemStatus GetIndParamBlock(uint32_t param, uint32_t bufferSize, void* buffer) const;
  // Copies stored bytes between two parameters of the same kind and channel
  // count (element numbers of this table); -3 otherwise. Marks nothing.
  MemStatus CopyIndParamBlock(uint32_t sourceElement, uint32_t sourceParam,
                              uint32_t destinationElement, uint32_t destinationParam);

  // ---- change flags ---------------------------------------------------------
  MemStatus SetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask);
  MemStatus SetIndParamDirtyAmx(uint32_t channel, uint32_t param, DirtyMask mask);
  MemStatus SetAllParamDirty(DirtyMask mask);
  // 1 when the flag of the lowest kept set of mask is set (cleared with
  // clear nonzero), else 0.
  int GetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask, uint8_t clear);
  // What GetIndParamDirty(channel, param, first, 1) and then
  // GetIndParamDirty(channel, param, second, 1) answer for every parameter
  // (outermost) on the channels below channelLimit, in one pass: each flag
  // found is cleared and the parameter appended to hits. The summary bits are
  // brought up to date once, at the end, rather than after every clear.
  struct DirtyHit {
    uint32_t param, channel;
    bool first, second;
  };
  void TakeIndParamDirty(DirtyMask first, DirtyMask second, uint32_t channelLimit,
                         std::vector<DirtyHit>& hits);
  MemStatus ResetIndParamDirty(uint32_t channel, uint32_t param, DirtyMask mask);
  MemStatus ResetAllParamDirty(DirtyMask mask);
  // Summary bit of the lowest kept set of mask.
  int GetElementDirty(DirtyMask mask) const;
  void SetElementDirty(DirtyMask mask);
  // Marks without checks (callers check the address).
  void SetIndParamDirtyCore(uint32_t channel, uint32_t param, DirtyMask mask);
  // Summary bits: bit s set while set s (0 = group set, 1-11 value sets) holds a flag.
  uint16_t GetSummaryFlags() const { return mSummary; }

  // ---- groups ---------------------------------------------------------------
  uint32_t GetAllocatedBytesTotal() const { return mAllocatedBytes; }
  uint32_t GetMaxParamsInGroup() const { return mMaxParamsInGroup; }
  // values must hold GetMaxParamsInGroup() + 1 entries: values[0] = count,
  // then the group's values on channel in parameter order.
  MemStatus GetParamsInGroup(uint32_t group, uint32_t channel, uint32_t* firstParam,
                             int32_t* values) const;

  // ---- memory-wide switches (held by the memory root) ----------------------
  void SetGroupPairEnable(uint8_t on);
  uint8_t GetGroupPairEnable() const;
  void SetFaderGroupEnable(uint8_t on);
  uint8_t GetFaderGroupEnable() const;
  void SetFaderPairEnable(uint8_t on);
  uint8_t GetFaderPairEnable() const;
  void SetSoloPairEnable(uint8_t on);
  uint8_t GetSoloPairEnable() const;
  uint8_t GetRecalling() const;
  uint8_t GetSceneRecalling() const;
  uint8_t GetPairCopying() const;
  void SetEditFlagMask(uint8_t mask);
  uint8_t GetEditFlagMask() const;
  bool IsNonBackup() const { return mRegion == kRegionNonBackup; }
  DirtyMask GetRelatedDIrtyFlag() const;

  // ---- automix edit flags -----------------------------------------------------
  uint32_t GetFlagRequire() const { return mRequire; }
  MemStatus SetIndEditFlag(uint32_t channel, uint32_t param, uint8_t on);
  int GetIndEditFlag(uint32_t channel, uint32_t param) const;
  // No value is ever locked by automix in this system.
  bool IsLockedByAutomix(uint32_t channel, uint32_t param) const;

  // ---- play buffer ----------------------------------------------------------
  bool HasPlayBuffer() const { return mHasPlayBuffer != 0; }
  MemStatus SetIndPlayBuffer(uint32_t channel, uint32_t param, int32_t value);
  int32_t GetIndPlayBuffer(uint32_t channel, uint32_t param) const;
  MemStatus SyncPlayBufferWithScene();
  MemStatus SyncPlayBufferWithScene(uint32_t channel);

  // ---- addresses ------------------------------------------------------------
  // Start of the parameter's array (scene redirection applied); null out of range.
  uint8_t* GetIndParamAddress(uint32_t param) const;
  // Byte holding the value in the element's own array, value size and bit number.
  MemStatus GetIndParamAddress(uint32_t channel, uint32_t param, uint8_t** address, uint32_t* size,
                               uint32_t* bit) const;
  // Byte offset of the parameter's array within its region image.
  uint32_t GetIndParamRegionOffset(uint32_t param) const;
  MemStatus GetIndSceneParamAddessOffset(uint32_t channel, uint32_t param, uint32_t* offset,
                                         uint32_t* size, uint32_t* bit) const;
  uint8_t* GetSceneBaseAddress() const;
  MemStatus GetIndPlayBufferAddessOffset(uint32_t channel, uint32_t param, uint32_t* offset,
                                         uint32_t* size, uint32_t* bit) const;
  uint8_t* GetPlayBufferBaseAddress() const;

  // ---- value arrays -----------------------------------------------------------
  // Value `index` of an array of `kind` values laid out the element's way:
  // big-endian, bits packed eight to a byte from bit 0, signed kinds
  // sign-extended. Collections and libraries read and write their blobs with it.
  static int32_t LoadKindValue(const uint8_t* array, uint32_t kind, uint32_t index);
  static void StoreKindValue(uint8_t* array, uint32_t kind, uint32_t index, int32_t value);
  // True for an element outside the scene region while the scene image in
  // use differs from the scene base.
  bool IsReadOnly() const;

  // ---- callbacks --------------------------------------------------------------
  void SetCallbackEnable(uint8_t on);
  void SetChPairCallbackProc(PairCallbackProc proc);
  void SetBusPairCallbackProc(PairCallbackProc proc);
  void SetAUXPairCallbackProc(PairCallbackProc proc);
  uint8_t ChPairCallback(uint16_t channel);
  uint8_t BusPairCallback(uint16_t channel);
  uint8_t AUXPairCallback(uint16_t channel);
  CLibraryBase** GetLibrary() const;
  ElementTable GetElementTable() const;

  // ---- pairing and link copy ----------------------------------------------------
  // element is the module's pair element (23 input, 38 bus, 51 AUX, 64 matrix,
  // 74 stereo): reset = 0 copies the source channel's settings to the
  // destination, any other value resets both channels to the pair defaults.
  // -1 for any other element. Pair copying reads 1 meanwhile.
  MemStatus PairCopy(uint32_t element, uint32_t sourceChannel, uint32_t destinationChannel,
                     uint8_t reset, DirtyMask mask);
  // Applies one pair copy table (count, then {element, first, last, mode} rows);
  // returns its row count.
  uint32_t PairCopyCore(const uint16_t* table, uint32_t sourceChannel, uint32_t destinationChannel,
                        uint8_t reset, DirtyMask mask);
  // The input channels' sends to the two AUX buses of an AUX pair copy.
  MemStatus PairCopyChAUX(uint32_t sourceChannel, uint32_t destinationChannel, uint8_t reset,
                          DirtyMask mask);
  // Brings a channel's dynamics (30, 44, 58, 70, 80) or EQ (31, 45, 59, 71, 81)
  // in line with the first other member of link group linkGroup (0-3).
  MemStatus LinkCopy(uint32_t element, uint32_t channel, uint32_t linkGroup, DirtyMask mask);

  // ---- element proc ----------------------------------------------------------
  void SetGroupProcPtr(GroupProc proc) { mProc = proc; }
  GroupProc GetGroupProcPtr() const { return mProc; }
  // Runs this element's proc for the described write without writing;
  // 1 when the element has no proc.
  uint8_t ExecGroupProc(uint32_t channel, uint32_t param, int32_t value, DirtyMask mask);

 private:
  struct Param {
    uint8_t* data;  // own array (no redirection)
    uint8_t* play;  // play-buffer array or null
    uint32_t kind;
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    uint32_t regionOffset;  // offset of data within the region image
    uint16_t row;
    uint16_t group;
    uint8_t size;  // bytes per value, 0 for bits
  };

  uint8_t* ValueArray(const Param& p) const;  // with scene redirection
  // Fills the optional outputs for a channel's value of p, whose first
  // value lies at base: its place, bytes per value and bit; zeros and
  // kMemOutOfRange when p is null.
  template <class Place>
  static MemStatus ChannelPlace(const Param* p, Place base, uint32_t channel, Place* place,
                                uint32_t* size, uint32_t* bit);
  static int32_t LoadValue(const Param& p, const uint8_t* array, uint32_t channel) {
    return LoadKindValue(array, p.kind, channel);
  }
  static void StoreValue(const Param& p, uint8_t* array, uint32_t channel, int32_t value) {
    StoreKindValue(array, p.kind, channel, value);
  }
  bool InRange(uint32_t channel, uint32_t param) const {
    return channel < mNumChannels && param < mNumParams;
  }
  bool SkipsSceneEditMark(uint32_t param) const;
  bool AutoCopyForcesWrite(uint32_t param) const;
  uint8_t* SetArray(uint32_t set) const { return mSets[set]; }
  uint32_t SetBitIndex(uint32_t set, uint32_t channel, uint32_t param) const;
  bool SetIsEmpty(uint32_t set) const;
  uint32_t SetLength(uint32_t set) const { return set == 0 ? mGroupSetLength : mValueSetLength; }
  int LowestKeptSet(DirtyMask mask) const;

  std::vector<Param> mParams;
  uint32_t mElementNumber;
  uint32_t mRequire;
  ElementDesc mDesc;
  uint32_t mAllocatedBytes = 0;
  uint32_t mMaxParamsInGroup = 0;
  uint32_t mGroupSetLength = 0;
  uint32_t mValueSetLength = 0;
  uint16_t mSummary = 0;
  CMixerMemory* mRoot;
  uint8_t* mSets[12] = {};  // 0 = group set, 1-11 value sets
  uint8_t* mEditFlags = nullptr;
  uint32_t mNumChannels;
  uint32_t mNumParams;
  uint32_t mNumGroups;
  uint32_t mRegion;
  uint8_t mHasPlayBuffer;
  uint8_t mInSceneRegion;
  uint8_t mHasEditFlags;
  GroupProc mProc = nullptr;
};
