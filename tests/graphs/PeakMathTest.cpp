// The peaking band with its Q correction and cut solve, the oblique axis
// mapping, and the free numeric and fader operations.
#include <gtest/gtest.h>

#include <cmath>

#include "graphs/GraphMath.h"
#include "graphs/PeakFilter.h"
#include "resources/data/FaderLaws.h"

namespace {

constexpr double kPiMath = 3.14159265358979323846;

TEST(PeakFilter, QCorrectionByRateRow) {
  struct Case {
    double fc, fs, q, expected;
  } cases[] = {
      {16000, 44100, 16, 5.8242}, {16000, 44100, 0.5, 0.2573}, {16000, 44100, 0.15, 0.1},
      {1000, 48000, 7, 7},        {3000, 96000, 7, 7},         {2500, 44100, 0.5, 0.5},
      {16000, 48000, 2, 1.1579},  {16000, 88200, 2, 1.73848},  {16000, 96000, 2, 1.7417},
      {3000, 88200, 2, 2},        {5000, 96000, 2, 2},
  };
  // The low-frequency rows return Q unchanged, while the 16 kHz rows narrow it, less so at higher
  // rates: Q = 2 becomes 1.1579 at 48 kHz but 1.7417 at 96 kHz.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fc << " " << c.fs << " " << c.q);
    EXPECT_NEAR(FILTER2PEQ::correctedQ(c.fc, c.fs, c.q), c.expected, 5e-5);
  }
}

TEST(PeakFilter, BoostAndCutAtTheirCentre) {
  FILTER2PEQ p;
  EXPECT_EQ(p.mode(), FILTER2PEQ::kNone);
  for (double g : {6.0, -6.0, 14.5}) {
    p.setCoefBPF_C(1000, 48000, 1.0, g);
    EXPECT_EQ(p.mode(), g < 0 ? FILTER2PEQ::kCut : FILTER2PEQ::kBoost);
    // k depends on the size of the gain alone; the sign is kept in the mode. Both +6 and -6 dB
    // give k = 0.9953, and at the centre the boost is 1 + k and the cut its reciprocal.
    EXPECT_NEAR(p.k(), std::pow(10.0, std::fabs(g) / 20) - 1, 1e-12);
    EXPECT_DOUBLE_EQ(p.kc2(), p.k() * p.coefficients()[2]);
    // The band pass peaks at unity, so the boost is 20 log10(1 + k).
    EXPECT_NEAR(std::abs(p.response_bpf(1000, 48000)), 1.0, 1e-12);
    EXPECT_NEAR(p.power_boost(1000, 48000, p.k()), std::fabs(g), 5e-4);
    EXPECT_NEAR(p.power_cut(1000, 48000, p.k()), -std::fabs(g), 5e-4);
  }
  p.setCoefBPF_C(1000, 48000, 1.0, 0.0);
  EXPECT_EQ(p.mode(), FILTER2PEQ::kFlat);
  for (double f : {20.0, 1000.0, 15000.0}) EXPECT_EQ(p.power_boost(f, 48000, p.k()), 0.0);
  // The K form of the design.
  p.setCoefBPF_C(3000, 44100, 2.0, 3.0);
  // d is 1 + K / Q + K^2 with Q = 2. The design stores the two feedback terms in entries 0 and 1
  // and the input gain in entry 2; for K = 0.2170, d is 1.1556 and entry 2 about 0.0939.
  const double K = std::tan(kPiMath * 3000 / 44100), d = 1 + K / 2 + K * K;
  EXPECT_NEAR(p.coefficients()[2], (K / 2) / d, 1e-14);
  EXPECT_NEAR(p.coefficients()[0], -2 * (1 - K * K) / d, 1e-14);
  EXPECT_NEAR(p.coefficients()[1], (1 - K / 2 + K * K) / d, 1e-14);
}

// The steady-state gain of a sine at f through per-sample processing (RMS ratio).
double sineGain(FILTER2PEQ& p, double f, double fs, bool cut) {
  double in = 0, out = 0;
  for (int i = 0; i < 24000; ++i) {
    const double x = std::sin(2 * kPiMath * f * i / fs);
    const double y = cut ? p.cutSample(x) : p.boostSample(x);
    // Summing starts after 12000 samples so that the start-up transient is gone. The remaining
    // quarter second holds whole cycles of the tones used, 100 of them at 400 Hz, so the sums
    // carry no error from a partial cycle.
    if (i >= 12000) in += x * x, out += y * y;
  }
  return 10 * std::log10(out / in);
}

TEST(PeakFilter, SampleProcessingFollowsTheResponseIncludingTheCutSolve) {
  for (double g : {6.0, -9.0}) {
    for (double f : {400.0, 1000.0, 3000.0}) {
      FILTER2PEQ p;
      p.setCoefBPF_C(1000, 48000, 1.5, g);
      const double expected = g < 0 ? p.power_cut(f, 48000, p.k()) : p.power_boost(f, 48000, p.k());
      EXPECT_NEAR(sineGain(p, f, 48000, g < 0), expected, 0.01) << g << " " << f;
    }
  }
  // cal_boost reads without advancing; dlyupdate advances.
  FILTER2PEQ p;
  p.setCoefBPF_C(1000, 48000, 1.0, 6.0);
  p.dlyupdate_bpf(1.0);
  const double once = p.cal_boost(0.5);
  EXPECT_EQ(p.cal_boost(0.5), once);
  // The output splits into the part due to the new input, entry 2 times x, and cal_cut(), the part
  // due to the stored states alone.
  EXPECT_DOUBLE_EQ(once, p.coefficients()[2] * 0.5 + p.cal_cut());
  // A copy takes the coefficients and keeps its own states.
  FILTER2PEQ q;
  q.setCoefByCopy(&p);
  EXPECT_EQ(q.mode(), p.mode());
  EXPECT_EQ(q.kc2(), p.kc2());
  EXPECT_EQ(q.states()[0], 0.0);
  EXPECT_EQ(q.coefficients()[1], p.coefficients()[1]);
  q._setOrder(7);
  // The requested order is ignored and stays 2, but the call still clears the coefficients.
  EXPECT_EQ(q.order(), 2);
  EXPECT_EQ(q.coefficients()[2], 0.0);
}

TEST(AxisConv, ObliqueMappings) {
  for (int n : {90, 84, 1}) {
    AxisConv a;
    a.SetAxisX(39, 293, 319, 293 - n, 39, 293, 129, 203, 280);
    int x = 39, y = 293;
    a.GetPoint(&x, &y);
    EXPECT_EQ(x, 39);
    EXPECT_EQ(y, 293);
    x = 319, y = 293 - n;
    // The far corner of the input box goes to the end of the slanted axis plus the full width: 129
    // + 280 = 409, 203. With n = 1 a single pixel of height is stretched over the whole 90-pixel
    // slant.
    a.GetPoint(&x, &y);
    EXPECT_EQ(x, 409);
    EXPECT_EQ(y, 203);
  }
  // The graph's floor and wall: (x, 293 - i) -> (x + i, 293 - i) and
  // (39 + i, y) -> (39 + i, y - i).
  AxisConv floor, wall;
  floor.SetAxisX(39, 293, 319, 203, 39, 293, 129, 203, 280);
  // The length is negative because screen y grows downwards: the corner (129, 209) maps to 203 -
  // 84 = 119, which is 209 moved up by its 90 pixels.
  wall.SetAxisY(39, 293, 129, 209, 39, 293, 129, 203, -84);
  for (int i = 0; i < 90; i += 7) {
    float x = 100, y = float(293 - i);
    floor.GetPoint(&x, &y);
    EXPECT_NEAR(x, 100 + i, 1e-3);
    EXPECT_NEAR(y, 293 - i, 1e-3);
    x = float(39 + i), y = 250;
    wall.GetPoint(&x, &y);
    EXPECT_NEAR(x, 39 + i, 1e-3);
    EXPECT_NEAR(y, 250 - i, 1e-3);
  }
  // An empty input range maps to the axis origin instead of dividing by zero.
  AxisConv empty;
  empty.SetAxisX(10, 10, 10, 10, 5, 6, 7, 8, 9);
  int x = 1000, y = -1000;
  empty.GetPoint(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

TEST(GraphMath, FreeOperations) {
  EXPECT_EQ(float2int(1.0f, 128), 127);
  // 0.999 x 128 = 127.87 is truncated to 127, and full scale is held at 127 as well.
  EXPECT_EQ(float2int(0.999f, 128), 127);
  EXPECT_EQ(float2int(0.5f, 128), 64);
  EXPECT_EQ(float2int(-0.5f, 128), -64);
  EXPECT_EQ(float2int(std::nanf(""), 128), 0);
  EXPECT_EQ(float2int(1e30f, 128), 127);
  // The negative side is not held at -128; a huge value saturates at the integer minimum.
  EXPECT_EQ(float2int(-1e30f, 128), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(float2lin(0.25f, -10, 10), -5);
  EXPECT_NEAR(float2expz(0.0f, 60), 0.0f, 1e-6);
  EXPECT_NEAR(float2expz(1.0f, 60), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(ExpLinCoef(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(ExpLinCoef(0.5f), 1.0f / 256);
  EXPECT_FLOAT_EQ(ExpLinCoef(-3.0f), 1.0f / 65536);
  EXPECT_FLOAT_EQ(ExpLinCoef(std::nanf("")), 1.0f / 65536);
  EXPECT_FLOAT_EQ(ExpLinCoef(9.0f), 1.0f);
  // Values between the sixteenth steps are interpolated linearly. 0.53125 lies halfway between
  // 1/256 at 0.5 and 2/256 at 0.5625, giving 1.5/256 where a true exponential would give
  // 1.414/256.
  EXPECT_FLOAT_EQ(ExpLinCoef(0.53125f), 1.5f / 256);
  const double rates[] = {44100, 48000, 88200, 96000, 46008, 46009, 0, 192000};
  const int ids[] = {0, 1, 2, 3, 0, 1, 0, 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(getFSid(rates[i]), ids[i]) << rates[i];
  // A plain cast of an out-of-range or not-a-number value is undefined in C++, so these helpers
  // must saturate or return the lower bound.
  EXPECT_EQ(NS_Graphs::truncToInt(std::numeric_limits<double>::infinity()),
            std::numeric_limits<int>::max());
  EXPECT_EQ(NS_Graphs::truncToShort(-1e9), -32768);
  EXPECT_EQ(NS_Graphs::truncClamp(std::nan(""), 3, 9), 3);
}

// The gain tables are the console's fader laws, entry for entry; the tables
// filled from them hold each law's gain as a linear factor.
TEST(GraphMath, FaderGainTablesAreTheConsolesLaws) {
  EXPECT_EQ(Calc_FadTbl_p10dB(nullptr), 1024);
  EXPECT_EQ(Calc_FadTbl_p00dB(nullptr), 1024);
  const int positions[] = {0, 1, 423, 523, 823, 1023};
  const int p10[] = {-32768, -13800, -2000, -1500, 0, 1000};
  const int p00[] = {-32768, -13800, -3000, -2500, -1000, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fadGain(0, positions[i]), p10[i]);
    EXPECT_EQ(fadGain(1, positions[i]), p00[i]);
  }
  // The first law reaches +10 dB, a factor of 3.162. Unity at 2^29 keeps that top inside an int,
  // while 2^30 would overflow; the second law ends at 0 dB and can use 2^30.
  EXPECT_EQ(fadTbl_p10dB()[823], 1 << 29);  // 0 dB
  EXPECT_EQ(fadTbl_p00dB()[1023], 1 << 30);
  EXPECT_EQ(fadTbl_p10dB()[0], 0);
  const struct {
    const int16_t* law;
    const int* table;
    double full;
  } laws[] = {{_fad_p10dB, fadTbl_p10dB(), 536870912.0},
              {_fad_p00dB, fadTbl_p00dB(), 1073741824.0}};
  for (int l = 0; l < 2; ++l)
    for (int i = 0; i < 1024; ++i) {
      ASSERT_EQ(fadGain(l, i), laws[l].law[i]) << "law " << l << " position " << i;
      // Laws are in hundredths of a dB, hence the division by 2000. The tolerance is half a unit
      // of rounding plus a little slack.
      EXPECT_NEAR(laws[l].table[i], std::pow(10.0, laws[l].law[i] / 2000.0) * laws[l].full, 0.5001)
          << "law " << l << " position " << i;
      if (i > 0) {
        EXPECT_GT(fadGain(l, i), fadGain(l, i - 1)) << "law " << l << " position " << i;
      }
    }
}

TEST(GraphMath, FaderPositionConversions) {
  // Starts as true so that the false below can only come from the call.
  bool ok = true;
  fad_correct_init(&ok);
  EXPECT_FALSE(ok);  // the stored survey is empty: the built-in 5, 423, 813, 1018
  struct Case {
    int law, position, reading;
  } cases[] = {{0, 0, 5},        {0, 523, 423}, {0, 823, 811},   {0, 1023, 1010},
               {0, 65535, 1010}, {1, 423, 423}, {1, 1023, 1010}, {1, 0, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(fad_dt2ad(c.law, 0, quint16(c.position)), c.reading) << c.law << " " << c.position;
  // The taper: 24 and 258 of the lowest segment's 371 at positions 100 and 420.
  const double scale = (423.0 - 14.0) / 371.0;
  // 24 x 409 / 371 + 14 is about 40.5, and 258 in its place gives about 298.4.
  EXPECT_NEAR(fad_dt2ad(0, 0, 100), 14 + scale * 24, 1.0);
  EXPECT_NEAR(fad_dt2ad(0, 0, 420), 14 + scale * 258, 1.0);

  EXPECT_EQ(faddis_ad2dt(0, 0, 0), 0);
  EXPECT_EQ(faddis_ad2dt(0, 0, 5), 0);
  EXPECT_EQ(faddis_ad2dt(0, 0, 423), 523);
  EXPECT_EQ(faddis_ad2dt(0, 0, 813), 823);
  EXPECT_EQ(faddis_ad2dt(1, 0, 423), 423);
  EXPECT_EQ(faddis_ad2dt(0, 0, 1018), 1023);
  EXPECT_EQ(faddis_ad2dt(1, 0, 65535), 1023);
  for (int law : {0, 1}) {
    int last = 0;
    for (int p = 1; p <= 1023; ++p) {
      const int r = fad_dt2ad(law, 0, quint16(p));
      EXPECT_GE(r, last) << law << " " << p;
      last = r;
      // The taper is flat at the bottom, where position 100 lies just 26 readings above the
      // segment's start, so several positions share one reading and the way back is coarser there.
      EXPECT_NEAR(faddis_ad2dt(law, 0, quint16(r)), p, p < 60 ? 12 : 3) << law << " " << p;
    }
  }

  // An acceptable survey replaces the built-in one; a narrow one does not.
  fad_setSurvey(10, 430, 820, 1020);
  fad_correct_init(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(fad_dt2ad(0, 0, 523), 430);
  // The top reading lies 8 below the surveyed end: 1020 - 8 = 1012, as 1018 gave 1010.
  EXPECT_EQ(fad_dt2ad(0, 0, 1023), 1012);
  fad_setSurvey(10, 300, 820, 1020);
  fad_correct_init(&ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(fad_dt2ad(0, 0, 523), 423);
  // The survey is shared state that outlives the test, so the empty one is put back and applied
  // for whatever runs next.
  fad_setSurvey(0, 0, 0, 0);
  fad_correct_init(nullptr);
}

}  // namespace
