// Reverb value conversions and texts, and the reverb display model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphs/RevShape.h"
#include "graphs/ReverbUtils.h"

namespace {

// Pins both directions of each conversion: stored parameter to display value, and display value
// back to the stored index. Input outside a parameter's range must land on its nearest limit, so a
// text entry or a stale value cannot index past a table.
TEST(ReverbUtils, ParameterAndDisplayValues) {
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_HPF(-3), 20.0f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_HPF(70), 8000.0f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_LPF(0), 1000.0f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_LPF(16383), 20000.0f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_LowFreq(0), 22.0f);
  // Stored delays are tenths of a millisecond limited to 1250, so 5000 shows as 125 ms, and 54.6
  // shows as 5.5.
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_InitDly(5000), 125.0f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDisp_InitDly(54.6f), 5.5f);
  EXPECT_EQ(ReverbUtils::ConvKLIBtoDispLog(54.4f, 0, 30), 3.0f);

  struct Freq {
    float hz, index;
  } freqs[] = {{20, 0}, {21, 1}, {30, 4}, {25000, 60}, {0, 0}, {-5, 0}, {1000, 34}, {947, 33}};
  // The nearest entry is judged by ratio, not difference: 21 lies above sqrt(20 * 22) = 20.98, so
  // it takes entry 1 (22 Hz). Zero and negative frequencies take entry 0.
  for (const Freq& f : freqs) EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_Freq(f.hz), f.index) << f.hz;
  // The geometric mean of entries 33 (900 Hz) and 34 (1 kHz), about 948.7 Hz, is the tie, and it
  // goes to the lower entry.
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_Freq(std::sqrt(900.0f * 1000.0f)), 33.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_Freq(std::nanf("")), 0.0f);
  // Each filter limits the shared frequency index to its own range: the low pass starts at 34 (1
  // kHz), the high pass ends at 52 (8 kHz), and the low frequency runs from 1 to 59.
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_LPF(500), 34.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_LPF(20), 34.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_HPF(15000), 52.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_LowFreq(20), 1.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_LowFreq(19000), 59.0f);
  // The fraction of a millisecond is dropped before scaling: 12.7 becomes 12, then 120 tenths.
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_InitDly(12.7f), 120.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_InitDly(0), 0.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_InitDly(200), 1250.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_InitDly(-1e30f), 0.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIB_InitDly(std::nanf("")), 0.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIBExp(7.9f, 0, 30, 0, 250), 70.0f);
  EXPECT_EQ(ReverbUtils::ConvDisptoKLIBExp(99, 0, 30, 0, 250), 250.0f);

  // The arguments are type, room size and time index. Hall at size 30 returns the table time
  // unchanged (index 17 is 2.0 s); size 20 shortens it by about 0.7 to 1.401 s.
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(0, 30, 17), 2.0f);
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(0, 20, 17), 1.401f);
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(1, 19, 2), 0.5f);
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(2, 16, 7), 1.035f);
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(7, 0, 69), 30.0f);
  // An index past the table takes the last entry, 69, which is 30 s.
  EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(0, 30, 500), 30.0f);
}

TEST(ReverbUtils, AxisMappings) {
  EXPECT_EQ(ReverbUtils::Float2Pos(0.5f, 0, 1, 0, 9), 5);  // 4.5 rounds away from zero
  EXPECT_EQ(ReverbUtils::Float2Pos(-0.5f, 0, 1, 0, 9), -5);
  EXPECT_EQ(ReverbUtils::Float2Pos(0.3f, 1, 1, 7, 9), 7);  // empty value range
  // NaN gives the first position, and a result too large for int saturates, because converting
  // either one directly would be undefined.
  EXPECT_EQ(ReverbUtils::Float2Pos(std::nanf(""), 0, 1, 7, 9), 7);
  EXPECT_EQ(ReverbUtils::Float2Pos(1e30f, 0, 1, 0, 9), std::numeric_limits<int>::max());
  EXPECT_FLOAT_EQ(ReverbUtils::Pos2Float(5, 10, 20, 0, 10), 15);
  EXPECT_FLOAT_EQ(ReverbUtils::Pos2Float(5, 10, 20, 3, 3), 10);
  // 200 Hz is one of the three decades from 20 Hz to 20 kHz, hence a third of 90.
  EXPECT_EQ(ReverbUtils::Log2Pos(200, 20, 20000, 0, 90), 30);
  // Zero and negative values have no logarithm, so they map to the first position, as empty ranges
  // do.
  EXPECT_EQ(ReverbUtils::Log2Pos(0, 20, 20000, 4, 90), 4);
  EXPECT_EQ(ReverbUtils::Log2Pos(-1, 20, 20000, 4, 90), 4);
  EXPECT_EQ(ReverbUtils::Log2Pos(100, 20, 20, 4, 90), 4);
  EXPECT_EQ(ReverbUtils::Log2Pos(100, 20, 2000, 4, 4), 4);
  EXPECT_NEAR(ReverbUtils::Pos2Log(30, 20, 20000, 0, 90), 200, 1e-3);
  EXPECT_EQ(ReverbUtils::Pos2Log(30, 20, 20000, 6, 6), 20.0f);
}

TEST(ReverbUtils, ValueTexts) {
  // The shared signature of the formatters: value, buffer and buffer size in, length of the
  // written text out.
  typedef int (*Text)(float, char*, int);
  struct Case {
    Text text;
    float value;
    const char* expected;
  } cases[] = {
      {ReverbUtils::Float2RevTimeStr, 0.5f, "500ms"},
      {ReverbUtils::Float2RevTimeStr, 2.3f, "2.30 s"},
      {ReverbUtils::Float2RevTimeStr, 12.0f, "12.0 s"},
      {ReverbUtils::Float2InitDlyStr, 5, "0.500ms"},
      {ReverbUtils::Float2InitDlyStr, 55, "5.50ms"},
      {ReverbUtils::Float2InitDlyStr, 1250, "125.0ms"},
      {ReverbUtils::Float2InitDlyStr, 16383, "125.0ms"},
      {ReverbUtils::Float2HPFStr, 0, "  20Hz"},
      {ReverbUtils::Float2HPFStr, 99, "8.0kHz"},
      {ReverbUtils::Float2LPFStr, 36, "1.2kHz"},
      {ReverbUtils::Float2LPFStr, 56, " 12kHz"},
      {ReverbUtils::Float2LPFStr, 16383, " 20kHz"},
      {ReverbUtils::Float2LowFreqStr, 0, "  22Hz"},
      {ReverbUtils::Float2LowFreqStr, 33, " 900Hz"},
      {ReverbUtils::Float2MixStr, 1, "  0"},
      {ReverbUtils::Float2MixStr, 64, " 50"},
      {ReverbUtils::Float2MixStr, 127, "100"},
      {ReverbUtils::Float2RatioStr, 8, "0.8"},
      {ReverbUtils::Float2ApfStr, 1500, "0.500"},
      {ReverbUtils::Float2ApfDStr, 1234, "12.34ms"},
      {ReverbUtils::Float2StrShort, 31.9f, "31"},
  };
  // The returned length excludes the terminator, and leading spaces count: the frequency texts are
  // padded to six characters.
  for (const Case& c : cases) {
    char buf[32];
    EXPECT_EQ(c.text(c.value, buf, sizeof buf), int(std::strlen(c.expected))) << c.expected;
    EXPECT_STREQ(buf, c.expected);
  }
  // The buffer size bounds the text.
  char small[4] = {'x', 'x', 'x', 'x'};
  // The text "125.0ms" is cut to three characters plus the terminator, and the result is the
  // length written, not the length wanted.
  EXPECT_EQ(ReverbUtils::Float2InitDlyStr(1250, small, 4), 3);
  EXPECT_STREQ(small, "125");
  EXPECT_EQ(ReverbUtils::Float2RevTimeStr(1.0f, nullptr, 8), 0);
  EXPECT_EQ(ReverbUtils::Float2RevTimeStr(1.0f, small, 0), 0);
  char type[8];
  ReverbUtils::Float2TypeStr(1, type, 8);
  EXPECT_STREQ(type, "Room");
  ReverbUtils::Float2TypeStr(2, type, 8);
  EXPECT_STREQ(type, "Plate");
  // An unknown type reads as Hall.
  ReverbUtils::Float2TypeStr(9, type, 8);
  EXPECT_STREQ(type, "Hall");
  // Nothing beyond the int range reaches an integer.
  char buf[32];
  // There is nothing to compare here: an out-of-range float-to-int conversion is undefined
  // behaviour, which a sanitizer build would report.
  ReverbUtils::Float2RevTimeStr(-1e30f, buf, 32);
  ReverbUtils::Float2RevTimeStr(std::nanf(""), buf, 32);
  ReverbUtils::Float2ApfDStr(1e30f, buf, 32);
  ReverbUtils::Float2MixStr(std::numeric_limits<float>::infinity(), buf, 32);
}

TEST(RevShape, EnvelopeTablesAndHallBase) {
  RevShape shape;
  EXPECT_EQ(shape.line(0).envelopeLength(), 1909);
  EXPECT_EQ(shape.line(1).envelopeLength(), 517);
  EXPECT_EQ(shape.line(2).envelopeLength(), 2113);
  EXPECT_EQ(shape.line(0).baseReverbTime(), 2900.0f);
  EXPECT_EQ(shape.line(1).baseReverbTime(), 500.0f);
  EXPECT_EQ(shape.line(2).baseReverbTime(), 2800.0f);
  // Without an argument, line() gives the line of the current type's family, and a new shape
  // starts as hall.
  const RevLine& hall = shape.line();
  EXPECT_EQ(hall.family(), 0);
  EXPECT_EQ(hall.currentReverbTime(), 2900.0f);
  EXPECT_NEAR(hall.decayPoint(), 185.9, 0.05);
  EXPECT_NEAR(hall.attackFraction(), 185.918f / 2900.0f, 1e-6);
  EXPECT_NEAR(hall.CalcEnvelope(1909), 45.59, 0.005);
  // 3000 lies past the 1909 entries, so this level comes from extending the end of the table.
  EXPECT_NEAR(hall.CalcEnvelope(3000), 34.64, 0.005);
  // At the base values the display follows the stored curve.
  EXPECT_FLOAT_EQ(hall.GetEnvelope(1, 1000), hall.CalcEnvelope(1000));
  // Entry 0 continues the first two entries.
  EXPECT_FLOAT_EQ(hall.entry(0), 2 * hall.entry(1) - hall.entry(2));
}

// Checks how type, time, size and decay together stretch a stored curve, and that type numbers out
// of range still select an existing line.
TEST(RevShape, StretchRules) {
  RevShape shape;
  shape.SetReverbType(1);
  shape.SetReverbTime_param(2);
  shape.SetRoomSize(19);
  shape.SetDecay(63);
  // Time 2 at size 19 is the room's base time of 500 ms, so the limit puts the decay point at 0.4
  // * 500 = 200 ms.
  EXPECT_NEAR(shape.line().decayPoint(), 200.0, 1e-3);  // r limited to 0.4
  shape.SetReverbType(5);
  EXPECT_EQ(shape.family(), 2);
  EXPECT_EQ(shape.line().family(), 2);
  EXPECT_EQ(shape.line().decay(), 63);  // the stored values follow the family
  shape.SetReverbType(-4);
  EXPECT_EQ(shape.family(), 0);
  // A longer reverb time draws a slower decay.
  shape.SetDecay(51);
  const float before = shape.line().GetEnvelope(1, 1500);
  shape.SetReverbTime_param(40);
  EXPECT_GT(shape.line().GetEnvelope(1, 1500), before);
  // Beyond the table the release continues at its last rate.
  const RevLine& l = shape.line();
  EXPECT_LT(l.CalcEnvelope(50000), l.CalcEnvelope(20000));
  EXPECT_TRUE(std::isfinite(l.CalcEnvelope(1e9f)));
}

// Knob positions are measured from the start of the graph, so the 20 ms initial delay is
// subtracted before a position becomes a parameter.
TEST(RevShape, KnobTimesToParameters) {
  RevShape shape;
  shape.SetInitialDelay_param(200);  // 20 ms
  EXPECT_EQ(shape.initialDelayMs(), 20.0f);
  const RevLine& l = shape.line();
  EXPECT_EQ(l.GetReverbTimeParam(2020), 17);
  // (2051 - 20) / 2900 is about 0.70, the factor that room size 20 applies to the hall's time.
  EXPECT_EQ(l.GetRoomSizeParam(2051), 20);
  EXPECT_EQ(l.GetReverbTimeParam(20 + 299), 0);  // below 0.3 s
  EXPECT_EQ(l.GetReverbTimeParam(20 + 31000), 69);
  EXPECT_EQ(l.GetReverbTimeParam(20 + 3294), 30);  // rounds to the nearer entry
  EXPECT_EQ(l.GetInitialDelayParam(12.7f), 120);
  // Ratios are tenths of the reverb time: 2320 / 2900 = 0.8 gives 8. Positions far out stop at 10
  // for the high ratio and 14 for the low one, whose minimum is 1.
  EXPECT_EQ(l.GetHighRatioParam(20 + 2320), 8);
  EXPECT_EQ(l.GetHighRatioParam(20 + 90000), 10);
  EXPECT_EQ(l.GetLowRatioParam(20 + 90000), 14);
  EXPECT_EQ(l.GetLowRatioParam(5), 1);
  EXPECT_FLOAT_EQ(l.GetHighRatioParam_Float(20 + 1450), 5.0f);
  // Feeding the decay point back returns the decay value that produced it, so a knob that is not
  // moved does not change its parameter.
  EXPECT_EQ(l.GetDecayParam(20 + l.decayPoint()), 51);
  EXPECT_EQ(l.GetRoomSizeParam(20 + 2900), 30);
  EXPECT_NEAR(l.GetRoomSizeParam_Float(20 + 2900), 30.0f, 1e-4);
  // At or left of the initial delay room size and decay are 0, never NaN.
  for (float x : {20.0f, 19.0f, 0.0f, -500.0f}) {
    EXPECT_EQ(l.GetRoomSizeParam(x), 0) << x;
    EXPECT_EQ(l.GetRoomSizeParam_Float(x), 0.0f) << x;
    EXPECT_EQ(l.GetDecayParam(x), 0) << x;
  }
  EXPECT_EQ(l.GetDecayParam(std::nanf("")), 0);
  EXPECT_EQ(l.GetRoomSizeParam(std::numeric_limits<float>::infinity()), 31);
  // The decay knob stays three points right of the initial delay.
  shape.SetSpan(4000);
  shape.SetPoints(280);
  // One point is 4000 / 280 = 14.29 ms. The decay point at 20 + 185.9 ms falls on point 14; with
  // decay 0 the knob is held at point 4, three right of the delay's point 1.
  EXPECT_FLOAT_EQ(shape.GetDecayEditNob(), 14 * (4000.0f / 280));
  shape.SetDecay(0);
  EXPECT_FLOAT_EQ(shape.GetDecayEditNob(), 4 * (4000.0f / 280));
}

TEST(RevShape, Curves) {
  RevShape shape;
  shape.SetSpan(4000);
  shape.SetPoints(280);
  shape.SetInitialDelay_param(200);
  std::vector<float> v(280);
  shape.GetEnvelopeLine(v.data(), 1);
  // Before the initial delay: -96 dB plus the (open) filters.
  EXPECT_NEAR(v[0], -96.0, 0.05);
  // Point 1 is at 14.29 ms, still before the 20 ms delay, so it shows the bare floor of the band.
  EXPECT_FLOAT_EQ(v[1], float(shape.bandFloor(1)));
  EXPECT_GT(v[20], -40.0f);
  // The filters lower the whole line.
  shape.SetHPF_param(52);
  std::vector<float> w(280);
  // This overload takes the band first and the buffer second.
  shape.GetEnvelopeLine(1L, w.data());
  // The two 96 terms cancel: the expected value is the band floor, which now includes the 8 kHz
  // high pass.
  EXPECT_NEAR(w[0], -96.0 + shape.bandFloor(1) + 96.0, 1e-4);
  EXPECT_LT(w[0], v[0]);

  std::vector<float> rt(90), fc(90);
  shape.GetReverbTimeCurve(rt.data(), 90);
  // The curve includes the initial delay: 2900 + 20 ms.
  for (float t : rt) EXPECT_NEAR(t, 2920.0f, 0.01);  // flat shelves
  shape.SetHighRatio_param(5);
  shape.GetReverbTimeCurve(rt.data(), 90);
  EXPECT_NEAR(rt[0], 2920.0f, 1.0f);
  // High ratio 5 halves the time at the top, towards 1450 + 20 = 1470 ms, while the low end stays
  // near 2920.
  EXPECT_LT(rt[89], 1600.0f);
  shape.GetFilterCurve(fc.data(), 90);
  EXPECT_LT(fc[0], -40.0f);  // 8 kHz high pass at 20 Hz
  EXPECT_GT(fc[89], -3.0f);
  for (float p : fc) EXPECT_GE(p, -96.0f);
  EXPECT_NEAR(RevShape::curveFrequency(0, 90), 20.0, 1e-12);
  // The index equal to the point count maps to 20 kHz, so the last drawn point, 89, lies a little
  // below it.
  EXPECT_NEAR(RevShape::curveFrequency(90, 90), 20000.0, 1e-9);
}

// A gain of zero has no finite level in decibels, so the release must fall back to a fixed silent
// level without letting infinity or NaN reach the drawn line.
TEST(RevShape, BandWithoutGainReleasesBelowTheFloor) {
  RevShape shape;
  shape.SetSpan(4000);
  shape.SetPoints(280);
  // The reference must be non-const and refer to the shape's own line, so that GetEnvelopeLine
  // below sees the changed gain.
  RevLine& l = shape.line();
  l.SetBandGain(2, 0.0f);
  EXPECT_EQ(l.GetEnvelope(2, l.decayPoint() + 1), RevLine::kSilentLevel);
  EXPECT_FALSE(std::isnan(l.GetEnvelope(2, l.decayPoint())));
  std::vector<float> v(280);
  shape.GetEnvelopeLine(v.data(), 2);
  // Point 30 is at about 429 ms, well past the decay point, so from here on the silent level is
  // raised to the band floor.
  for (size_t i = 30; i < v.size(); ++i) {
    ASSERT_TRUE(std::isfinite(v[i]));
    EXPECT_FLOAT_EQ(v[i], float(shape.bandFloor(2)));
  }
}

}  // namespace
