// The limits of the effect parameter rows and the effect library's factory presets, read
// back as the effect screen shows them.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "EffectTestSupport.h"
#include "model/Library.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTables.h"

using namespace fx;

namespace {
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  const size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The number a six-character value text shows ("+   30" 30, " 8.00k" 8000, "  Thru" NaN).
double Number(const std::string& text) {
  std::string s;
  for (char c : text.substr(0, 6))
    if (c != ' ') s += c;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nan("");
  return *end == 'k' ? v * 1000 : v;
}
}  // namespace

class EffectPresets : public EffectMemoryTest {
 protected:
  void SetUp() override {
    EffectMemoryTest::SetUp();
    for (int type = 0; type < kNumTypes; ++type)
      E(elem::kEffectAddOnEnable)->SetIndParam(type, 0, 1, kDirtyAll);
    SetRate(1);
  }

  // Display position of the parameter named name on unit 0, or -1.
  int PosOf(const std::string& name) {
    for (int p = 0; p < 32; ++p) {
      FX_PRMINFO info{};
      if (Get(0, p, info, kFxName) == kFxOk && Trim(info.name) == name) return p;
    }
    return -1;
  }
  FX_PRMINFO Info(const std::string& name) {
    FX_PRMINFO info{};
    const int p = PosOf(name);
    EXPECT_GE(p, 0) << name;
    if (p >= 0) Get(0, p, info, kFxText | kFxMax | kFxValue);
    return info;
  }
  std::string Text(const std::string& name) { return Info(name).text; }
  double Shown(const std::string& name) { return Number(Text(name)); }

  // Recalls the factory preset of an effect type onto unit 0 through the effect library.
  void RecallPresetOf(int type) {
    CLibraryBase* lib = memory.GetLibraryTable()[kLibEffect];
    ASSERT_NE(lib, nullptr);
    fx_comnInit(table, memory.GetLibraryTable());
    for (uint16_t entry = 1; entry <= lib->GetNumPresets(); ++entry) {
      ASSERT_EQ(lib->Recall(0, 0, entry, kDirtyAll), kMemNoError);
      if (Prm(0, kPrmEffectType) == type) return;
    }
    FAIL() << "no preset of type " << type;
  }
};

// A parameter row ends where its quantity ends: a turn to either end of a knob shows a
// value its text can stand for, not a corner of the stored 14-bit word.
TEST_F(EffectPresets, RowsEndWhereTheirQuantityEnds) {
  struct Case {
    int type;
    const char* name;
    const char* atMin;
    const char* atMax;
  };
  const Case cases[] = {
      {0, "DENSITY", "     0  ", "   100  "},
      {0, "E/R BAL.", "     0% ", "   100% "},
      {0, "E/R DLY", "   0.0ms", " 100.0ms"},
      {0, "ATTACK", "     0ms", "   120ms"},
      {4, "LIVENESS", "     0  ", "    10  "},
      {4, "ER NUM.", "     1  ", "    19  "},
      {8, "DELAY L", "   0.0ms", "1365.0ms"},
      {11, "FB.DLY R", "   0.0ms", "1365.0ms"},
      {12, "PM DEPTH", "     0% ", "   100% "},
      {12, "MOD.DLY", "   0.0ms", "  50.0ms"},
      {18, "PITCH", "-   12  ", "+   12  "},
      {18, "FINE", "-   50  ", "+   50  "},
      {21, "OSC FREQ", "   0.0Hz", "5000.0Hz"},
      {23, "TONE", "-   10  ", "+   10  "},
      {49, "LOW GAIN", "- 18.0dB", "+ 18.0dB"},
      {49, "EXP.THRE", "- 54.0dB", "   0.0dB"},
      {49, "LOOKUP", "   0.0ms", "  10.0ms"},
      {50, "THRE.", "- 54.0dB", "   0.0dB"},
      {57, "REC LVL", "- 96.0dB", "+ 18.0dB"},
      {57, "REPR LO", "- 12.0dB", "+ 12.0dB"},
      {63, "DOPPLER", "   OFF  ", "    ON  "},
      // The reverbs' initial delay, and the Lumen reverbs' own: the range their graph keeps.
      {0, "INI.DLY", "   0.0ms", " 500.0ms"},
      {58, "INI.DLY", "   0.0ms", " 125.0ms"},
      {59, "INI.DLY", "   0.0ms", " 125.0ms"},
      {60, "INI.DLY", "   0.0ms", " 125.0ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.name);
    SetType(0, c.type);
    const int pos = PosOf(c.name);
    ASSERT_GE(pos, 0);
    FX_PRMINFO info{};
    ASSERT_EQ(Get(0, pos, info, kFxMax), kFxOk);
    ASSERT_EQ(Set(0, pos, 0), kFxOk);
    EXPECT_EQ(Text(c.name), c.atMin);
    ASSERT_EQ(Set(0, pos, info.max), kFxOk);
    EXPECT_EQ(Text(c.name), c.atMax);
  }
}

// The tape deck's level and tone labels show their texts without the last two characters:
// those are a unit, so the digits stay.
TEST_F(EffectPresets, TapeDeckTextsEndInAUnit) {
  SetType(0, 57);
  for (const char* name : {"REC LVL", "REC HI", "REPR LVL", "REPR HI", "REPR LO"}) {
    const int pos = PosOf(name);
    ASSERT_GE(pos, 0) << name;
    FX_PRMINFO info{};
    ASSERT_EQ(Get(0, pos, info, kFxMax), kFxOk);
    for (int32_t v : {0, info.max / 2, info.max}) {
      ASSERT_EQ(Set(0, pos, v), kFxOk);
      const std::string t = Text(name);
      EXPECT_EQ(t.substr(6), "dB") << name << " " << v;
      EXPECT_FALSE(std::isnan(Number(t))) << name << " " << t;
    }
  }
}

// Each factory preset, recalled through the effect library, sounds like its title.
TEST_F(EffectPresets, PresetsSoundLikeTheirTitles) {
  struct Range {
    int type;
    const char* name;
    double lo, hi;  // the shown number lies in [lo, hi]
  };
  const Range ranges[] = {
      {12, "FREQ.", 0.5, 2.0},     // a chorus near 1 Hz
      {12, "PM DEPTH", 20, 100},   // with real depth
      {12, "HSH F", 2000, 20000},  // and its high shelf up where a shelf belongs
      {13, "FB.GAIN", 20, 99},     // a flanger feeds back
      {17, "DEPTH", 20, 100},       {7, "FB.GAIN", 10, 80},  // every echo repeats
      {8, "FB.G L", 10, 80},        {9, "FB.GAIN", 10, 80},
      {10, "FB.GAIN", 10, 80},      {11, "FB.G L", 10, 80},
      {39, "FB.GAIN", 10, 80},      {0, "REV TIME", 2.5, 4.5},  // reverb lengths by size
      {2, "REV TIME", 1.5, 3.0},    {1, "REV TIME", 0.5, 1.6},
      {3, "HI.RATIO", 0.8, 1.0},  // a plate keeps its top end
      {58, "REV TIME", 2.5, 4.5},   {59, "REV TIME", 0.5, 2.0},
      {58, "LPF", 1000, 20000},     {59, "LPF", 1000, 20000},
      {60, "LPF", 1000, 20000},     {52, "INPUT 1", -40, -6},  // a compressor driven, not muted
      {52, "OUTPUT 1", -40, 0},     {53, "INPUT", -40, -6},
      {52, "ATTACK 1", 0.02, 1.0},  // limiting: fast attack
      {49, "L-M XOVR", 80, 500},    // three real bands
      {49, "M-H XOVR", 1000, 8000}, {49, "CMP.THRE", -30, -3},
      {54, "THRE. 1", -40, -6},     {65, "SPEED", 0.3, 3.0},
      {66, "SPEED", 0.1, 3.0},      {67, "RATE 1", 0.1, 3.0},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " " << r.name);
    RecallPresetOf(r.type);
    const double v = Shown(r.name);
    EXPECT_GE(v, r.lo) << Text(r.name);
    EXPECT_LE(v, r.hi) << Text(r.name);
  }

  struct Shows {
    int type;
    const char* name;
    const char* text;
  };
  const Shows texts[] = {
      {3, "LPF", "  Thru  "},                                     // a bright plate
      {12, "WAVE", "  Sine  "},     {52, "RATIO 1", "   8:1  "},  // a high ratio
      {49, "LIM.BYP", "   OFF  "},                                // the limiter works
      {49, "LIM.THRE", "   0.0dB"}, {57, "REC LVL", "   0.0dB"}, {57, "REPR LVL", "   0.0dB"},
  };
  for (const Shows& s : texts) {
    SCOPED_TRACE(testing::Message() << "type " << s.type << " " << s.name);
    RecallPresetOf(s.type);
    EXPECT_EQ(Text(s.name), s.text);
  }

  // Hall, stage, room and plate differ; a hall is longer and later than a room.
  std::map<int, std::string> texts0;
  for (int type : {0, 1, 2, 3}) {
    RecallPresetOf(type);
    for (const char* name : {"REV TIME", "INI.DLY", "HI.RATIO", "LPF", "E/R BAL."})
      texts0[type] += Text(name);
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(texts0[a], texts0[b]) << a << " and " << b;
  RecallPresetOf(0);
  const double hallDelay = Shown("INI.DLY");
  RecallPresetOf(1);
  EXPECT_GT(hallDelay, Shown("INI.DLY"));
}
