// The gate, compressor and EQ presets read as the editor shows them: every
// stored value shows the value its preset table names and lies where its
// control can show it, and each title gets the settings its source needs.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "model/Library.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "model/ValueScales.h"
#include "model/data/LibraryPresets.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// Kinds index the server's library table and elements index the mixer memory. The two numberings
// are independent and must be paired as in kPresetKinds, for example kind 2 with element 29.
enum : int { kGateKind = 2, kCompKind = 3, kEQKind = 4 };
enum : int { kGateElement = 29, kCompElement = 30, kEQElement = 31 };

// The number in a shown text, in Hz, ms, dB, Q or ratio: "3.15kHz" is 3150,
// "1.24s" 1240, "INF:1" infinite.
double shownNumber(const QString& text) {
  // Tested before the suffixes, because "INF:1" also ends in ":1" and would otherwise be handled
  // as a finite ratio.
  if (text.startsWith(QLatin1String("INF"))) return std::numeric_limits<double>::infinity();
  QString t = text;
  double scale = 1.0;
  // The order of the suffixes matters. "3.15kHz" also ends in "Hz", and chopping only two
  // characters would leave "3.15k", which is no number. In the same way "ms" has to be tried
  // before the bare "s", or "5ms" would be taken for seconds.
  if (t.endsWith(QLatin1String("kHz"))) {
    scale = 1000.0;
    t.chop(3);
  } else if (t.endsWith(QLatin1String("Hz")) || t.endsWith(QLatin1String("ms")) ||
             t.endsWith(QLatin1String("dB")) || t.endsWith(QLatin1String(":1"))) {
    t.chop(2);
  } else if (t.endsWith(QLatin1Char('s'))) {
    scale = 1000.0;
    t.chop(1);
  }
  // Some texts have a space before the unit: "2.13 s" loses its "s", is trimmed to "2.13" and
  // gives 2130.
  bool ok = false;
  const double v = t.trimmed().toDouble(&ok);
  // A text that cannot be read gives NaN, which fails the comparison in sameShown instead of
  // passing for a real value.
  return ok ? v * scale : std::numeric_limits<double>::quiet_NaN();
}

// Whether a shown number is the table's value (display texts keep three figures).
bool sameShown(double shown, double table) {
  // Infinity minus infinity is NaN, so infinite values are settled here: both sides must be
  // infinite, or the two differ.
  if (std::isinf(shown) || std::isinf(table)) return std::isinf(shown) && std::isinf(table);
  // The margin is 2 % of the table's value, so 3150 Hz accepts 3087 to 3213. The tiny constant
  // lets a table value of 0 match a shown 0 despite rounding.
  return std::fabs(shown - table) <= 0.02 * std::fabs(table) + 1e-9;
}

// The parameters a preset of each kind holds.
struct PresetKind {
  // Both ends of the parameter range are included, so a gate preset has six values (5 to 10), a
  // compressor preset seven and an EQ preset fifteen.
  int kind, element, firstParam, lastParam;
} const kPresetKinds[] = {{kGateKind, kGateElement, 5, 10},
                          {kCompKind, kCompElement, 3, 9},
                          {kEQKind, kEQElement, 0, 14}};

// Takes 16 characters without looking for a terminator, so any padding stays in the trace text.
std::string title(const char (&t)[17]) { return std::string(t, 16); }

// One EQ band as shown: the Q text, frequency and gain.
struct ShownBand {
  QString q;
  double hz, db;
};

// Each test gets a server of its own. The helpers read a raw value out of a library entry with
// stored, turn it into the server's display text with text, and where a test needs to calculate,
// turn that back into a number with shownNumber.
class LibraryPresets : public ::testing::Test, public ServerFixture {
 protected:
  CLibraryBase* library(int kind) { return server->memory()->GetLibraryTable()[kind]; }
  int stored(int kind, int entry, int element, int param) {
    // Starts at the lowest int32, so if the extraction fails without writing v, the caller gets a
    // value that stands out in the range checks. The check is an EXPECT because an ASSERT cannot
    // leave a function that returns a value.
    int32_t v = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(
        0, library(kind)->ExtractIndParam(uint16_t(entry), uint32_t(element), uint32_t(param), &v))
        << kind << "/" << entry << "/" << param;
    return v;
  }
  QString text(int table, int value, unsigned flags = 0) {
    QString t;
    // The display call has a picture output as well as a text output; the presets need only the
    // text.
    QPixmap picture;
    server->getDisplayStringForValue(0, table, t, picture, value, flags);
    return t;
  }
  // The entry of a title (the n-th of equal titles), 0 for none.
  int entry(int kind, const char* name, int n = 0) {
    CLibraryBase* lib = library(kind);
    char t[17] = {};
    // Entries count from 1, which leaves 0 free to mean none. The title is compared first, so n
    // drops only on a match: with n = 1 the first match lowers it to 0 and the second is returned.
    for (uint16_t e = 1; e <= lib->GetNumPresets(); ++e) {
      lib->GetTitle(e, t);
      if (QString::fromLatin1(t, 16).trimmed() == QLatin1String(name) && n-- == 0) return e;
    }
    // The failure is recorded but the test runs on with entry 0, so later failures may only be
    // consequences of a wrong title.
    ADD_FAILURE() << "no preset " << name;
    return 0;
  }

  // Parameters 1-3, 5-7, 8-10, 11-13 of the EQ element are the four bands.
  ShownBand band(int entry, int b) {
    // Within a band the order is Q, frequency, gain. Parameter 4 lies between the first two bands
    // and belongs to neither, hence the step from 1 to 5.
    static const int kFirst[4] = {1, 5, 8, 11};
    const int p = kFirst[b];
    // The gain is stored around zero while table 9 counts its rows from -18.0dB, hence the offset
    // of 180: a stored -180 reads row 0, and 0 reads row 180, the middle of 361.
    return {text(11, stored(kEQKind, entry, kEQElement, p)),
            shownNumber(text(12, stored(kEQKind, entry, kEQElement, p + 1))),
            shownNumber(text(9, stored(kEQKind, entry, kEQElement, p + 2) + 180))};
  }
  std::vector<ShownBand> bands(int entry) {
    return {band(entry, 0), band(entry, 1), band(entry, 2), band(entry, 3)};
  }
  int compValue(int entry, int param) { return stored(kCompKind, entry, kCompElement, param); }
  double ratio(int entry) { return shownNumber(text(8, compValue(entry, 6))); }
  // The attack is stored in whole milliseconds, so it needs no table.
  double compAttackMs(int entry) { return compValue(entry, 4); }
  double releaseMs(int entry) { return shownNumber(text(7, compValue(entry, 5))); }
  // Table -1 shows tenths of a decibel, so a stored -35 reads "-3.5dB" and comes back as -3.5.
  double compThresholdDb(int entry) { return shownNumber(text(-1, compValue(entry, 9))); }
  int gateValue(int entry, int param) { return stored(kGateKind, entry, kGateElement, param); }
  // The texts of table 6 depend on the server's sample rate, so the hold times read here are those
  // at the rate a new server starts with.
  double holdMs(int entry) { return shownNumber(text(6, gateValue(entry, 8))); }
  double decayMs(int entry) { return shownNumber(text(7, gateValue(entry, 9))); }
};

// The low band's Q dial reaches 0-40, 41 ("L.SHELF") and 44 ("HPF"); the high
// band's 0-40, 42 ("H.SHELF") and 43 ("LPF"). The compressor's knee runs 0-5
// for compressor and expander, and its ratio stops at 14 for the companders.
bool reachable(int element, int param, int value, int compType) {
  // The shapes above 40 are not contiguous for a band. The low band accepts 41 and 44 but must
  // refuse 42 and 43, which a plain maximum could not express.
  if (element == kEQElement && param == 1) return value <= 41 || value == 44;
  if (element == kEQElement && param == 11) return value <= 40 || value == 42 || value == 43;
  if (element == kCompElement && param == 8 && compType < 2) return value <= 5;
  if (element == kCompElement && param == 6 && compType >= 2) return value <= 14;
  // Other parameters have no gap or type-dependent limit here; the caller checks them against the
  // element's minimum and maximum.
  return true;
}

TEST_F(LibraryPresets, EveryValueShowsWhatItsTableNamesWhereItsControlReachesIt) {
  for (const PresetKind& k : kPresetKinds) {
    CElement* el = server->memory()->GetElement(uint32_t(k.element));
    const int presets = library(k.kind)->GetNumPresets();
    // Without this an empty library would pass, because the loop below would check nothing.
    ASSERT_GT(presets, 0);
    for (int e = 1; e <= presets; ++e) {
      // Parameter 3 is the compressor type, on which the knee and ratio limits depend. For the
      // other kinds reachable does not look at the type, so 0 will do.
      const int type = k.kind == kCompKind ? compValue(e, 3) : 0;
      for (int p = k.firstParam; p <= k.lastParam; ++p) {
        const int v = stored(k.kind, e, k.element, p);
        EXPECT_GE(v, el->GetIndParamMin(uint32_t(p))) << k.kind << "/" << e << "/" << p;
        EXPECT_LE(v, el->GetIndParamMax(uint32_t(p))) << k.kind << "/" << e << "/" << p;
        // The element's limits are asked for by parameter alone, without the preset's type, so the
        // limits that depend on the type are checked separately here.
        EXPECT_TRUE(reachable(k.element, p, v, type)) << k.kind << "/" << e << "/" << p;
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const GatePreset& g = gGatePresets[i];
    // The source tables count from 0 and the library entries from 1, so row 0 is entry 1.
    const int e = i + 1;
    SCOPED_TRACE(title(g.title));
    EXPECT_EQ(gateValue(e, 5), g.type);
    // Attack and range are whole numbers and must match as exact text. Hold and decay go through
    // lists of rounded steps and are compared with the tolerance of sameShown.
    EXPECT_EQ(text(-2, gateValue(e, 6)), QString::asprintf("%dms", g.attackMs));
    EXPECT_EQ(text(-4, gateValue(e, 7)), QString::asprintf("%ddB", g.rangeDb));
    EXPECT_PRED2(sameShown, holdMs(e), g.holdMs);
    EXPECT_PRED2(sameShown, decayMs(e), g.decayMs);
    EXPECT_EQ(text(-1, gateValue(e, 10)), QString::asprintf("%.1fdB", g.thresholdDb));
  }
  for (int i = 0; i < 36; ++i) {
    const CompPreset& c = gCompPresets[i];
    const int e = i + 1;
    const bool compander = c.type >= 2;
    SCOPED_TRACE(title(c.title));
    EXPECT_EQ(compValue(e, 3), c.type);
    EXPECT_EQ(text(-2, compValue(e, 4)), QString::asprintf("%dms", c.attackMs));
    EXPECT_PRED2(sameShown, releaseMs(e), c.releaseMs);
    // The preset table marks an infinite ratio with a finite number, kRatioInf or more, which has
    // to match the shown "INF:1".
    EXPECT_PRED2(sameShown, ratio(e), c.ratio >= kRatioInf ? INFINITY : c.ratio);
    // Companders read their gain from table 91, which spans -18.0 to 18.0 dB; the other types use
    // table 90, which starts at 0.0 dB.
    EXPECT_EQ(text(compander ? 91 : 90, compValue(e, 7)), QString::asprintf("%.1fdB", c.gainDb));
    // The knee shows "HARD" or 1-5 for types 0 and 1, the width in dB for the companders.
    const QString knee = compander     ? QString::asprintf("%ddB", c.knee)
                         : c.knee == 0 ? QStringLiteral("HARD")
                                       : QString::number(c.knee);
    // The last argument picks the form of the knee text: 1 gives "HARD" or a number, 0 gives a
    // width in decibels.
    EXPECT_EQ(text(-3, compValue(e, 8), compander ? 0 : 1), knee);
    EXPECT_EQ(text(-1, compValue(e, 9)), QString::asprintf("%.1fdB", c.thresholdDb));
  }
  for (int i = 0; i < 40; ++i) {
    const EQPreset& p = gEQPresets[i];
    const int e = i + 1;
    SCOPED_TRACE(title(p.title));
    const EQBand* table[4] = {&p.low, &p.lowMid, &p.hiMid, &p.high};
    // Indexed by band, then 0 for a shelf and 1 for a pass filter. Only the outer bands have
    // names, so a shelf or pass filter on a middle band cannot match its shown Q.
    const char* shapes[4][2] = {{"L.SHELF", "HPF"}, {}, {}, {"H.SHELF", "LPF"}};
    const std::vector<ShownBand> shown = bands(e);
    for (int b = 0; b < 4; ++b) {
      const EQBand& t = *table[b];
      if (t.q == kEQShelf || t.q == kEQPass)
        EXPECT_EQ(shown[b].q, QLatin1String(shapes[b][t.q == kEQShelf ? 0 : 1])) << b;
      else
        EXPECT_PRED2(sameShown, shownNumber(shown[b].q), t.q) << b;
      EXPECT_PRED2(sameShown, shown[b].hz, t.hz) << b;
      EXPECT_PRED2(sameShown, shown[b].db, t.db) << b;
    }
  }
}

TEST_F(LibraryPresets, EachTitleGetsWhatItsSourceNeeds) {
  // A band of an EQ preset that cuts (dB < 0) or lifts (dB > 0) between two frequencies.
  auto moves = [&](int e, double from, double to, int sign) {
    // Pass filters are left out, so only bells and shelves count as a cut or lift. Multiplying by
    // the sign turns a wanted cut positive: -4 dB with sign -1 gives 4, while 0 dB never counts.
    for (const ShownBand& b : bands(e))
      if (b.q != QLatin1String("HPF") && b.q != QLatin1String("LPF") && b.hz >= from &&
          b.hz <= to && b.db * sign > 0)
        return true;
    return false;
  };
  auto lowCut = [&](int e, double from, double to) {
    const ShownBand low = band(e, 0);
    return low.q == QLatin1String("HPF") && low.hz >= from && low.hz <= to;
  };
  auto mild = [&](int e) {
    // Exactly 3 dB still passes in either direction.
    for (const ShownBand& b : bands(e))
      if (std::fabs(b.db) > 3.0) return false;
    return true;
  };
  const int comp = entry(kCompKind, "Comp");
  const int gate = entry(kGateKind, "Gate");
  // The conditions capture the locals by reference and run only in the loop at the end of this
  // test, while those locals are still alive.
  struct Expectation {
    const char* what;
    std::function<bool()> holds;
  } const expectations[] = {
      {"Bass Drum 1 cuts the low mids and lifts the click",
       [&] {
         const int e = entry(kEQKind, "Bass Drum 1");
         return moves(e, 200, 600, -1) && moves(e, 2000, 5000, +1);
       }},
      {"every bass drum EQ cuts between 200 and 600 Hz",
       [&] {
         return moves(entry(kEQKind, "Bass Drum 2"), 200, 600, -1) &&
                moves(entry(kEQKind, "Bass Drum 3"), 200, 600, -1);
       }},
      {"the vocal EQs cut the lows and lift the presence",
       [&] {
         for (const char* v :
              {"Male Vocal 1", "Male Vocal 2", "Female Vo. 1", "Female Vo. 2", "Narrator"}) {
           const int e = entry(kEQKind, v);
           // Both parts are needed: a high-pass between 60 and 200 Hz and a lift between 2 and 6.3
           // kHz.
           if (!lowCut(e, 60, 200) || !moves(e, 2000, 6300, +1)) return false;
         }
         return true;
       }},
      {"cymbal and hi-hat EQs filter out the drums below them",
       [&] {
         return lowCut(entry(kEQKind, "Cymbal"), 150, 400) &&
                lowCut(entry(kEQKind, "High Hat"), 150, 400);
       }},
      {"the bass EQs keep their lows",
       [&] {
         for (const char* v : {"E.Bass 1", "E.Bass 2", "Syn.Bass 1", "Syn.Bass 2"})
           if (band(entry(kEQKind, v), 0).q == QLatin1String("HPF") ||
               !moves(entry(kEQKind, v), 40, 125, +1))
             return false;
         return true;
       }},
      {"the mix EQs stay within 3 dB",
       [&] {
         return mild(entry(kEQKind, "Total EQ 1")) && mild(entry(kEQKind, "Total EQ 2")) &&
                mild(entry(kEQKind, "Total EQ 3"));
       }},
      {"Comp and Gate keep their elements' defaults (the type-0 defaults)",
       [&] {
         for (int p = 3; p <= 9; ++p)
           if (compValue(comp, p) != server->memory()->GetElement(30)->GetIndParamDefault(p))
             return false;
         for (int p = 5; p <= 10; ++p)
           if (gateValue(gate, p) != server->memory()->GetElement(29)->GetIndParamDefault(p))
             return false;
         return true;
       }},
      {"the default times are a studio's: hold a few ms, decay a few hundred, release 100-300 ms",
       [&] {
         return holdMs(gate) >= 1.0 && holdMs(gate) <= 10.0 && decayMs(gate) >= 150.0 &&
                decayMs(gate) <= 600.0 && releaseMs(comp) >= 100.0 && releaseMs(comp) <= 300.0;
       }},
      {"Comp is gentle: 3:1 or less", [&] { return ratio(comp) <= 3.0; }},
      {"the limiters squeeze harder and faster than Comp",
       [&] {
         for (const char* v : {"Limiter1", "Limiter2"}) {
           const int e = entry(kCompKind, v);
           // An infinite ratio passes both ratio checks. Equal attack times or equal thresholds
           // fail, since the limiters must be strictly faster and start strictly higher than Comp.
           if (ratio(e) < 10.0 || ratio(e) <= ratio(comp) ||
               compAttackMs(e) >= compAttackMs(comp) || compThresholdDb(e) <= compThresholdDb(comp))
             return false;
         }
         return true;
       }},
      {"Expand, Click Erase are expanders; the companders and Announcer compand",
       [&] {
         return compValue(entry(kCompKind, "Expand"), 3) == 1 &&
                compValue(entry(kCompKind, "Click Erase"), 3) == 1 &&
                compValue(entry(kCompKind, "Compander(H)"), 3) == 2 &&
                compValue(entry(kCompKind, "Compander(S)"), 3) == 3 &&
                compValue(entry(kCompKind, "Announcer"), 3) >= 2;
       }},
      {"drum compressors attack and release faster than the string and pad ones",
       [&] {
         for (const char* drum : {"A.Dr.BD", "A.Dr.SN", "A.Dr.Tom", "Sampling BD", "Sampling SN"})
           for (const char* slow : {"Strings1", "Strings2", "Syn.Pad"}) {
             // entry returns the first of equal titles, so further variants of a drum title are
             // not compared.
             const int d = entry(kCompKind, drum), s = entry(kCompKind, slow);
             if (compAttackMs(d) >= compAttackMs(s) || releaseMs(d) >= releaseMs(s)) return false;
           }
         return true;
       }},
      {"Ducking ducks: type 1, a partial range, a hold through short pauses",
       [&] {
         const int e = entry(kGateKind, "Ducking");
         // The range is compared as stored, with no display text in between.
         const int range = gateValue(e, 7);
         return gateValue(e, 5) == 1 && range >= -30 && range <= -6 && holdMs(e) >= 200.0;
       }},
      {"the drum gates open at once and close within half a second",
       [&] {
         for (const char* v : {"A.Dr.BD", "A.Dr.SN"}) {
           const int e = entry(kGateKind, v);
           if (gateValue(e, 5) != 0 || gateValue(e, 6) > 1 || decayMs(e) >= 500.0 ||
               holdMs(e) < 5.0)
             return false;
         }
         return true;
       }},
  };
  // EXPECT keeps the loop going, so one run reports each expectation that fails.
  for (const Expectation& x : expectations) EXPECT_TRUE(x.holds()) << x.what;
}

TEST_F(LibraryPresets, NoTwoPresetsOfALibraryAreAlike) {
  // Equal titles ("A.Dr.SN" three times) are variants, not copies.
  for (const PresetKind& k : kPresetKinds) {
    // Made anew for each library, so only presets of the same kind are compared. Titles are not
    // part of the values: equal settings under two different titles fail too.
    std::set<std::vector<int>> seen;
    for (int e = 1; e <= int(library(k.kind)->GetNumPresets()); ++e) {
      std::vector<int> values;
      for (int p = k.firstParam; p <= k.lastParam; ++p)
        values.push_back(stored(k.kind, e, k.element, p));
      EXPECT_TRUE(seen.insert(values).second) << k.kind << "/" << e;
    }
  }
}

TEST(ValueScales, EveryStepOfTheShownListsMapsBackToItself) {
  ServerFixture f;
  QStringList freq, q, ratios;
  ASSERT_TRUE(f.server->stringTable(12, freq));
  ASSERT_TRUE(f.server->stringTable(11, q));
  ASSERT_TRUE(f.server->stringTable(8, ratios));
  // Reading a row's text back has to give the row's index: "16.0Hz" becomes 16 and then 0,
  // "23.6kHz" becomes 23600 and then 127.
  for (int i = 0; i < freq.size(); ++i)
    EXPECT_EQ(eqFrequencyIndex(shownNumber(freq[i])), i) << freq[i].toStdString();
  // Rows 41 to 44 name shelves and pass filters instead of a Q, so the numeric rows end at 40.
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(eqQIndex(shownNumber(q[i])), i) << q[i].toStdString();
  for (int i = 0; i < ratios.size(); ++i) {
    const double r = shownNumber(ratios[i]);
    // The shown "INF:1" is read as infinity, but the preset tables write that ratio as kRatioInf,
    // so it is put back into that form first.
    EXPECT_EQ(compRatioIndex(std::isinf(r) ? kRatioInf : r), i) << ratios[i].toStdString();
  }
  // The time lists at the reference rate.
  for (const auto& [id, scale] :
       {std::pair{6480, kHoldTimeScale}, std::pair{7480, kDecayTimeScale}}) {
    // The full ids are used instead of 6 and 7, so the result does not depend on the server's
    // present sample rate.
    const char* const* times = f.server->stringTable(id);
    ASSERT_EQ(f.server->maxStringIndex(id), scale.count);
    for (int i = 0; i < scale.count; ++i)
      EXPECT_EQ(timeIndex(scale, shownNumber(QLatin1String(times[i]))), i) << times[i];
  }
}

}  // namespace
