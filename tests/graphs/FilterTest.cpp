// Filter sections: every designer checked by its defining response, the
// re-initialisation rules, per-sample processing and the band transformations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphs/Filter.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// The frequency whose pre-warped value is sqrt(K1*K2): a band design's centre.
double bandCentre(double f1, double f2, double fs) {
  // The digital designs place f at tan(pi f / fs), so the middle of a band is the geometric mean
  // of the two tangents, turned back to Hz by the arctangent. For 500 and 2000 Hz at 48 kHz, K0 is
  // about 0.06565 and the centre 1001.6 Hz, not the 1000 Hz a plain geometric mean would give.
  const double K0 = std::sqrt(std::tan(kPi * f1 / fs) * std::tan(kPi * f2 / fs));
  return fs / kPi * std::atan(K0);
}

TEST(Filter, ButterworthLowAndHighPass) {
  FILTER f;
  // Order 3 is built as one second-order section plus a first-order one, which sections() leaves
  // out and oddFlag() reports. A Butterworth response has half its power at the cutoff whatever
  // the order, hence 10 log10(1/2) = -3.0103.
  f.setCoefLPF(3, 1000, kFs);
  EXPECT_EQ(f.sections(), 1);
  EXPECT_EQ(f.oddFlag(), 1);
  EXPECT_NEAR(f.power(1000, kFs), -3.0103, 1e-3);
  EXPECT_NEAR(f.power(0, kFs), 0.0, 1e-9);

  FILTER h;
  h.setCoefHPF(2, 1000, kFs);
  EXPECT_EQ(h.power(0, kFs), -100.0);  // the numerator is exactly zero there
  EXPECT_NEAR(h.power(1000, kFs), -3.0103, 1e-3);
  h.setCoefHPF(4, 1000, kFs);
  EXPECT_EQ(h.sections(), 2);
  // Order 4 falls 80 dB per decade, so three decades below the cutoff give 240 dB. The last 0.05
  // dB comes from pre-warping: tan(pi 1000 / 48000) is 1.0014 times its argument, and 80
  // log10(1.0014) is about 0.05. The -100 of the test above therefore stands for an exact zero and
  // is no lower limit.
  EXPECT_NEAR(h.power(1, kFs), -240.05, 0.01);  // below -100 dB, returned as it is
  EXPECT_NEAR(h.power(kFs / 2, kFs), 0.0, 1e-9);

  // The order-2 forms and odd high pass.
  FILTER two;
  two.setCoefLPF(2000, kFs);
  EXPECT_NEAR(two.power(2000, kFs), -3.0103, 1e-3);
  two.setCoefHPF(5, 300, kFs);
  EXPECT_NEAR(two.power(300, kFs), -3.0103, 1e-3);
  EXPECT_NEAR(two.power(30, kFs), -100.0, 0.1);  // 5 x 20 dB per decade
}

TEST(Filter, PhaseOfFirstOrderSections) {
  FILTER f;
  f.setCoefLPF(1, 1000, kFs);
  // At its cutoff a first-order section has equal real and imaginary parts in the denominator, so
  // the low pass lags by 45 degrees and the high pass leads by 45.
  EXPECT_NEAR(f.phase(1000, kFs), -kPi / 4, 1e-12);
  EXPECT_NEAR(f.phase(0, kFs), 0.0, 1e-12);
  f.setCoefHPF(1, 1000, kFs);
  EXPECT_NEAR(f.phase(1000, kFs), kPi / 4, 1e-12);
  // Order 0 has no sections to multiply, which leaves a gain of one: 0 dB and no phase, rather
  // than the -100 of a zero response.
  FILTER empty(0);
  EXPECT_EQ(empty.power(1000, kFs), 0.0);
  EXPECT_EQ(empty.phase(1000, kFs), 0.0);
}

// One row of the shelf table: a designer wrapped to take a filter, corner and gain in dB, with the
// two facts that decide its expected response.
struct ShelfCase {
  const char* name;
  std::function<void(FILTER&, double fc, double g)> design;
  // True when the gain appears at DC and the response returns to 0 dB at half the sampling rate;
  // false for the reverse.
  bool low;
  // Selects which of the two expected levels applies at the corner frequency.
  bool kindA;
};

TEST(Filter, ShelvesReachTheirGainAtOneEndOnlyAndKindSetsTheMiddle) {
  const ShelfCase cases[] = {
      {"LOWS_A", [](FILTER& f, double fc, double g) { f.setCoefLOWS_A(fc, g, kFs); }, true, true},
      {"LOWS_B", [](FILTER& f, double fc, double g) { f.setCoefLOWS_B(fc, g, kFs); }, true, false},
      {"HIGS_A", [](FILTER& f, double fc, double g) { f.setCoefHIGS_A(fc, g, kFs); }, false, true},
      {"HIGS_B", [](FILTER& f, double fc, double g) { f.setCoefHIGS_B(fc, g, kFs); }, false, false},
      {"LOWS_2A", [](FILTER& f, double fc, double g) { f.setCoefLOWS_2A(fc, g, kFs); }, true, true},
      {"LOWS_2B", [](FILTER& f, double fc, double g) { f.setCoefLOWS_2B(fc, g, kFs); }, true,
       false},
      {"HIGS_2A", [](FILTER& f, double fc, double g) { f.setCoefHIGS_2A(fc, g, kFs); }, false,
       true},
      {"HIGS_2B", [](FILTER& f, double fc, double g) { f.setCoefHIGS_2B(fc, g, kFs); }, false,
       false},
      // The short names are kind B; with a kind, 1 is B and anything else A.
      {"LOWS", [](FILTER& f, double fc, double g) { f.setCoefLOWS(fc, g, kFs); }, true, false},
      {"HIGS_2", [](FILTER& f, double fc, double g) { f.setCoefHIGS_2(fc, g, kFs); }, false, false},
      {"LOWS kind 0", [](FILTER& f, double fc, double g) { f.setCoefLOWS(fc, g, kFs, 0); }, true,
       true},
      {"HIGS kind 1", [](FILTER& f, double fc, double g) { f.setCoefHIGS(fc, g, kFs, 1); }, false,
       false},
      {"LOWS_2 kind 1",
       [](FILTER& f, double fc, double g) { f.setCoefLOWS_2(fc, g, kFs, short(1)); }, true, false},
      {"HIGS_2 kind 3",
       [](FILTER& f, double fc, double g) { f.setCoefHIGS_2(fc, g, kFs, short(3)); }, false, true},
  };
  for (const ShelfCase& c : cases) {
    for (double g : {12.0, -12.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " g " << g);
      FILTER f;
      c.design(f, 1000, g);
      const double atEnd = f.power(c.low ? 0.0 : kFs / 2, kFs);
      const double atOther = f.power(c.low ? kFs / 2 : 0.0, kFs);
      EXPECT_NEAR(atEnd, g, 1e-9);
      EXPECT_NEAR(atOther, 0.0, 1e-9);
      // With V = 10^(12/20) = 3.98, the corner level of kind A is 10 log10((1 + V^2) / 2) = 9.26
      // dB. Kind B has the remainder, 12 - 9.26 = 2.74 dB. Cuts mirror boosts, so only the sign
      // changes, and first and second order shelves share the same numbers.
      EXPECT_NEAR(f.power(1000, kFs), (c.kindA ? 9.26 : 2.74) * (g > 0 ? 1 : -1), 0.005);
      // Designing again on the same filter with 0 dB must flatten it. The two probes lie on either
      // side of the 1 kHz corner, so a leftover of the previous shelf would show in at least one
      // of them.
      c.design(f, 1000, 0.0);
      EXPECT_NEAR(f.power(137, kFs), 0.0, 1e-9);
      EXPECT_NEAR(f.power(9000, kFs), 0.0, 1e-9);
    }
  }
}

TEST(Filter, PeakingDesignsAndQDesigns) {
  for (double g : {9.0, -9.0}) {
    FILTER p, c;
    p.setCoefPDFPQ(2000, kFs, g, 2.0);
    c.setCoefPDFCQ(2000, kFs, g, 2.0);
    EXPECT_NEAR(p.power(2000, kFs), g, 1e-9);
    EXPECT_NEAR(c.power(2000, kFs), g, 1e-9);
    EXPECT_NEAR(p.power(10, kFs), 0.0, 1e-3);
    FILTER s;
    s.setCoef(2000, kFs, g, 2.0);
    // Compared exactly, not within a tolerance: setCoef has to give the same result as the PQ
    // design down to the last bit.
    EXPECT_EQ(s.power(500, kFs), p.power(500, kFs));
  }
  // A gain that is not a number leaves the coefficients.
  FILTER p;
  p.setCoefPDFPQ(2000, kFs, 6.0, 1.0);
  const double before = p.power(1500, kFs);
  // The rejected calls ask for another centre, 500 Hz instead of 2000, so even a partly applied
  // design would move the response at 1500 Hz.
  p.setCoefPDFPQ(500, kFs, std::nan(""), 1.0);
  p.setCoefPDFCQ(500, kFs, std::nan(""), 1.0);
  EXPECT_EQ(p.power(1500, kFs), before);

  FILTER q;
  q.setCoefLPFQfct(1000, 4.0, kFs);
  // In this resonant low pass the gain at fc equals Q, so Q = 4 reads 20 log10(4) = 12.04 dB while
  // DC stays at unity.
  EXPECT_NEAR(q.power(1000, kFs), 20 * std::log10(4.0), 1e-9);
  EXPECT_NEAR(q.power(0, kFs), 0.0, 1e-9);
  q.setCoefBPFQfct(1000, 4.0, kFs);
  EXPECT_NEAR(q.power(1000, kFs), 20 * std::log10(4.0), 1e-9);  // peak gain Q
  q.setCoefBPF_Q(1000, 4.0, kFs);
  EXPECT_NEAR(q.power(1000, kFs), 0.0, 1e-9);  // unity peak
  EXPECT_EQ(q.power(0, kFs), -100.0);
}

TEST(Filter, ChebyshevAndInverseChebyshev) {
  for (long N : {3L, 4L}) {
    SCOPED_TRACE(N);
    FILTER lp, hp;
    lp.setCoefLPFChev(N, 2000, 1.0, kFs);
    hp.setCoefHPFChev(N, 2000, 1.0, kFs);
    // Even orders ripple between -R and 0 from DC; odd ones start at 0 dB.
    EXPECT_NEAR(lp.power(0, kFs), N % 2 ? 0.0 : -1.0, 1e-9);
    EXPECT_NEAR(hp.power(kFs / 2, kFs), N % 2 ? 0.0 : -1.0, 1e-9);
    // For a Chebyshev design the given frequency is the edge of the ripple band, so the level
    // there is -R, here -1 dB, and not the -3 dB of a Butterworth cutoff.
    EXPECT_NEAR(lp.power(2000, kFs), -1.0, 1e-9);
    EXPECT_NEAR(hp.power(2000, kFs), -1.0, 1e-9);
    for (double f = 50; f < 2000; f += 50) {
      EXPECT_GE(lp.power(f, kFs), -1.0 - 1e-9);
      EXPECT_LE(lp.power(f, kFs), 1e-9);
    }

    // Inverse Chebyshev: unity at the pass end, R = 0 gives 96 dB from fc on.
    FILTER il, ih;
    il.setCoefLPFIChev(N, 2000, 0.0, kFs);
    ih.setCoefHPFIChev(N, 2000, 0.0, kFs);
    EXPECT_NEAR(il.power(0, kFs), 0.0, 1e-9);
    EXPECT_NEAR(ih.power(kFs / 2, kFs), 0.0, 1e-9);
    for (double f = 2000; f < 24000; f += 97) EXPECT_LE(il.power(f, kFs), -96.0 + 1e-6) << f;
    for (double f = 1; f <= 2000; f += 37) EXPECT_LE(ih.power(f, kFs), -96.0 + 1e-6) << f;
    // R = 200 attenuates 76 dB.
    il.setCoefLPFIChev(N, 2000, 200.0, kFs);
    // Here R = 200 takes 20 dB off the 96 dB reached with R = 0, which fits a parameter counted in
    // tenths of a dB: 96 - 200 / 10 = 76.
    EXPECT_NEAR(il.power(2000, kFs), -76.0, 0.01);
  }
}

TEST(Filter, BandPassAndBandStopOfEveryFamily) {
  const double f1 = 500, f2 = 2000, fc = bandCentre(f1, f2, kFs);
  for (long N : {1L, 2L, 3L}) {
    SCOPED_TRACE(N);
    FILTER bp, bs;
    bp.setCoefBPF(N, f1, f2, kFs);
    bs.setCoefBEF(N, f1, f2, kFs);
    // The band transformation turns every low-pass pole into two, so a design asked for with N has
    // order 2N.
    EXPECT_EQ(bp.order(), 2 * N);
    EXPECT_NEAR(bp.power(fc, kFs), 0.0, 1e-9);
    EXPECT_NEAR(bp.power(f1, kFs), -3.0103, 1e-3);
    EXPECT_NEAR(bp.power(f2, kFs), -3.0103, 1e-3);
    EXPECT_NEAR(bs.power(0, kFs), 0.0, 1e-9);
    EXPECT_NEAR(bs.power(f1, kFs), -3.0103, 1e-3);
    // fc is a rounded number, so the notch leaves a tiny remainder instead of an exact zero, and
    // the level lies below the -100 reported for a true zero.
    EXPECT_LT(bs.power(fc, kFs), -100.0);

    FILTER cp, cs;
    cp.setCoefBPFChev(N, f1, f2, 0.5, kFs);
    cs.setCoefBEFChev(N, f1, f2, 0.5, kFs);
    // The low pass's DC point lands on the band centre, so an even order shows its ripple minimum
    // there: N = 2 reads -0.5 dB, N = 1 and 3 read 0. In the band stop the same point stays at DC.
    EXPECT_NEAR(cp.power(fc, kFs), N % 2 ? 0.0 : -0.5, 1e-9);
    EXPECT_NEAR(cp.power(f2, kFs), -0.5, 1e-9);
    EXPECT_NEAR(cs.power(0, kFs), N % 2 ? 0.0 : -0.5, 1e-9);
    EXPECT_NEAR(cs.power(f1, kFs), -0.5, 1e-9);
    EXPECT_LT(cs.power(fc, kFs), -100.0);

    FILTER ip, is;
    ip.setCoefBPFIChev(N, f1, f2, 0.0, kFs);
    is.setCoefBEFIChev(N, f1, f2, 0.0, kFs);
    EXPECT_NEAR(ip.power(fc, kFs), 0.0, 1e-7);
    EXPECT_NEAR(is.power(0, kFs), 0.0, 1e-7);
    EXPECT_NEAR(is.power(kFs / 2, kFs), 0.0, 1e-7);
    // For the inverse Chebyshev family f1 and f2 are stop-band edges: the full 96 dB already holds
    // at the edges themselves, where the Butterworth designs above are 3 dB down.
    for (double f = 1; f <= f1; f += 13) EXPECT_LE(ip.power(f, kFs), -96.0 + 1e-6) << f;
    for (double f = f2; f < 24000; f += 113) EXPECT_LE(ip.power(f, kFs), -96.0 + 1e-6) << f;
    for (double f = f1; f <= f2; f += 17) EXPECT_LE(is.power(f, kFs), -96.0 + 1e-6) << f;
  }
}

TEST(Filter, BandTransformationsFactorTheirPolynomials) {
  // K1 and K2 play the pre-warped band edges, W their width (0.23) and P the squared centre
  // (0.021).
  const double K1 = 0.07, K2 = 0.3, W = K2 - K1, P = K1 * K2;
  const double a = 0.765, b = 1.0;
  double c1, d1, c2, d2;
  FILTER::BpfCoefTrans(a, b, K1, K2, c1, d1, c2, d2);
  // (s^2 + c1 s + d1)(s^2 + c2 s + d2) = (s^2 + P)^2 + a W s (s^2 + P) + b W^2 s^2
  EXPECT_NEAR(c1 + c2, a * W, 1e-12);
  EXPECT_NEAR(d1 + d2 + c1 * c2, 2 * P + b * W * W, 1e-12);
  EXPECT_NEAR(c1 * d2 + c2 * d1, a * W * P, 1e-12);
  EXPECT_NEAR(d1 * d2, P * P, 1e-12);
  double z1, z2;
  const double x = 1.7;
  FILTER::BuboCoefTrans(K1, K2, x, z1, z2);
  // The same idea without the odd terms: (s^2 + z1)(s^2 + z2) = (s^2 + P)^2 + x W^2 s^2.
  EXPECT_NEAR(z1 + z2, 2 * P + x * W * W, 1e-12);
  EXPECT_NEAR(z1 * z2, P * P, 1e-12);

  double out[5];
  FILTER::LpfCoefToZet(1.0, 2.0, out);
  // D is the denominator s^2 + a s + b taken at s = 1, here 4. Entries 0 to 2 are the numerator; 3
  // and 4 are the feedback terms with their sign already turned, ready to be added, both -0.5 for
  // these inputs.
  const double D = 1 + 1.0 + 2.0;
  EXPECT_DOUBLE_EQ(out[0], 1 / D);
  EXPECT_DOUBLE_EQ(out[1], 2 / D);
  EXPECT_DOUBLE_EQ(out[3], 2 * (1 - 2.0) / D);
  EXPECT_DOUBLE_EQ(out[4], -(1 - 1.0 + 2.0) / D);
  FILTER::HpfCoefToZet(1.0, 2.0, out);
  EXPECT_DOUBLE_EQ(out[1], -2 / D);
  FILTER::BpfCoefToZet(1.0, 2.0, out);
  EXPECT_DOUBLE_EQ(out[2], -1 / D);
  FILTER::IChevLpfCoefToZet(1.0, 2.0, 3.0, out);
  EXPECT_DOUBLE_EQ(out[0], 4 / D);
  // A numerator s^2 + c has the middle term 2(c - 1) / D after the transformation: c = 3 gives 4 /
  // D here, and c = 0.5 in the band stop below gives -1 / D.
  EXPECT_DOUBLE_EQ(out[1], 4 / D);
  FILTER::IChevHpfCoefToZet(1.0, 2.0, 3.0, out);
  EXPECT_DOUBLE_EQ(out[1], 4 / D);
  FILTER::BefCoefToZet(1.0, 2.0, 0.5, out);
  EXPECT_DOUBLE_EQ(out[1], -1 / D);
}

TEST(Filter, OnePoleFilters) {
  FILTER f;
  f.setDcfHPF(1000, kFs);
  EXPECT_EQ(f.order(), 1);
  EXPECT_EQ(f.sections(), 0);
  double b0, b1, a1;
  f.firstOrder(b0, b1, a1);
  const double p = std::exp(-2 * kPi * 1000 / kFs);
  EXPECT_NEAR(a1, 0.938653, 5e-7);
  // The pole p is 0.8773 for 1 kHz. Gain (1 + p) / 2 brings the high pass to unity at half the
  // sampling rate.
  EXPECT_DOUBLE_EQ(a1, (1 + p) / 2);
  EXPECT_EQ(f.power(0, kFs), -100.0);
  // The one-argument form takes the pole's distance from 1: 0.2 means p = 0.8, and (1 + 0.8) / 2 =
  // 0.9.
  f.setDcfHPF(0.2);
  f.firstOrder(b0, b1, a1);
  EXPECT_DOUBLE_EQ(b0, 0.9);
  EXPECT_DOUBLE_EQ(b1, -0.9);
  EXPECT_DOUBLE_EQ(a1, 0.9);
  f.setDcfLPF(1000, kFs);
  EXPECT_NEAR(f.power(0, kFs), 0.0, 1e-12);
  f.setDcfLPF(0.25);
  f.firstOrder(b0, b1, a1);
  EXPECT_DOUBLE_EQ(b0, 0.25);
  EXPECT_DOUBLE_EQ(a1, 0.75);
}

TEST(Filter, DesignersKeepStatesOnlyAtTheirOwnOrder) {
  FILTER f;
  f.setCoefLPF(2, 1000, kFs);
  for (int i = 0; i < 5; ++i) f.cal(1.0);
  const double x1 = f.states(0)[0], y1 = f.states(0)[2];
  // The kept states must be non-zero, or the equality after the redesign would also hold for a
  // filter that had just been cleared.
  ASSERT_NE(y1, 0.0);
  f.setCoefPDFPQ(3000, kFs, 3, 1);  // second order on an order-2 filter
  EXPECT_EQ(f.states(0)[0], x1);
  EXPECT_EQ(f.states(0)[2], y1);

  f.setCoefHPF(4, 100, kFs);  // a new order starts from zero states
  for (int i = 0; i < 5; ++i) f.cal(1.0);
  const double kept = f.states(1)[2];
  ASSERT_NE(kept, 0.0);
  f.setCoefLPF(4, 900, kFs);  // same order keeps them
  EXPECT_EQ(f.states(1)[2], kept);
  f.setCoefLOWS_A(300, 6, kFs);  // second order on order 4: one zeroed section
  EXPECT_EQ(f.order(), 2);
  EXPECT_EQ(f.sections(), 1);
  EXPECT_EQ(f.states(0)[2], 0.0);
  // Asking for a section the filter no longer has yields a null pointer, so callers have to
  // compare the index with sections() first.
  EXPECT_EQ(f.states(1), nullptr);

  // DCF mode keeps its memories while it stays in it.
  f.setDcfLPF(1000, kFs);
  f.cal(1.0);
  const double m = f.firstOrderY1();
  f.setDcfLPF(2000, kFs);
  EXPECT_EQ(f.firstOrderY1(), m);
  f.setCoefLPF(2000, kFs);
  EXPECT_EQ(f.firstOrderY1(), 0.0);
  EXPECT_EQ(f.oddFlag(), 0);
}

TEST(Filter, SampleProcessing) {
  FILTER f;
  f.setCoefLPF(3, 1000, kFs);
  // cal follows the response: a 1 kHz sine settles at -3.01 dB.
  double peak = 0;
  for (int i = 0; i < 48000; ++i) {
    const double y = f.cal(std::sin(2 * kPi * 1000 * i / kFs));
    // The first half second is skipped to let the transient die out. At 48 samples per cycle the
    // order-3 lag of 135 degrees is exactly 18 samples, so the output's crest falls on a sample
    // and the 0.01 dB tolerance holds.
    if (i > 24000) peak = std::max(peak, std::fabs(y));
  }
  EXPECT_NEAR(20 * std::log10(peak), -3.0103, 0.01);

  // setDelay is the steady state of a unity-gain filter fed with v.
  f.setDelay(0.5);
  EXPECT_NEAR(f.cal(0.5), 0.5, 1e-12);
  f.clearDelay();
  EXPECT_EQ(f.states(0)[0], 0.0);
  EXPECT_EQ(f.firstOrderX1(), 0.0);
  f.clear();
  EXPECT_EQ(f.coefficients(0)[0], 0.0);
  EXPECT_EQ(f.cal(1.0), 0.0);

  // cal(count, x): count 0 runs the first-order section alone, a count beyond
  // the sections runs them all, 2 runs the first section only, and an even
  // filter with count 0 passes x.
  FILTER a;
  a.setCoefLPF(3, 1000, kFs);
  double b0, b1, a1;
  a.firstOrder(b0, b1, a1);
  EXPECT_DOUBLE_EQ(a.cal(0L, 1.0), b0);
  EXPECT_EQ(a.states(0)[0], 0.0);
  FILTER c, d;
  c.setCoefLPF(4, 1000, kFs);
  d.setCoefLPF(4, 1000, kFs);
  EXPECT_EQ(c.cal(0L, 0.75), 0.75);
  // c and d still match here because the count-0 call before it passed its input through without
  // touching any section's state.
  EXPECT_EQ(c.cal(1000L, 0.75), d.cal(0.75));
  const double second = c.states(1)[2];
  c.cal(2L, 0.5);
  EXPECT_EQ(c.states(1)[2], second);
  EXPECT_EQ(c.states(0)[0], 0.5);
  FILTER e, g;
  e.setCoefLPF(4, 1000, kFs);
  g.setCoefLPF(4, 1000, kFs);
  EXPECT_EQ(e.cal(7L), g.cal(7.0));
}

}  // namespace
