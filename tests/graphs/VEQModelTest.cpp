// The vintage-EQ model (response, parameters, signal path, meters) and the
// mapping between console integers and model values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphs/VEQModel.h"
#include "graphs/VEQParam.h"

namespace {

// The literal has full double precision because processedGain multiplies it by sample counts of
// nearly 50,000, where a shortened value would drift in phase.
constexpr double kPiSine = 3.14159265358979323846;

// Band b's level, Q and frequency model numbers (bands 2..5).
int levelOf(int b) { return 8 + 4 * (b - 2); }
// Each peaking band takes four consecutive numbers: switch, level, Q, frequency. Band 3 therefore
// has its switch at 11, level at 12, Q at 13 and frequency at 14.
int qOf(int b) { return 9 + 4 * (b - 2); }
int freqOf(int b) { return 10 + 4 * (b - 2); }

// Compares the drawn response of bands 1 and 6 with a separately built FILTER, so the model's
// choice of design function and corner is tested rather than the filter arithmetic.
TEST(VEQModel, ShelfBandsDesignAtTheirWarpedFrequency) {
  // The expected values fit atan(ratio * tan(pi * f / fs)) * fs / pi: ten times 100 Hz lands at
  // 998.3 rather than 1000, and the square root of ten gives 316.2.
  EXPECT_NEAR(CVEQ::warpFrequency(100, 44100, 10), 998.3, 0.05);
  EXPECT_NEAR(CVEQ::warpFrequency(100, 44100, 3.1622776601683795), 316.2, 0.05);
  // Band 1 kind 2 at 100 Hz is the first-order low shelf at about 998 Hz:
  // kind A's half-gain point in dB sits there.
  CVEQ m;
  m.setParameter(5, 12.0f);
  FILTER ref;
  ref.setCoefLOWS(CVEQ::warpFrequency(100, 44100, 10), 12.0, 44100);
  for (double f : {50.0, 998.3, 5000.0}) EXPECT_DOUBLE_EQ(m.filterPower(1, f), ref.power(f, 44100));
  // Kind 3 switches band 1 to the other shelf design and to the smaller warp ratio; the level of
  // 12 dB set above still applies.
  m.setParameter(3, 3.0f);
  ref.setCoefLOWS_2(CVEQ::warpFrequency(100, 44100, 3.1622776601683795), 12.0, 44100);
  EXPECT_NEAR(m.filterPower(1, 316.2), ref.power(316.2, 44100), 1e-9);
  // Cut kinds ignore the level.
  m.setParameter(3, 0.0f);
  // The level is still 12 dB here, yet the result is the half-power point, 10 * log10(1/2) = -3.01
  // dB, at the band's 100 Hz corner.
  EXPECT_NEAR(m.filterPower(1, 100), -3.0103, 1e-3);
  m.setParameter(23, 1.0f);
  m.setParameter(26, 5000.0f);
  FILTER lp;
  lp.setDcfLPF(5000, 44100);
  // The cut kind of band 6 uses its 5000 Hz as it stands, without the warping the shelves get.
  EXPECT_NEAR(m.filterPower(6, 2000), lp.power(2000, 44100), 1e-9);
}

// Filter index 0 is the whole response and 1 to 6 are single bands. Boosts sum before the
// logarithm is taken, so two equal bands do not simply double the dB figure.
TEST(VEQModel, PeakingBandsAddInsideOneRatio) {
  CVEQ m;
  m.setSampleRate(48000);
  for (int b : {2, 3}) {
    m.setParameter(freqOf(b), 1000);
    m.setParameter(qOf(b), 1);
    m.setParameter(levelOf(b), 6);
  }
  // A 6 dB boost is a factor of 1.995, so two at the same centre give 1 + 2 * 0.995 = 2.990, or
  // 9.51 dB. Filters in series would give 12 dB.
  EXPECT_NEAR(m.filterPower(0, 1000), 9.51, 0.005);
  EXPECT_NEAR(m.filterPower(2, 1000), 6.0, 5e-4);
  m.setParameter(11, 0);  // band 3 off
  EXPECT_NEAR(m.filterPower(0, 1000), 6.0, 5e-4);
  EXPECT_NEAR(m.filterPower(3, 1000), 6.0, 5e-4);  // a single band ignores its switch
  m.setParameter(11, 1);
  m.setParameter(levelOf(3), -6);
  // A cut belongs in the denominator: 1.995 / 1.995 is 1, hence 0 dB at the centre and also far
  // away from it.
  EXPECT_NEAR(m.filterPower(0, 1000), 0.0, 5e-4);
  EXPECT_NEAR(m.filterPower(0, 10000), 0.0, 5e-4);
  EXPECT_NEAR(m.filterPower(3, 1000), -6.0, 5e-4);
  // An index outside 0 to 6 answers 0 dB.
  EXPECT_EQ(m.filterPower(7, 1000), 0.0);
  EXPECT_EQ(m.filterPower(-1, 1000), 0.0);
}

TEST(VEQModel, FlatAtZeroLevelsAndLimitedToTheRate) {
  CVEQ m;
  for (double f = 20; f < 22000; f *= 1.31) EXPECT_NEAR(m.filterPower(0, f), 0.0, 1e-9) << f;
  // The boost near the top of the range keeps the next checks meaningful; a flat response would
  // give equal values at any frequency.
  m.setParameter(levelOf(5), 9);
  m.setParameter(freqOf(5), 20000);
  // Frequencies are held at 0.48 of the sample rate, 21168 Hz at 44100, so 30000 Hz and even 1e9
  // Hz give exactly the value found there.
  EXPECT_EQ(m.filterPower(0, 0.48 * 44100), m.filterPower(0, 30000));
  EXPECT_EQ(m.filterPower(5, 0.48 * 44100), m.filterPower(5, 1e9));
}

TEST(VEQModel, ParametersAndReset) {
  CVEQ m;
  // The bottom of the range means silence: -100 dB gives exactly 0, while -99.9 dB still gives
  // 10^-4.995, about 0.00001.
  m.setParameter(2, -100.0f);
  EXPECT_EQ(m.inputGain(), 0.0);
  m.setParameter(2, -99.9f);
  EXPECT_NEAR(m.inputGain(), std::pow(10.0, -4.995), 1e-9);
  m.setParameter(27, 6.0f);
  EXPECT_NEAR(m.outputGain(), std::pow(10.0, 0.3), 1e-6);
  m.setParameter(-1, 5);  // ignored
  m.setParameter(36, 5);
  m.setParameter(qOf(4), 4.0f);
  m.setParameter(freqOf(4), 5000);
  m.setParameter(levelOf(4), 8);
  m.setParameter(5, 3);
  m.setParameter(4, 1);   // band-1 switch on
  m.setParameter(24, 0);  // band-6 switch off
  m.setParameter(3, 3);
  m.setParameter(23, 0);
  m.setParameter(1, 2);  // flatten: levels 0, kinds to 2 where switched on
  // Flattening clears the levels only; the Q and frequency set above for band 4 must survive it.
  EXPECT_EQ(m.GetEqLevValue(4), 0.0);
  EXPECT_EQ(m.GetEqLevValue(1), 0.0);
  EXPECT_EQ(m.GetEqQValue(4), 4.0);
  EXPECT_EQ(m.GetEqFreqValue(4), 5000.0);
  // Band 1 is switched on, so its kind goes from 3 to 2. Band 6 is switched off and keeps kind 0.
  EXPECT_EQ(m.band1Kind(), 2);
  EXPECT_EQ(m.band6Kind(), 0);
  m.setParameter(1, 0);  // construction values
  EXPECT_EQ(m.GetEqFreqValue(4), 800.0);
  EXPECT_EQ(m.GetEqQValue(4), 1.0);
  EXPECT_EQ(m.GetEqSwValue(6), 1);
  EXPECT_EQ(m.band6Kind(), 2);
  // The getters answer -1 for a band they do not have. Q exists for bands 2 to 5 only, so bands 1
  // and 6 are refused there although their other values exist.
  EXPECT_EQ(m.GetEqSwValue(0), -1);
  EXPECT_EQ(m.GetEqFreqValue(7), -1.0);
  EXPECT_EQ(m.GetEqLevValue(-2), -1.0);
  EXPECT_EQ(m.GetEqQValue(1), -1.0);
  EXPECT_EQ(m.GetEqQValue(6), -1.0);
  // Integers beyond 16 bits saturate instead of wrapping; NaN gives 0.
  m.setParameter(3, 1e9f);
  // Cutting 1,000,000,000 down to its low 16 bits would give -13824, a negative kind.
  EXPECT_EQ(m.band1Kind(), 32767);
  m.setParameter(3, std::nanf(""));
  EXPECT_EQ(m.band1Kind(), 0);
  // The model kind 0 sets up both class-A stages from the stored emphasis.
  m.setParameter(29, 307.4f);
  m.setParameter(30, 10.53f);
  m.setParameter(31, 0.029f);
  m.setParameter(34, 1);
  m.setParameter(0, 0);
  // The checks alternate between the two stages so that a set-up reaching only one of them is
  // noticed.
  EXPECT_NEAR(m.stage(1).emphasisGain(), 10.53, 1e-5);
  EXPECT_NEAR(m.stage(0).squareMix(), 0.029, 1e-6);
  EXPECT_EQ(m.stage(1).tapeSw(), 1);
}

// Steady-state gain in dB (RMS ratio) of a sine at f through DoProcess.
double processedGain(CVEQ& m, double f, double fs) {
  // Twelve blocks are run and the last four measured, which leaves 32768 samples, about 0.68 s at
  // 48 kHz, for the filters to settle.
  const long n = 4096;
  std::vector<float> in(n), out0(n), out1(n);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {out0.data(), out1.data()};
  double inSum = 0, outSum = 0;
  long t = 0;
  for (int block = 0; block < 12; ++block) {
    // t runs on across the blocks, so the sine has no phase jump at a block border that would
    // disturb the steady state.
    for (long i = 0; i < n; ++i, ++t)
      in[size_t(i)] = float(0.1 * std::sin(2 * kPiSine * f * t / fs));
    m.DoProcess(ins, outs, n);
    if (block >= 8)
      for (long i = 0; i < n; ++i) {
        inSum += double(in[size_t(i)]) * in[size_t(i)];
        outSum += double(out1[size_t(i)]) * out1[size_t(i)];
      }
  }
  // The sums are energies over the same samples, so 10 * log10 of their ratio equals 20 * log10 of
  // the RMS ratio, and the number of samples cancels out.
  return 10 * std::log10(outSum / inSum);
}

TEST(VEQModel, AnalogSignalPathFollowsTheDrawnResponse) {
  CVEQ m;
  m.setSampleRate(48000);
  m.setParameter(0, 1);  // the analog path
  m.setParameter(5, 4);  // band-1 shelf +4 dB
  m.setParameter(levelOf(2), 6);
  m.setParameter(freqOf(2), 1000);
  m.setParameter(levelOf(3), -9);
  m.setParameter(freqOf(3), 2500);
  m.setParameter(qOf(3), 2);
  m.setParameter(levelOf(4), -3);
  m.setParameter(freqOf(4), 5000);
  m.setParameter(25, -5);  // band-6 shelf
  m.setParameter(19, 0);   // band 5 off
  // The frequencies cover the low shelf's side, the centres of bands 2 and 3, and the region where
  // band 4 and the high shelf overlap.
  for (double f : {200.0, 1000.0, 2500.0, 6000.0}) {
    EXPECT_NEAR(processedGain(m, f, 48000), m.filterPower(0, f), 0.02) << f;
  }
  // Input and output gains scale the output.
  m.setParameter(2, 6);
  m.setParameter(27, -6);
  // +6 dB in and -6 dB out cancel, so the measured gain has to come back to the drawn response.
  EXPECT_NEAR(processedGain(m, 1000, 48000), m.filterPower(0, 1000), 0.02);
}

TEST(VEQModel, ClassAPathSaturatesAndStaysFinite) {
  CVEQ m;
  const float defaults[] = {0, 0, 0,    2, 1, 0,      100,    1,      0,      1,     200,  1,
                            0, 1, 400,  1, 0, 1,      800,    1,      0,      1,     1600, 2,
                            1, 0, 3200, 0, 0, 307.4f, 10.53f, 0.029f, -1.32f, 1.84f, 0,    0};
  // Number 1 receives 0 early in this loop and restores the construction values; the later entries
  // are written after that and so are not lost.
  for (int i = 0; i < 36; ++i) m.setParameter(i, defaults[i]);
  m.setParameter(levelOf(2), 18);
  const long n = 512;
  std::vector<float> in(n), o0(n), o1(n);
  for (long i = 0; i < n; ++i) in[size_t(i)] = float(4.0 * std::sin(i * 0.05));
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {o0.data(), o1.data()};
  m.DoProcess(ins, outs, n);
  for (long i = 0; i < n; ++i) {
    ASSERT_TRUE(std::isfinite(o0[size_t(i)]));
    // The input peaks at 4 and band 2 adds up to 18 dB, nearly a factor of 8, so a bound of 8 can
    // fail if the stages do not limit.
    ASSERT_LT(std::fabs(o0[size_t(i)]), 8.0f);
  }
  EXPECT_GT(m.meter(0).vu(), 0.0);
  // No frames, or missing buffers, compute nothing.
  const double vu = m.meter(0).vu();
  m.DoProcess(ins, outs, 0);
  m.DoProcess(nullptr, outs, n);
  // Exact equality shows that the meter did not even decay during the two empty calls.
  EXPECT_EQ(m.meter(0).vu(), vu);

  struct Sat {
    double x, tr;
  } sats[] = {{3, 1}, {2, 1}, {1, 0.75}, {0, 0}, {-1, -0.75}, {-2, -1}, {-5, -1}};
  // The table fits x - x * |x| / 4 between -2 and 2: 1 gives 1 - 0.25 = 0.75, and the curve
  // reaches 1 at 2, from where it is held.
  for (const Sat& s : sats) EXPECT_DOUBLE_EQ(CNLClassA::TrSat(s.x), s.tr) << s.x;
  CNLClassA stage;
  EXPECT_EQ(stage.Square(0.5), 0.5);  // mix 0
  stage.setSqMix(0.5);
  EXPECT_EQ(stage.Square(0.0), 0.0);
  // Up to 1 the added term is mix * x * |x|, which keeps the sign: 0.5 gives 0.625.
  EXPECT_DOUBLE_EQ(stage.Square(0.5), 0.5 + 0.5 * 0.25);
  EXPECT_DOUBLE_EQ(stage.Square(-0.5), -0.5 - 0.5 * 0.25);
  // Beyond 1 the square no longer applies: 2 adds 3 times the mix, not 4. That fits 2 * |x| - 1,
  // the straight line continuing the square's slope at 1.
  EXPECT_DOUBLE_EQ(stage.Square(2.0), 2.0 + 0.5 * 3.0);
  EXPECT_DOUBLE_EQ(stage.Square(-2.0), -2.0 + 0.5 * -3.0);
  stage.setSqMix(0);
  // The switches work in reverse: 1 takes a part out of the stage and 0 puts it in.
  stage.setTapeSw(1);
  stage.setTrSw(1);
  EXPECT_EQ(stage.cal(0.3), 0.3);  // every stage switched off
  stage.setTapeSw(0);
  EXPECT_DOUBLE_EQ(stage.cal(1.0), 1.0 / 1.5);
}

TEST(VEQModel, VuMeterBallistics) {
  MyVuMater vu;
  // The meter collects this many values and computes once the block is full, so the readings below
  // are taken only after complete blocks.
  vu.setSampleframes(4);
  for (int i = 0; i < 4; ++i) vu.setValue(i == 2 ? -2.0 : 0.5);
  EXPECT_EQ(vu.peak(), 2.0);  // attack 1: straight to the block's peak
  EXPECT_GT(vu.vu(), 0.0);
  vu.setSampleframes(2);
  vu.setValue(0.0);
  vu.setValue(0.0);
  // A silent block lets the peak fall by 0.08 of its distance to the new value, from 2.0 to 1.84.
  EXPECT_DOUBLE_EQ(vu.peak(), 2.0 - 2.0 * 0.08);
  EXPECT_DOUBLE_EQ(vu.peakDCF(3.0), 3.0);
  vu.clearVu();
  EXPECT_EQ(vu.ballisticPeak(), 0.0);
  // A block of no frames computes nothing, counted or not.
  MyVuMater empty;
  empty.setSampleframes(0);
  empty.setValue(1.0);
  empty.setValue(0.5, 0);
  EXPECT_EQ(empty.vu(), 0.0);
  EXPECT_EQ(empty.peak(), 0.0);
  MyVuMater counted(48000);
  counted.setSampleRate(48000);
  counted.setVuDelay();
  // The two-argument form is told how many frames are still to come, here 2, 1 and 0, instead of
  // relying on a block length set beforehand.
  for (long r = 2; r >= 0; --r) counted.setValue(0.25, r);
  EXPECT_EQ(counted.peak(), 0.25);
  EXPECT_GT(counted.vu(), 0.0);

  // Very small, negative and NaN peaks all give 0, and 1.0 gives the full reading of 1. A peak of
  // 0.5 gives 8.501 / 11, about 0.77.
  EXPECT_EQ(CVEQ::_peak2db(0.001), 0.0f);
  EXPECT_EQ(CVEQ::_peak2db(-1), 0.0f);
  EXPECT_EQ(CVEQ::_peak2db(std::nan("")), 0.0f);
  EXPECT_EQ(CVEQ::_peak2db(1.0), 1.0f);
  EXPECT_NEAR(CVEQ::_peak2db(0.5), (-2.0 + 10.501) / 11.0, 1e-4);
}

TEST(VEQParam, LinearLogNullAndTableMappings) {
  auto level = VEQParam::createParam(VEQParam::kLinear, 0, 36, -18, 18);
  EXPECT_EQ(level->intToValue(0), -18.0f);
  EXPECT_EQ(level->intToValue(18), 0.0f);
  EXPECT_EQ(level->intToValue(36), 18.0f);
  // The way back truncates: 17.99 + 18 = 35.99 becomes 35, and only the limit itself reaches 36.
  EXPECT_EQ(level->valueToInt(17.99f), 35);
  EXPECT_EQ(level->valueToInt(18.0f), 36);
  EXPECT_EQ(level->intToValue(16383), 18.0f);  // the limits first
  EXPECT_EQ(level->intToValue(-7), -18.0f);
  EXPECT_EQ(level->valueToInt(std::nanf("")), 0);

  auto q = VEQParam::createParam(VEQParam::kLog, 0, 60, 0.5f, 16);
  EXPECT_FLOAT_EQ(q->intToValue(0), 0.5f);
  // The range 0.5 to 16 is five doublings over 60 steps, so 12 steps double the value; step 30
  // gives 0.5 * 2^2.5 = 2.83.
  EXPECT_NEAR(q->intToValue(12), 1.0f, 1e-6);
  EXPECT_NEAR(q->intToValue(30), 2.83f, 0.005);
  EXPECT_FLOAT_EQ(q->intToValue(60), 16.0f);
  // The input sits just above 1.0 because truncation would turn a rounded 11.9999 into 11.
  EXPECT_EQ(q->valueToInt(1.0001f), 12);
  // Zero and negative values have no logarithm and go to the low end.
  EXPECT_EQ(q->valueToInt(0.0f), 0);
  EXPECT_EQ(q->valueToInt(-3.0f), 0);

  // Equal limits map to the low end instead of dividing by zero.
  auto flat = VEQParam::createParam(VEQParam::kLinear, 5, 5, -18, 18);
  EXPECT_EQ(flat->intToValue(5), -18.0f);
  auto flatLog = VEQParam::createParam(VEQParam::kLog, 5, 5, 0.5f, 16);
  EXPECT_EQ(flatLog->intToValue(9), 0.5f);
  auto same = VEQParam::createParam(VEQParam::kLinear, 0, 36, 3, 3);
  EXPECT_EQ(same->valueToInt(3), 0);

  auto kind = VEQParam::createParam(VEQParam::kNull, 0, 3, 0, 3);
  EXPECT_EQ(kind->intToValue(2), 2.0f);
  EXPECT_EQ(kind->valueToInt(2.9f), 2);
  // An unknown mapping kind yields null, not a default mapping, so the result has to be tested
  // when the kind is not a constant.
  EXPECT_EQ(VEQParam::createParam(4, 0, 1, 0, 1), nullptr);
  EXPECT_EQ(VEQParam::createParam(-1, 0, 1, 0, 1), nullptr);

  auto freq = VEQParam::createParam(VEQParam::kFreqTable, 0, 136, 16, 20000);
  EXPECT_EQ(freq->valueToInt(1000), 72);
  // The table has 40 steps per decade, entry i being 10^(1.2 + i / 40). The search takes the first
  // entry not below the value, so 1001 already moves on to 73. Entry 135 is about 37583.74, which
  // explains the next two checks.
  EXPECT_EQ(freq->valueToInt(1001), 73);
  EXPECT_EQ(freq->valueToInt(37583.75f), 136);
  EXPECT_EQ(freq->valueToInt(37583.73f), 135);
  EXPECT_EQ(freq->valueToInt(0), 0);
  EXPECT_EQ(freq->valueToInt(std::nanf("")), 0);
  EXPECT_EQ(freq->intToValue(72), 1000.0f);
  EXPECT_NEAR(freq->intToValue(40), 158.489, 0.001);
  EXPECT_NEAR(freq->intToValue(120), 15848.9, 0.1);
  // The table's own ends apply, not the value limits of 16 and 20000 passed at creation.
  EXPECT_NEAR(freq->intToValue(0), 15.84893192461113, 1e-5);
  EXPECT_NEAR(freq->intToValue(136), 39810.717055349734, 0.01);
  // A reverb's initial delay left in the parameter after a type change.
  auto wide = VEQParam::createParam(VEQParam::kFreqTable, 0, 16383, 16, 20000);
  // 5000 lies inside this parameter's integer range, so the range check lets it pass and the index
  // must also be held to the table's last entry.
  EXPECT_EQ(wide->intToValue(5000), freq->intToValue(136));
  EXPECT_EQ(wide->intToValue(-5), freq->intToValue(0));
}

TEST(VEQParam, ConsoleAndModelNumbers) {
  EXPECT_EQ(NS_VEQ::memAPI2Effect(24), 2);
  EXPECT_EQ(NS_VEQ::memAPI2Effect(0), 3);
  // Console numbers run from 0 to 25; numbers without a counterpart give -1 in both directions.
  EXPECT_EQ(NS_VEQ::memAPI2Effect(26), -1);
  EXPECT_EQ(NS_VEQ::memAPI2Effect(-1), -1);
  EXPECT_EQ(NS_VEQ::effect2MemAPI(2), 24);
  EXPECT_EQ(NS_VEQ::effect2MemAPI(28), -1);
  EXPECT_EQ(NS_VEQ::effect2MemAPI(1), -1);
  // The round trip proves that no two console numbers share a model number.
  for (int i = 0; i < NS_VEQ::kConsoleParams; ++i)
    EXPECT_EQ(NS_VEQ::effect2MemAPI(NS_VEQ::memAPI2Effect(i)), i);
  // Rows are found by model number, not console number: 9 is band 2's Q and 26 is band 6's
  // frequency.
  EXPECT_EQ(NS_VEQ::rangeRow(9)->kind, VEQParam::kLog);
  EXPECT_EQ(NS_VEQ::rangeRow(26)->kind, VEQParam::kFreqTable);
  EXPECT_EQ(NS_VEQ::rangeRow(28), nullptr);
  EXPECT_EQ(NS_VEQ::kModelDefault[36], 44100.0f);
}

}  // namespace
