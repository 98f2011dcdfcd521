#pragma once
// Static descriptions of the 416 console memory elements and the parameter
// description table their parameters point into.
//
// gElementDescData is a sequence of 32-bit words: the number of descriptions,
// then the descriptions back to back. One description takes 3 + parameters
// words: the flag word; channels (low 16 bits) and name index (high 16 bits);
// parameters (low) and groups (high); then one word per parameter holding its
// row in gParamDesc (low) and its group (high).

#include <cstdint>

#include "model/ElementIds.h"

// ---- element numbers, kinds and regions --------------------------------------

// Memory kinds by which the console and the symbolic names address elements.
enum MemoryKind : uint8_t {
  kMemKindScene = 1,         // elements 0-104
  kMemKindPatch = 2,         // 105-127
  kMemKindSetup = 3,         // 128-257
  kMemKindBackup = 4,        // 258-414
  kMemKindEditorWindow = 5,  // 415
};
// Base element number of a kind (1-5); 0xFFFFFFFF for any other kind.
uint32_t mem_KindBase(uint32_t kind);
// Number of elements of a kind; 0 for any other kind.
uint32_t mem_KindCount(uint32_t kind);
// Element number for (kind, index); 0xFFFFFFFF when the pair names no element.
uint32_t mem_ElementFromKind(uint32_t kind, uint32_t index);
// Kind and index of an element number (< 416); false otherwise.
bool mem_KindFromElement(uint32_t element, uint8_t* kind, uint16_t* index);

// Memory regions (bits 28-31 of the flag word).
enum MemRegion : uint8_t {
  kRegionScene = 0x0,
  kRegionInPatch = 0x1,
  kRegionOutPatch = 0x2,
  kRegionSetup = 0x3,
  kRegionBackup = 0x4,
  kRegionNonBackup = 0xA,
};

// Flag word bits.
constexpr uint32_t kElemFlagGroupSet = 1u << 0;            // group change-flag set
constexpr uint32_t kElemFlagSetMask = 0x0FFEu;             // bits 1-11: value sets 1-11
constexpr uint32_t kElemFlagEditFlags = 1u << 26;          // automix edit flags
constexpr uint32_t kElemFlagPlayBuffer = 1u << 27;         // play buffer
constexpr uint32_t kElemFlagRequireMask = (1u << 26) - 1;  // required flags
inline uint32_t mem_RegionOfFlags(uint32_t flags) { return flags >> 28; }

// Change-flag sets named by their role.
constexpr uint32_t kDirtySetDisplay = 3;
constexpr uint32_t kDirtySetSend = 5;

// Notify masks (13 bits).
using DirtyMask = uint32_t;
constexpr DirtyMask kDirtyAll = 8191;          // ordinary edits
constexpr DirtyMask kDirtyNoSend = 8159;       // all but the send set
constexpr DirtyMask kDirtyBookkeeping = 8091;  // all but sets 2, 5 and 6
constexpr DirtyMask kDirtyLibParam = 25;       // sets 0, 3 and 4
constexpr DirtyMask kDirtyDisplayBit = 1u << kDirtySetDisplay;
constexpr DirtyMask kDirtySendBit = 1u << kDirtySetSend;

// ---- parameter description table ------------------------------------------
// Value kinds: 0 bit, 1/2/4 unsigned bytes; bit 31 marks a signed kind.
enum ParamKind : uint32_t {
  kKindBit = 0,
  kKindU8 = 1,
  kKindU16 = 2,
  kKindU32 = 4,
  kKindS8 = 0x80000001u,
  kKindS16 = 0x80000002u,
  kKindS32 = 0x80000004u,
};
constexpr uint32_t kKindSignBit = 0x80000000u;
inline uint32_t mem_KindSize(uint32_t kind) { return kind & ~kKindSignBit; }

struct ParamDesc {
  uint32_t kind;
  int32_t minimum;
  int32_t maximum;
  int32_t defaultValue;
  uint32_t nameIndex;
};
static_assert(sizeof(ParamDesc) == 20, "parameter description rows are 20 bytes");

extern const ParamDesc gParamDesc[];
extern const uint32_t gNumParamDesc;

extern const uint32_t gElementDescData[];
extern const uint32_t gElementDescDataWords;  // words in gElementDescData, count word included

// Read-only view of one description inside gElementDescData.
class ElementDesc {
 public:
  explicit ElementDesc(const uint32_t* words = nullptr) : mWords(words) {}
  bool IsValid() const { return mWords != nullptr; }
  const uint32_t* Words() const { return mWords; }
  uint32_t Flags() const { return mWords[0]; }
  uint32_t Region() const { return mWords[0] >> 28; }
  uint16_t NumChannels() const { return uint16_t(mWords[1] & 0xFFFF); }
  uint16_t NameIndex() const { return uint16_t(mWords[1] >> 16); }
  uint16_t NumParams() const { return uint16_t(mWords[2] & 0xFFFF); }
  uint16_t NumGroups() const { return uint16_t(mWords[2] >> 16); }
  uint16_t ParamRow(uint32_t param) const { return uint16_t(mWords[3 + param] & 0xFFFF); }
  uint16_t ParamGroup(uint32_t param) const { return uint16_t(mWords[3 + param] >> 16); }
  uint32_t SizeInWords() const { return 3u + NumParams(); }

 private:
  const uint32_t* mWords;
};

// Locates every description of a description stream.
class CElementDescParser {
 public:
  explicit CElementDescParser(const uint32_t* data = gElementDescData,
                              uint32_t dataWords = gElementDescDataWords);
  ~CElementDescParser();
  CElementDescParser(const CElementDescParser&) = delete;
  CElementDescParser& operator=(const CElementDescParser&) = delete;

  uint32_t GetNumElementDesc() const { return mCount; }
  // The description of element `index`; an index at or above the count gives
  // the description of element 0.
  ElementDesc GetIndElementDescPtr(uint32_t index) const;
  // Word offset of description `index` from the start of the data.
  uint32_t GetDescOffset(uint32_t index) const;
  // Word offset just past the last description (the count word counts).
  uint32_t GetEndOffset() const { return mEnd; }

 private:
  const uint32_t* mData;
  uint32_t mCount = 0;
  uint32_t* mOffsets = nullptr;
  uint32_t mEnd = 0;
};

// The descriptions of all elements, parsed once.
const CElementDescParser& mem_ElementDescriptions();
