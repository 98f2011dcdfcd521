/*
 * Checks the mixer's element catalogue from three sides: the parsed description stream, the memory
 * image built from it, and the name table. The same element number, 0 to 415, indexes all three,
 * so an element added or moved in one of them shows up as a mismatch. The stream tests use the
 * shared parser or one built over a shortened stream. The Root tests set up a CMixerMemory of
 * their own, reset it, and compare layout, kinds, limits and defaults with tables written out
 * here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

#include "model/ElementDesc.h"
#include "model/MixerMemory.h"
#include "model/NameTable.h"

namespace {

TEST(Catalogue, DescriptionStreamHasExactSize) {
  const CElementDescParser& parser = mem_ElementDescriptions();
  ASSERT_EQ(parser.GetNumElementDesc(), 416u);
  uint32_t params = 0;
  // A description takes three words plus one per parameter, so 416 * 3 = 1248 and 3290 make 4538.
  // The count word in front brings the end to 4539.
  for (uint32_t e = 0; e < 416; ++e) params += parser.GetIndElementDescPtr(e).NumParams();
  EXPECT_EQ(params, 3290u);
  EXPECT_EQ(416u * 3 + params, 4538u);
  // The last description ends 4539 words after the start, count word included.
  EXPECT_EQ(parser.GetEndOffset(), 4539u);
  EXPECT_EQ(gElementDescDataWords, 4539u);
  EXPECT_EQ(parser.GetDescOffset(0), 1u);
  // Element 0 has 16 parameters: it starts behind the count word at 1 and fills 19 words, so
  // element 1 starts at 20.
  EXPECT_EQ(parser.GetDescOffset(1), 1u + 3 + 16);
  // An index past the end gives kSceneTitle's description.
  EXPECT_EQ(parser.GetIndElementDescPtr(416).Words(), parser.GetIndElementDescPtr(0).Words());
}

// The ids of model/ElementIds.h: one per element of the catalogue, in
// element order, each named as the name table names its element.
TEST(Catalogue, ElementIdsNameEveryElementOnce) {
  struct Id {
    const char* name;
    uint32_t number;
  };
  // The macro turns each entry into its name as text and its number, in the order of the list. The
  // position in the array can then be checked against the number.
  static const Id ids[] = {
#define VIREO_ELEMENT_ID(name, number) {#name, number},
      VIREO_ELEMENT_IDS(VIREO_ELEMENT_ID)
#undef VIREO_ELEMENT_ID
  };
  // An assert and not an expectation, because the loop below indexes the array up to kNumElements.
  ASSERT_EQ(sizeof(ids) / sizeof(ids[0]), size_t(kNumElements));
  ASSERT_EQ(mem_ElementDescriptions().GetNumElementDesc(), kNumElements);
  NS_LookupUtility::AddRef();
  for (uint32_t e = 0; e < kNumElements; ++e) {
    // The number must equal the position, which rules out gaps, duplicates and swapped entries in
    // one go.
    EXPECT_EQ(ids[e].number, e) << ids[e].name;
    const char* name = NS_LookupUtility::elementName(e);
    ASSERT_NE(name, nullptr) << e;
    EXPECT_STREQ(ids[e].name, name) << e;
  }
  NS_LookupUtility::Release();
  EXPECT_EQ(uint32_t(elem::kInputFader), 27u);
  EXPECT_EQ(uint32_t(elem::kEffect), 87u);
  // The last id is 415, so an element appended behind it has to change this line.
  EXPECT_EQ(uint32_t(elem::kOrrMgrWindow), kNumElements - 1);
}

TEST(Catalogue, TruncatedStreamIsNotReadPastItsEnd) {
  // 30 words hold the count word, the 19 words of element 0 and ten more, far from the 416
  // descriptions of the whole stream. The parser must go by the length it is given.
  CElementDescParser parser(gElementDescData, 30);
  EXPECT_LT(parser.GetNumElementDesc(), 416u);
  EXPECT_LE(parser.GetEndOffset(), 30u);
  CElementDescParser empty(nullptr, 0);
  EXPECT_EQ(empty.GetNumElementDesc(), 0u);
  // With no descriptions at all there is no element 0 to fall back on, so the result is marked
  // invalid.
  EXPECT_FALSE(empty.GetIndElementDescPtr(3).IsValid());
}

TEST(Catalogue, RegionsFollowTheElementRanges) {
  const CElementDescParser& parser = mem_ElementDescriptions();
  // States the ranges independently of the parser. Region 1 lies on both sides of region 2, and
  // 334 is a lone member of region 3 amid region 4. What no range claims falls to region 4, for
  // example 335.
  auto regionOf = [](uint32_t e) -> uint32_t {
    if (e <= 104) return 0;
    if ((e >= 105 && e <= 108) || (e >= 123 && e <= 127)) return 1;
    if (e >= 109 && e <= 122) return 2;
    if ((e >= 128 && e <= 257) || e == 334) return 3;
    if ((e >= 299 && e <= 301) || (e >= 337 && e <= 346) || e >= 368) return 0xA;
    return 4;
  };
  for (uint32_t e = 0; e < 416; ++e) {
    const ElementDesc d = parser.GetIndElementDescPtr(e);
    EXPECT_EQ(d.Region(), regionOf(e)) << e;
    EXPECT_EQ(d.Flags() & 0x03FFF000u, 0u) << e;  // bits 12-25 are zero
    for (uint32_t p = 0; p < d.NumParams(); ++p) {
      // The row is an index into the parameter table shared by all elements, while the group is
      // counted within its own element, so each has its own bound.
      ASSERT_LT(d.ParamRow(p), gNumParamDesc) << e;
      ASSERT_LT(d.ParamGroup(p), d.NumGroups()) << e << "/" << p;
    }
  }
}

// The top hex digit of the flags is the region: 0x2000002D puts element 109 in region 2, and
// 0xA0000038 puts 343 in region 0xA. A channel count of 0 is valid, as elements 6, 86 and 343
// show.
struct Shape {
  uint32_t element, flags, channels, params, groups;
};

TEST(Catalogue, ElementShapes) {
  const Shape shapes[] = {
      {0, 0x00000028, 1, 16, 1},    {3, 0x00000000, 1, 10, 10},   {6, 0x0400003F, 0, 1, 1},
      {27, 0x0C00003F, 40, 2, 2},   {34, 0x0C00003F, 40, 36, 24}, {86, 0x0000003D, 0, 40, 37},
      {87, 0x0C00003F, 4, 55, 9},   {88, 0x0C0000BE, 1, 38, 7},   {109, 0x2000002D, 3, 16, 1},
      {266, 0x4400007A, 1, 44, 11}, {302, 0x40000039, 4, 47, 13}, {334, 0x3000003C, 1, 1, 1},
      {343, 0xA0000038, 0, 4, 2},   {389, 0xA0000000, 4, 16, 2},  {415, 0xA0000030, 1, 12, 1},
  };
  const CElementDescParser& parser = mem_ElementDescriptions();
  for (const Shape& s : shapes) {
    const ElementDesc d = parser.GetIndElementDescPtr(s.element);
    EXPECT_EQ(d.Flags(), s.flags) << s.element;
    EXPECT_EQ(d.NumChannels(), s.channels) << s.element;
    EXPECT_EQ(d.NumParams(), s.params) << s.element;
    EXPECT_EQ(d.NumGroups(), s.groups) << s.element;
  }
}

class Root : public ::testing::Test {
 protected:
  // The reset comes second, as it writes defaults into the storage that Initialize has laid out.
  void SetUp() override {
    memory.Initialize();
    memory.PowerOnReset();
  }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  CMixerMemory memory;
};

TEST_F(Root, RegionImagesHaveTheirExactLayout) {
  EXPECT_EQ(memory.GetNumTotalElements(), 416u);
  // The area is chosen by the top hex digit of the argument, the same digit that holds the region
  // in the flags.
  EXPECT_EQ(memory.GetMemorySize(0x00000000), 5544u);
  EXPECT_EQ(memory.GetMemorySize(0x10000000), 968u);
  EXPECT_EQ(memory.GetMemorySize(0x20000000), 552u);
  EXPECT_EQ(memory.GetMemorySize(0x30000000), 15677u);
  EXPECT_EQ(memory.GetMemorySize(0x40000000), 2042u);
  EXPECT_EQ(memory.GetMemorySize(0xA0000000), 2969u);
  EXPECT_EQ(memory.GetMemorySize(0x90000000), 3611u);   // play buffers
  EXPECT_EQ(memory.GetMemorySize(0xF0000000), 11132u);  // change flags
  for (uint32_t area : {0u, 1u, 2u, 3u, 4u, 9u, 10u, 15u})
    EXPECT_EQ(memory.GetAreaSpill(area), 0u) << area;

  struct Offset {
    uint32_t element, offset, bytes;
  };
  // Blocks follow each other without gaps unless 16-bit values need an even offset. Element 2 ends
  // at 19 and element 3 holds 16-bit values, so it starts at 20. Element 104 ends at 5542 + 2 =
  // 5544, the size of region 0, and 105 starts again at 0 in region 1. A byte count of 0 leaves
  // the size unchecked.
  const Offset offsets[] = {
      {0, 0, 16},     {1, 16, 2},   {2, 18, 1},    {3, 20, 0},    {103, 5402, 140},
      {104, 5542, 2}, {105, 0, 80}, {106, 80, 64}, {107, 144, 0}, {109, 0, 0},
  };
  for (const Offset& o : offsets) {
    EXPECT_EQ(E(o.element)->GetIndParamRegionOffset(0), o.offset) << o.element;
    if (o.bytes) {
      EXPECT_EQ(E(o.element)->GetAllocatedBytesTotal(), o.bytes) << o.element;
    }
  }
  // Byte 19 of the scene image belongs to no element.
  for (uint32_t e = 0; e <= 104; ++e) {
    const CElement* el = E(e);
    for (uint32_t p = 0; p < el->GetNumParams(); ++p) {
      const uint32_t start = el->GetIndParamRegionOffset(p);
      // The end is exclusive, so a block that ends at 19 does not contain byte 19.
      const uint32_t end = start + el->GetIndParamBlockSize(p);
      EXPECT_FALSE(start <= 19 && 19 < end) << e << "/" << p;
    }
  }
  // The counter belongs to the class and not to this memory, so other elements alive may raise it
  // above 416.
  EXPECT_EQ(CElement::sNumAllocatedForClass >= 416, true);
}

TEST_F(Root, AreaAllocation) {
  uint8_t* end = memory.GetAreaData(0) + 5544;
  // A request for zero units returns the current end of the area and leaves the counter alone.
  EXPECT_EQ(memory.AllocateMemory(0, 0, 0x00000000), end);
  EXPECT_EQ(memory.GetMemorySize(0), 5544u);
  // The low bits of the address must be clear, so this one is refused. The next call is refused
  // for its second argument, which picks the unit: 0 stands for bytes and 1 for 16-bit units.
  EXPECT_EQ(memory.AllocateMemory(4, 0, 0x00000001), nullptr);
  EXPECT_EQ(memory.AllocateMemory(4, 4, 0x00000000), nullptr);
  EXPECT_EQ(memory.GetMemorySize(0x00000001), 0u);

  // 16-bit units align the counter; a block that would fill the area exactly spills.
  EXPECT_EQ(memory.AllocateMemory(1, 0, 0x50000000), memory.GetAreaData(5));
  EXPECT_EQ(memory.AllocateMemory(1, 1, 0x50000000), memory.GetAreaData(5) + 2);
  EXPECT_EQ(memory.GetMemorySize(0x50000000), 4u);
  void* spilled = memory.AllocateMemory(254, 1, 0x50000000);  // 4 + 508 = 512 = capacity
  EXPECT_NE(spilled, nullptr);
  EXPECT_EQ(memory.GetAreaSpill(5), 508u);
  EXPECT_EQ(memory.GetMemorySize(0x50000000), 4u);
  // 4 + 506 = 510 stays below the capacity, so this block fits. It starts at offset 4 because the
  // spilled one did not move the counter.
  EXPECT_EQ(memory.AllocateMemory(253, 1, 0x50000000), memory.GetAreaData(5) + 4);
}

TEST_F(Root, ElementsCarryCatalogueKindsAndTellingRows) {
  struct Row {
    uint32_t element, param, kind;
    int32_t min, max, def;
  };
  // The rows cover the kinds and the odd cases: characters held as signed bytes (87/0), a value
  // with a single legal setting (3/0), a switch whose maximum is 0 (23/1), and a default that lies
  // inside its range and not at an end (91/0).
  const Row rows[] = {
      {27, 0, kKindU16, 0, 1023, 0},
      {27, 1, kKindU16, 0, 300, 0},
      {42, 0, kKindU16, 0, 1023, 1023},
      {78, 0, kKindU16, 0, 1023, 0},
      {91, 0, kKindU16, 0, 1023, 823},
      {25, 0, kKindBit, 0, 1, 1},
      {26, 0, kKindS8, -63, 63, 0},
      {23, 1, kKindBit, 0, 0, 0},
      {34, 33, kKindBit, 0, 1, 1},
      {34, 35, kKindU16, 0, 1023, 0},
      {87, 0, kKindS8, 32, 122, 'R'},
      {87, 16, kKindU16, 0, 16383, 360},
      {87, 29, kKindU16, 0, 16383, 12},
      {87, 50, kKindU16, 25, 300, 120},
      {105, 0, kKindU16, 0, 150, 0},
      {266, 35, kKindU8, 4, 8, 8},
      {267, 0, kKindU8, 0, 100, 1},
      {302, 4, kKindU32, 0, 262143, 0},
      {335, 0, kKindS8, 48, 57, 48},
      {343, 2, kKindS32, 0, 7251968, 7251968},
      {366, 1, kKindS32, 0, 1023, 0},
      {3, 0, kKindU16, 40, 40, 40},
      {29, 10, kKindS16, -540, 0, -260},
      // Unknown limits take the full range of the stored width.
      {60, 1, kKindU16, 0, 65535, 0},
      {57, 1, kKindS8, -128, 127, 0},
      {385, 0, kKindU32, 0, 2147483647, 0},
      {141, 1, kKindS32, INT32_MIN, INT32_MAX, 0},
  };
  for (const Row& r : rows) {
    const CElement* e = E(r.element);
    EXPECT_EQ(e->GetIndParamKind(r.param), r.kind) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamMin(r.param), r.min) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamMax(r.param), r.max) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamDefault(r.param), r.def) << r.element << "/" << r.param;
  }
  // After the reset every value reads its default, but for the stereo input pairs.
  EXPECT_EQ(E(87)->GetIndParam(0, 7), 'H');  // unit 0 holds effect preset 1
  // Reading a value takes the channel first and the parameter second, unlike the limit calls
  // above, which take the parameter alone.
  EXPECT_EQ(E(42)->GetIndParam(7, 0), 1023);
  EXPECT_EQ(E(23)->GetIndParam(32, 0), 1);
  EXPECT_EQ(E(23)->GetIndParam(31, 0), 0);
  // The default of this parameter is 0, but the two channels of a stereo pair are set to opposite
  // ends of the range.
  EXPECT_EQ(E(26)->GetIndParam(32, 0), -63);
  EXPECT_EQ(E(26)->GetIndParam(33, 0), 63);
  EXPECT_EQ(E(3)->GetIndParam(0, 6), 4);
  EXPECT_EQ(E(267)->GetIndParam(0, 2), 0);  // the reset is not an edit
}

// Limits and defaults the console states beside its catalogue: the output
// twins of the input strip, scene, patch and name elements, setup and backup.
TEST_F(Root, StatedLimitsBesideTheCatalogue) {
  struct Row {
    uint32_t element, param, kind;
    int32_t min, max, def;
  };
  // The same columns as in the test above. The name elements 108 and 122 accept the character
  // codes 32 to 122 and default to a blank.
  const Row rows[] = {
      {58, 6, kKindU8, 0, 15, 6},
      {80, 9, kKindS16, -540, 0, -80},
      {71, 11, kKindU8, 0, 43, 42},
      {81, 2, kKindU8, 5, 124, 36},
      {79, 0, kKindS16, -960, 120, 0},
      {77, 0, kKindS8, -63, 63, 0},
      {52, 2, kKindU8, 0, 2, 0},
      {75, 1, kKindBit, 0, 1, 1},
      {76, 0, kKindBit, 0, 1, 1},
      {351, 0, kKindBit, 0, 1, 1},
      {19, 0, kKindU8, 0, 3, 0},
      {107, 7, kKindU16, 0, 138, 0},
      {110, 0, kKindU16, 0, 186, 0},
      {114, 0, kKindU16, 0, 150, 0},
      {115, 0, kKindU16, 0, 106, 0},
      {116, 0, kKindU16, 0, 178, 0},
      {126, 0, kKindU16, 0, 54, 0},
      {108, 0, kKindS8, 32, 122, ' '},
      {122, 19, kKindS8, 32, 122, ' '},
      {139, 1, kKindU8, 0, 2, 2},
      {139, 8, kKindU8, 0, 1, 0},
      {144, 6, kKindU8, 0, 7, 0},
      {150, 0, kKindU8, 0, 6, 0},
      {150, 8, kKindU8, 0, 7, 0},
      // The word-clock source and the current rate default to 48 kHz, the
      // rate the editor starts at.
      {162, 0, kKindU8, 0, 20, 1},
      {293, 0, kKindU8, 0, 3, 1},
      {172, 0, kKindBit, 0, 1, 1},
      {172, 4, kKindS8, -96, 12, 0},
      {172, 8, kKindBit, 0, 0, 0},
      {175, 13, kKindU8, 0, 7, 0},
      {217, 0, kKindU8, 0, 100, 0},
      {219, 2, kKindU8, 0, 6, 0},
      {88, 4, kKindU8, 0, 7, 0},
      {292, 0, kKindU8, 0, 255, 1},
      {305, 2, kKindU8, 0, 4, 2},
      {305, 4, kKindU8, 0, 255, 1},
      {332, 0, kKindU8, 0, 4, 0},
      // Left open: stated for other elements only.
      {55, 0, kKindS8, -128, 127, 0},
      {53, 0, kKindBit, 0, 1, 0},
  };
  for (const Row& r : rows) {
    const CElement* e = E(r.element);
    EXPECT_EQ(e->GetIndParamKind(r.param), r.kind) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamMin(r.param), r.min) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamMax(r.param), r.max) << r.element << "/" << r.param;
    EXPECT_EQ(e->GetIndParamDefault(r.param), r.def) << r.element << "/" << r.param;
  }
  // The reset brings names to blanks and the solo kind to "none"; a write
  // beyond a stated limit is clamped to it.
  EXPECT_EQ(E(108)->GetIndParam(31, 19), ' ');
  EXPECT_EQ(E(305)->GetIndParam(0, 2), 2);
  // A clamped write still returns kMemNoError, so the clamping shows in the value read back: 9
  // becomes 4 here, and -100 becomes -63 below.
  EXPECT_EQ(E(332)->SetIndParam(0, 0, 9, kDirtyAll), kMemNoError);
  EXPECT_EQ(E(332)->GetIndParam(0, 0), 4);
  EXPECT_EQ(E(77)->SetIndParam(1, 0, -100, kDirtyAll), kMemNoError);
  EXPECT_EQ(E(77)->GetIndParam(1, 0), -63);
}

TEST(NameCatalogue, NameCountsMatchParameterCountsButSixExceptions) {
  // The numbers are names minus parameters: kUserAssignableLayer has eight names more than
  // parameters, and kMeterEffect12H has one fewer.
  const std::map<std::string, int> exceptions = {
      {"kSetupKite", 1},  {"kSetupTalkback", 1}, {"kUserAssignableLayer", 8},
      {"kHuiChannel", 5}, {"kOperationLock", 5}, {"kMeterEffect12H", -1},
  };
  const CElementDescParser& parser = mem_ElementDescriptions();
  std::set<std::string> names;
  for (uint32_t e = 0; e < 416; ++e) {
    const std::string name = NS_LookupUtility::elementName(e);
    // Element names must be unique, since a lookup by name could not tell two elements apart.
    EXPECT_TRUE(names.insert(name).second) << name;
    const int diff = int(NS_LookupUtility::parameterNameCount(e)) -
                     int(parser.GetIndElementDescPtr(e).NumParams());
    const auto it = exceptions.find(name);
    // An element that is not listed must match exactly, and a listed one must differ by just the
    // stated number.
    EXPECT_EQ(diff, it == exceptions.end() ? 0 : it->second) << name;
  }
}

TEST(NameCatalogue, EveryNameResolvesToItsAddressAndBack) {
  // The table is held for the whole walk, and the Release at the end balances this call.
  NS_LookupUtility::AddRef();
  for (uint32_t e = 0; e < 416; ++e) {
    const char* name = NS_LookupUtility::elementName(e);
    for (uint32_t p = 0; p < NS_LookupUtility::parameterNameCount(e); ++p) {
      const char* param = NS_LookupUtility::parameterName(e, p);
      NS_LookupUtility::element_s r;
      ASSERT_TRUE(NS_LookupUtility::lookup(r, name, param)) << name << "/" << param;
      // A lookup yields a kind and an index within that kind, which have to lead back to the
      // element number.
      EXPECT_EQ(mem_ElementFromKind(r.kind, r.index), e) << name;
      // Duplicate names within one element resolve to their first position.
      if (r.param != p) {
        EXPECT_STREQ(NS_LookupUtility::parameterName(e, r.param), param);
        // The way back would give the first position, which has had its own turn in this loop
        // already.
        continue;
      }
      QString en, pn;
      // The address found above is turned into names again, so both directions are held to the
      // same table.
      ASSERT_TRUE(NS_LookupUtility::reverselookup(r, en, pn));
      EXPECT_EQ(en, QString::fromUtf8(name));
      EXPECT_EQ(pn, QString::fromUtf8(param));
    }
  }
  NS_LookupUtility::Release();
}

}  // namespace
