/*
 * Turns design parameters into section coefficients, runs samples through the sections and
 * evaluates the response they give. A design first settles the order, which replaces the
 * coefficient and delay blocks only when the order changes, and then overwrites the coefficients,
 * so a running filter can be retuned without losing its delay line. Filtering advances the delay
 * line, while the response methods read nothing but coefficients and can be called between
 * samples. The band designs build analogue prototype pole pairs, map each one to two band sections
 * and finish with the bilinear conversion that the static helpers share.
 */
#include "graphs/Filter.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.41421356237309504880;

// Wraps s^2 + a*s + b and a numerator triple into one section's coefficients.
void toZet(double n0, double n1, double n2, double a, double b, double* out) {
  // Substituting s = (1 - z^-1) / (1 + z^-1) gives the denominator D - 2(1 - b)z^-1 + (1 - a +
  // b)z^-2. Dividing by D makes its leading term 1, and the last two outputs have their signs
  // flipped because the sections add their feedback. With a = 1.414 and b = 1, D is 3.414, a1 is 0
  // and a2 is about -0.172.
  const double D = 1.0 + a + b;
  out[0] = n0 / D;
  out[1] = n1 / D;
  out[2] = n2 / D;
  out[3] = 2.0 * (1.0 - b) / D;
  out[4] = -(1.0 - a + b) / D;
}

// (re + i im) *= (nr + i ni) / (dr + i di), as N * conj(D) / |D|^2.
void multiplyByRatio(double nr, double ni, double dr, double di, double& re, double& im) {
  const double dd = dr * dr + di * di;
  const double fr = (nr * dr + ni * di) / dd;
  const double fi = (ni * dr - nr * di) / dd;
  // The imaginary part still needs the old re, so the new real part waits in r.
  const double r = re * fr - im * fi;
  im = re * fi + im * fr;
  re = r;
}
}  // namespace

FILTER::FILTER() { setOrder(2); }

FILTER::FILTER(long order) { setOrder(order); }

FILTER::~FILTER() = default;

// Splits n into whole sections and a remainder: 5 gives two sections and an odd flag of 1, while 1
// gives no blocks and leaves all the work to the first-order section. The delay line is lost even
// when n equals the current order, which is why the designs go through the ensure methods.
void FILTER::setOrder(long n) {
  m_state.reset();
  m_coef.reset();
  m_order = n;
  m_evenOrder = 2 * (n / 2);
  m_odd = n % 2;
  if (n >= 2) {
    const long s = n / 2;
    m_state.reset(new double[4 * s]());
    m_coef.reset(new double[5 * s]());
  }
}

// The pointer refers to the filter's own block and dangles once setOrder() replaces it. A negative
// s gives null too.
const double* FILTER::coefficients(long s) const {
  return (s >= 0 && s < sections() && m_coef) ? m_coef.get() + 5 * s : nullptr;
}

const double* FILTER::states(long s) const {
  return (s >= 0 && s < sections() && m_state) ? m_state.get() + 4 * s : nullptr;
}

void FILTER::zeroFirstOrder() { m_fx1 = m_fy1 = m_fb0 = m_fb1 = m_fa1 = 0.0; }

// Zeroes the coefficients as well as the delays, so a filter of order 1 or more outputs 0 until it
// is designed again. Order and blocks stay as they are.
void FILTER::clear() {
  const long s = sections();
  for (long i = 0; i < 5 * s; ++i) m_coef[i] = 0.0;
  for (long i = 0; i < 4 * s; ++i) m_state[i] = 0.0;
  zeroFirstOrder();
}

void FILTER::clearDelay() { setDelay(0.0); }

// Presets input and output history alike to v. That is the settled state for a constant input v
// only where a section passes DC at unity gain; 0 suits any section.
void FILTER::setDelay(double v) {
  const long s = sections();
  for (long i = 0; i < 4 * s; ++i) m_state[i] = v;
  m_fx1 = m_fy1 = v;
}

double FILTER::cal(double x) { return cal(m_evenOrder, x); }

// Each section's output becomes the next one's input. With order 5, a count of 2 runs the first
// section and then the first-order one, skipping the second section, whose delays stay untouched.
// A count below 2 runs no second-order section.
double FILTER::cal(long count, double x) {
  long n = count < 2 ? 0 : count / 2;
  if (n > sections()) n = sections();
  double y = x;
  for (long s = 0; s < n; ++s) {
    const double* c = m_coef.get() + 5 * s;
    double* st = m_state.get() + 4 * s;
    y = c[0] * x + c[1] * st[0] + c[2] * st[1] + c[3] * st[2] + c[4] * st[3];
    // The older value has to move before the newer one overwrites it, for inputs and outputs
    // alike.
    st[1] = st[0];
    st[0] = x;
    st[3] = st[2];
    st[2] = y;
    x = y;
  }
  if (m_odd == 1) {
    y = m_fb0 * x + m_fb1 * m_fx1 + m_fa1 * m_fy1;
    m_fx1 = x;
    m_fy1 = y;
  }
  return y;
}

void FILTER::response(double f, double fs, double& re, double& im) const {
  const double w = 2.0 * kPi * f / fs;
  // z^-1 and z^-2.
  responseAt(std::cos(w), -std::sin(w), std::cos(2.0 * w), -std::sin(2.0 * w), re, im);
}

// Multiplies the sections' responses together. s1 and s2 are the imaginary parts of z^-1 and z^-2
// with their minus sign already in: at f = fs/4 the four arguments are 0, -1, -1, 0. The
// denominator subtracts c[3] and c[4] because they are stored negated.
void FILTER::responseAt(double c1, double s1, double c2, double s2, double& re, double& im) const {
  re = 1.0;
  im = 0.0;
  for (long s = 0; s < sections(); ++s) {
    const double* c = m_coef.get() + 5 * s;
    const double nr = c[0] + c[1] * c1 + c[2] * c2;
    const double ni = c[1] * s1 + c[2] * s2;
    const double dr = 1.0 - c[3] * c1 - c[4] * c2;
    const double di = -c[3] * s1 - c[4] * s2;
    multiplyByRatio(nr, ni, dr, di, re, im);
  }
  if (m_odd == 1) {
    const double nr = m_fb0 + m_fb1 * c1, ni = m_fb1 * s1;
    const double dr = 1.0 - m_fa1 * c1, di = -m_fa1 * s1;
    multiplyByRatio(nr, ni, dr, di, re, im);
  }
}

double FILTER::power(double f, double fs) const {
  double re, im;
  response(f, fs, re, im);
  const double p = re * re + im * im;
  // p is a squared magnitude, hence the factor 10 and not 20. A p of exactly 0, or NaN, gives -100
  // in place of a logarithm; a tiny positive p can still come out lower, 1e-12 giving -120.
  return p > 0.0 ? 10.0 * std::log10(p) : -100.0;
}

double FILTER::powerAt(double c1, double s1, double c2, double s2) const {
  double re, im;
  responseAt(c1, s1, c2, s2, re, im);
  const double p = re * re + im * im;
  return p > 0.0 ? 10.0 * std::log10(p) : -100.0;
}

double FILTER::phase(double f, double fs) const {
  double re, im;
  response(f, fs, re, im);
  // In radians, wrapped to -pi..pi, so a curve over frequency can jump by 2 pi.
  return std::atan2(im, re);
}

// --- re-initialisation ---

void FILTER::ensureSecondOrder() {
  // Returning early keeps the delay line, so new coefficients take over in mid-signal with the
  // history intact.
  if (m_order == 2) return;
  setOrder(2);
  // setOrder() leaves the first-order fields alone, so values from an earlier odd order would
  // otherwise survive here.
  zeroFirstOrder();
}

void FILTER::ensureOrder(long n) {
  if (m_order == n) return;
  setOrder(n);
  zeroFirstOrder();
}

// Order 1 has no second-order sections, so cal() runs the first-order section alone.
void FILTER::ensureDcf() {
  if (m_order == 1) return;
  setOrder(1);
  zeroFirstOrder();
}

void FILTER::setSection(long s, double b0, double b1, double b2, double a1, double a2) {
  double* c = coef(s);
  c[0] = b0;
  c[1] = b1;
  c[2] = b2;
  c[3] = a1;
  c[4] = a2;
}

// --- peaking ---

void FILTER::setCoefPDFPQ(double fc, double fs, double g, double Q) {
  // A NaN gain leaves order, coefficients and delays as they were.
  if (std::isnan(g)) return;
  ensureSecondOrder();
  // K is the centre frequency on the bilinear transform's warped axis. It grows without bound as
  // fc nears fs/2, so the designs need 0 < fc < fs/2, and Q must not be 0.
  const double K = std::tan(kPi * fc / fs), K2 = K * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0);
  const double b1n = -2.0 * (1.0 - K2), a1n = 2.0 * (1.0 - K2);
  // A boost is (s^2 + A(K/Q)s + K^2) / (s^2 + (K/Q)s + K^2), which is A at the centre and 1 at DC
  // and fs/2. A cut swaps numerator and denominator, so equal boost and cut cancel exactly.
  if (g >= 0) {
    const double d = 1.0 + K / Q + K2;
    setSection(0, (1.0 + A * K / Q + K2) / d, b1n / d, (1.0 - A * K / Q + K2) / d, a1n / d,
               -(1.0 - K / Q + K2) / d);
  } else {
    const double d = 1.0 + A * K / Q + K2;
    setSection(0, (1.0 + K / Q + K2) / d, b1n / d, (1.0 - K / Q + K2) / d, a1n / d,
               -(1.0 - A * K / Q + K2) / d);
  }
}

void FILTER::setCoefPDFCQ(double fc, double fs, double g, double Q) {
  if (std::isnan(g)) return;
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0);
  const double b1n = -2.0 * (1.0 - K2), a1n = 2.0 * (1.0 - K2);
  // Here the numerator of a boost keeps the damping K/Q and the denominator's is divided by A. For
  // g = 20 and Q = 1 the dampings are K over K/10, against 10K over K in setCoefPDFPQ(): the same
  // peak gain but a narrower bell. A cut is again the reciprocal.
  if (g >= 0) {
    const double d = 1.0 + K / (Q * A) + K2;
    setSection(0, (1.0 + K / Q + K2) / d, b1n / d, (1.0 - K / Q + K2) / d, a1n / d,
               -(1.0 - K / (Q * A) + K2) / d);
  } else {
    const double d = 1.0 + K / Q + K2;
    setSection(0, (1.0 + K / (Q * A) + K2) / d, b1n / d, (1.0 - K / (Q * A) + K2) / d, a1n / d,
               -(1.0 - K / Q + K2) / d);
  }
}

// --- first-order shelves (one section with b2 = a2 = 0) ---

void FILTER::setCoefLOWS_A(double fc, double g, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), A = std::pow(10.0, std::fabs(g) / 20.0);
  // A boost is (s + AK) / (s + K): A at DC, 1 at fs/2. The pole stays at fc and the zero moves up
  // with the gain; a cut is the reciprocal.
  if (g >= 0) {
    const double d = 1.0 + K;
    setSection(0, (1.0 + A * K) / d, -(1.0 - A * K) / d, 0.0, (1.0 - K) / d, 0.0);
  } else {
    const double d = 1.0 + A * K;
    setSection(0, (1.0 + K) / d, -(1.0 - K) / d, 0.0, (1.0 - A * K) / d, 0.0);
  }
}

void FILTER::setCoefLOWS_B(double fc, double g, double fs) {
  ensureSecondOrder();
  // A keeps the sign of g here, so it is below 1 for a cut. A boost is (s + K) / (s + K/A), its
  // zero staying at fc while the pole moves down, and a cut is (s + AK) / (s + K). DC gain is A in
  // both branches.
  const double K = std::tan(kPi * fc / fs), A = std::pow(10.0, g / 20.0);
  if (g >= 0) {
    const double d = A + K;
    setSection(0, A * (1.0 + K) / d, -A * (1.0 - K) / d, 0.0, (A - K) / d, 0.0);
  } else {
    const double d = 1.0 + K;
    setSection(0, (1.0 + A * K) / d, -(1.0 - A * K) / d, 0.0, (1.0 - K) / d, 0.0);
  }
}

void FILTER::setCoefHIGS_A(double fc, double g, double fs) {
  ensureSecondOrder();
  // A is below 1 for a cut here as well. A boost is (As + K) / (s + K) and a cut A(s + K) / (s +
  // AK), so the gain is A at fs/2 and 1 at DC in both.
  const double K = std::tan(kPi * fc / fs), A = std::pow(10.0, g / 20.0);
  if (g >= 0) {
    const double d = 1.0 + K;
    setSection(0, (A + K) / d, -(A - K) / d, 0.0, (1.0 - K) / d, 0.0);
  } else {
    const double d = 1.0 + A * K;
    setSection(0, A * (1.0 + K) / d, -A * (1.0 - K) / d, 0.0, (1.0 - A * K) / d, 0.0);
  }
}

void FILTER::setCoefHIGS_B(double fc, double g, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), A = std::pow(10.0, std::fabs(g) / 20.0);
  // With A from the absolute gain, a boost is A(s + K) / (s + AK), the pole moving above fc, and a
  // cut is its reciprocal, which explains the division by A below.
  if (g >= 0) {
    const double d = 1.0 + A * K;
    setSection(0, A * (1.0 + K) / d, -A * (1.0 - K) / d, 0.0, (1.0 - A * K) / d, 0.0);
  } else {
    const double d = 1.0 + K;
    setSection(0, (1.0 + A * K) / (A * d), -(1.0 - A * K) / (A * d), 0.0, (1.0 - K) / d, 0.0);
  }
}

// --- second-order shelves ---

namespace {
// T(u, v) = (1 + u + v, -2(1 - v), 1 - u + v)
struct Triple {
  double t0, t1, t2;
};
// The numerator of s^2 + u*s + v after the bilinear substitution, before the division by the
// denominator's leading term.
Triple T(double u, double v) { return {1.0 + u + v, -2.0 * (1.0 - v), 1.0 - u + v}; }
}  // namespace

void FILTER::setCoefLOWS_2B(double fc, double g, double fs) {
  ensureSecondOrder();
  // S = sqrt(2)*K is the damping of a second-order Butterworth section. Scaling a corner by
  // sqrt(A) scales the constant term by A, which is what gives the shelf its full gain: at 12 dB A
  // is 3.98, so corners move by a factor of about 2 on the warped axis.
  const double K = std::tan(kPi * fc / fs), K2 = K * K, S = kSqrt2 * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0), sA = std::sqrt(A);
  // A boost keeps the zeros at K and lowers the poles to K/sqrt(A), so the gain is A at DC and 1
  // at fs/2. A cut exchanges the two.
  if (g >= 0) {
    const double d = 1.0 + S / sA + K2 / A;
    const Triple t = T(S, K2);
    setSection(0, t.t0 / d, t.t1 / d, t.t2 / d, 2.0 * (1.0 - K2 / A) / d,
               -(1.0 - S / sA + K2 / A) / d);
  } else {
    const double d = 1.0 + S + K2;
    const Triple t = T(S / sA, K2 / A);
    setSection(0, t.t0 / d, t.t1 / d, t.t2 / d, 2.0 * (1.0 - K2) / d, -(1.0 - S + K2) / d);
  }
}

void FILTER::setCoefLOWS_2A(double fc, double g, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, S = kSqrt2 * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0), sA = std::sqrt(A);
  // In this kind the poles of a boost stay at K and its zeros rise to K*sqrt(A), so the transition
  // lies above fc where kind B puts it below.
  if (g >= 0) {
    const double d = 1.0 + S + K2;
    const Triple t = T(sA * S, A * K2);
    setSection(0, t.t0 / d, t.t1 / d, t.t2 / d, 2.0 * (1.0 - K2) / d, -(1.0 - S + K2) / d);
  } else {
    const double d = 1.0 + sA * S + A * K2;
    const Triple t = T(S, K2);
    setSection(0, t.t0 / d, t.t1 / d, t.t2 / d, 2.0 * (1.0 - A * K2) / d,
               -(1.0 - sA * S + A * K2) / d);
  }
}

void FILTER::setCoefHIGS_2B(double fc, double g, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, S = kSqrt2 * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0), sA = std::sqrt(A);
  // The poles of a boost rise to K*sqrt(A). The factor A on the numerator sets the gain at fs/2
  // and cancels the larger constant term at DC, leaving 1 there.
  if (g >= 0) {
    const double d = 1.0 + sA * S + A * K2;
    const Triple t = T(S, K2);
    setSection(0, A * t.t0 / d, A * t.t1 / d, A * t.t2 / d, 2.0 * (1.0 - A * K2) / d,
               -(1.0 - sA * S + A * K2) / d);
  } else {
    const double d = 1.0 + S + K2;
    const Triple t = T(sA * S, A * K2);
    setSection(0, t.t0 / (A * d), t.t1 / (A * d), t.t2 / (A * d), 2.0 * (1.0 - K2) / d,
               -(1.0 - S + K2) / d);
  }
}

void FILTER::setCoefHIGS_2A(double fc, double g, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, S = kSqrt2 * K;
  const double A = std::pow(10.0, std::fabs(g) / 20.0), sA = std::sqrt(A);
  // The poles of a boost stay at K and the zeros drop to K/sqrt(A), which puts the transition
  // below fc. The cut divides by A so that DC keeps unity gain.
  if (g >= 0) {
    const double d = 1.0 + S + K2;
    const Triple t = T(S / sA, K2 / A);
    setSection(0, A * t.t0 / d, A * t.t1 / d, A * t.t2 / d, 2.0 * (1.0 - K2) / d,
               -(1.0 - S + K2) / d);
  } else {
    const double d = 1.0 + S / sA + K2 / A;
    const Triple t = T(S, K2);
    setSection(0, t.t0 / (A * d), t.t1 / (A * d), t.t2 / (A * d), 2.0 * (1.0 - K2 / A) / d,
               -(1.0 - S / sA + K2 / A) / d);
  }
}

void FILTER::setCoefLOWS(double fc, double g, double fs, short kind) {
  kind == 1 ? setCoefLOWS_B(fc, g, fs) : setCoefLOWS_A(fc, g, fs);
}
void FILTER::setCoefHIGS(double fc, double g, double fs, short kind) {
  kind == 1 ? setCoefHIGS_B(fc, g, fs) : setCoefHIGS_A(fc, g, fs);
}
void FILTER::setCoefLOWS_2(double fc, double g, double fs, short kind) {
  kind == 1 ? setCoefLOWS_2B(fc, g, fs) : setCoefLOWS_2A(fc, g, fs);
}
void FILTER::setCoefHIGS_2(double fc, double g, double fs, short kind) {
  kind == 1 ? setCoefHIGS_2B(fc, g, fs) : setCoefHIGS_2A(fc, g, fs);
}

// --- second-order designs with a Q ---

void FILTER::setCoefLPFQfct(double fc, double Q, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, d = 1.0 + K / Q + K2;
  // K^2 as numerator gives unity gain at DC and a gain of Q at fc.
  setSection(0, K2 / d, 2.0 * K2 / d, K2 / d, 2.0 * (1.0 - K2) / d, -(1.0 - K / Q + K2) / d);
}

void FILTER::setCoefBPFQfct(double fc, double Q, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, d = 1.0 + K / Q + K2;
  // The numerator is K*s, so the gain at the centre is Q.
  setSection(0, K / d, 0.0, -K / d, 2.0 * (1.0 - K2) / d, -(1.0 - K / Q + K2) / d);
}

void FILTER::setCoefBPF_Q(double fc, double Q, double fs) {
  ensureSecondOrder();
  const double K = std::tan(kPi * fc / fs), K2 = K * K, d = 1.0 + K / Q + K2;
  // The numerator (K/Q)*s equals the damping term, so the centre gain is 1 whatever Q is.
  setSection(0, (K / Q) / d, 0.0, -(K / Q) / d, 2.0 * (1.0 - K2) / d, -(1.0 - K / Q + K2) / d);
}

// --- low and high pass of order N ---

void FILTER::designLowHigh(Family family, bool high, long N, double fc, double R, double fs) {
  // Retuning at the same N keeps the delays; a new N starts from silence.
  ensureOrder(N);
  const double K = std::tan(kPi * fc / fs), K2 = K * K;
  if (family == kButter) {
    for (long k = 0; k < N / 2; ++k) {
      // The Butterworth poles lie evenly on a circle of radius K in the left half plane, and each
      // k takes one conjugate pair. For N = 2 the angle is 135 degrees and c is 1.414K. An odd N
      // leaves the real pole at -K, which goes to the first-order section.
      const double theta = double(N + 1 + 2 * k) * kPi / (2.0 * double(N));
      const double c = -2.0 * K * std::cos(theta);
      const double d = 1.0 + c + K2;
      const double a1 = 2.0 * (1.0 - K2) / d, a2 = -(1.0 - c + K2) / d;
      if (high)
        setSection(k, 1.0 / d, -2.0 / d, 1.0 / d, a1, a2);
      else
        setSection(k, K2 / d, 2.0 * K2 / d, K2 / d, a1, a2);
    }
    if (m_odd == 1) {
      if (high)
        setFirst(1.0 / (1.0 + K), -1.0 / (1.0 + K), (1.0 - K) / (1.0 + K));
      else
        setFirst(K / (1.0 + K), K / (1.0 + K), (1.0 - K) / (1.0 + K));
    }
    return;
  }

  double eps = 0.0, mu;
  if (family == kChev) {
    // The ripple sets how flat the pole ellipse is: R = 3 gives eps of about 0.998. R must be
    // above 0, or eps is 0 and the next line divides by it.
    eps = std::sqrt(std::pow(10.0, R / 10.0) - 1.0);
    mu = std::asinh(1.0 / eps) / double(N);
  } else {
    // R sets the stop band depth in tenths of a dB below 96: 160 gives 80 dB and an eta of about
    // 10000.
    const double As = 96.0 - R / 10.0;
    const double eta = std::sqrt(std::pow(10.0, As / 10.0) - 1.0);
    mu = std::asinh(eta) / double(N);
  }
  long s = 0;
  // i takes the odd numbers below N, one per conjugate pair, so s stops at N/2 and never passes
  // the last section.
  for (long i = 1; i < N; i += 2, ++s) {
    const double theta = double(i) * kPi / (2.0 * double(N));
    const double sigma = std::sinh(mu) * std::sin(theta);
    const double omega = std::cosh(mu) * std::cos(theta);
    const double m = sigma * sigma + omega * omega;
    const double ct = std::cos(theta), c2 = ct * ct;
    if (family == kChev) {
      // The high pass comes from replacing s by 1/s in the prototype, which divides both damping
      // and constant term by m, the squared pole radius.
      const double C = high ? 2.0 * sigma * K / m : 2.0 * sigma * K;
      const double E = high ? K2 / m : m * K2;
      const double F = 1.0 + C + E;
      const double a1 = 2.0 * (1.0 - E) / F, a2 = -(1.0 - C + E) / F;
      if (high)
        setSection(s, 1.0 / F, -2.0 / F, 1.0 / F, a1, a2);
      else
        setSection(s, E / F, 2.0 * E / F, E / F, a1, a2);
    } else if (!high) {
      // The inverse Chebyshev poles are the reciprocals of the Chebyshev ones. The zeros lie at
      // K/cos(theta), above fc, and h scales each section to unity gain at DC. fc is therefore the
      // edge of the stop band, not of the pass band.
      const double t = 2.0 * sigma * K / m, v = K2 / m, F = 1.0 + t + v;
      const double z = 1.0 / c2, h = c2 / m;
      const double b0 = h * (1.0 + K2 * z) / F;
      setSection(s, b0, 2.0 * h * (K2 * z - 1.0) / F, b0, 2.0 * (1.0 - v) / F, -(1.0 - t + v) / F);
    } else {
      // Mirrored for the high pass: the zeros fall to K*cos(theta), below fc, and the gain at fs/2
      // is 1 without scaling.
      const double B = K2 * c2, C = 2.0 * sigma * K, Tm = m * K2, D = 1.0 + C + Tm;
      setSection(s, (1.0 + B) / D, -2.0 * (1.0 - B) / D, (1.0 + B) / D, 2.0 * (1.0 - Tm) / D,
                 -(1.0 - C + Tm) / D);
    }
  }
  // An even Chebyshev order sits in a ripple trough at DC (at fs/2 for the high pass). Lowering
  // one section by R dB, 0.708 for R = 3, puts the ripple peaks at 0 dB; an odd order starts on a
  // peak and needs nothing.
  if (family == kChev && N % 2 == 0 && sections() > 0) {
    const double gain = 1.0 / std::sqrt(1.0 + eps * eps);
    double* c = coef(0);
    c[0] *= gain;
    c[1] *= gain;
    c[2] *= gain;
  }
  if (m_odd == 1) {
    // The real pole: sinh(mu) for Chebyshev, 1/sinh(mu) for inverse Chebyshev.
    const bool overSinh = (family == kChev) == high;
    const double e = overSinh ? K / std::sinh(mu) : K * std::sinh(mu);
    if (high)
      setFirst(1.0 / (1.0 + e), -1.0 / (1.0 + e), (1.0 - e) / (1.0 + e));
    else
      setFirst(e / (1.0 + e), e / (1.0 + e), (1.0 - e) / (1.0 + e));
  }
}

void FILTER::setCoefLPF(long N, double fc, double fs) {
  designLowHigh(kButter, false, N, fc, 0, fs);
}
void FILTER::setCoefHPF(long N, double fc, double fs) {
  designLowHigh(kButter, true, N, fc, 0, fs);
}
void FILTER::setCoefLPF(double fc, double fs) {
  ensureSecondOrder();
  designLowHigh(kButter, false, 2, fc, 0, fs);
}
void FILTER::setCoefHPF(double fc, double fs) {
  ensureSecondOrder();
  designLowHigh(kButter, true, 2, fc, 0, fs);
}
void FILTER::setCoefLPFChev(long N, double fc, double R, double fs) {
  designLowHigh(kChev, false, N, fc, R, fs);
}
void FILTER::setCoefHPFChev(long N, double fc, double R, double fs) {
  designLowHigh(kChev, true, N, fc, R, fs);
}
void FILTER::setCoefLPFIChev(long N, double fc, double R, double fs) {
  designLowHigh(kIChev, false, N, fc, R, fs);
}
void FILTER::setCoefHPFIChev(long N, double fc, double R, double fs) {
  designLowHigh(kIChev, true, N, fc, R, fs);
}

// --- section operations ---

void FILTER::LpfCoefToZet(double a, double b, double* out) { toZet(1.0, 2.0, 1.0, a, b, out); }
// The numerator is s^2, giving unity gain at fs/2. The low-pass numerator above is 1 instead, so
// its DC gain is 1/b and the caller has to scale it.
void FILTER::HpfCoefToZet(double a, double b, double* out) { toZet(1.0, -2.0, 1.0, a, b, out); }
void FILTER::BpfCoefToZet(double a, double b, double* out) { toZet(1.0, 0.0, -1.0, a, b, out); }
// The numerator is s^2 + c, a notch at the warped frequency sqrt(c). The next two helpers compute
// the same coefficients.
void FILTER::IChevLpfCoefToZet(double a, double b, double c, double* out) {
  toZet(c + 1.0, 2.0 * (c - 1.0), c + 1.0, a, b, out);
}
void FILTER::IChevHpfCoefToZet(double a, double b, double c, double* out) {
  toZet(c + 1.0, -2.0 * (1.0 - c), c + 1.0, a, b, out);
}
void FILTER::BefCoefToZet(double a, double b, double c, double* out) {
  toZet(c + 1.0, -2.0 * (1.0 - c), c + 1.0, a, b, out);
}

// Puts (s^2 + K1*K2) / ((K2 - K1)s) in place of s and solves for the new pole pairs in closed
// form. The pair must be complex, 4b >= a^2, or h is NaN. For a = 1.414, b = 1, K1 = 0.5 and K2 =
// 2 the results are about c1 = 1.60, d1 = 3.10, c2 = 0.52, d2 = 0.32; the first pair is the upper
// one, and d1*d2 is (K1*K2)^2.
void FILTER::BpfCoefTrans(double a, double b, double K1, double K2, double& c1, double& d1,
                          double& c2, double& d2) {
  const double K0 = std::sqrt(K1 * K2), W = K2 - K1, r = W / K0;
  const double g = r * a / 2.0;
  const double h = r * std::sqrt(4.0 * b - a * a) / 2.0;
  const double D = h * h + 4.0 - g * g;
  // M and t are the imaginary and real parts, up to sign, of the complex square root in the
  // quadratic formula.
  const double M = std::sqrt(std::sqrt(g * g * h * h + D * D / 4.0) + D / 2.0);
  const double t = g * h / M;
  c1 = K0 * (g + t);
  d1 = K0 * K0 * ((h + M) * (h + M) + (g + t) * (g + t)) / 4.0;
  c2 = K0 * (g - t);
  d2 = K0 * K0 * ((h - M) * (h - M) + (g - t) * (g - t)) / 4.0;
}

// u and v are the two zero frequencies divided by the bandwidth W, so z1 is the upper squared
// frequency and z1*z2 is P^2. With K1 = 0.5, K2 = 2 and x = 1 the results are 4 and 0.25, the
// squared band edges. K1 must be above 0 and differ from K2.
void FILTER::BuboCoefTrans(double K1, double K2, double x, double& z1, double& z2) {
  const double W = K2 - K1, P = K1 * K2;
  const double q = 2.0 * P / (W * W);
  const double u = (std::sqrt(x + 2.0 * q) + std::sqrt(x)) / 2.0;
  const double v = (std::sqrt(x + 2.0 * q) - std::sqrt(x)) / 2.0;
  z1 = u * P / v;
  z2 = v * P / u;
}

// --- band pass and band stop ---

void FILTER::designBand(Family family, bool stop, long N, double f1, double f2, double R,
                        double fs) {
  // Each prototype pair becomes two sections and an odd real pole one, so order 2N has exactly N
  // sections.
  ensureOrder(2 * N);
  const double K1 = std::tan(kPi * f1 / fs), K2 = std::tan(kPi * f2 / fs);
  const double W = K2 - K1, P = K1 * K2;

  double eps = 0.0, mu = 0.0;
  if (family == kChev) {
    eps = std::sqrt(std::pow(10.0, R / 10.0) - 1.0);
    mu = std::asinh(1.0 / eps) / double(N);
  } else if (family == kIChev) {
    const double As = 96.0 - R / 10.0;
    mu = std::asinh(std::sqrt(std::pow(10.0, As / 10.0) - 1.0)) / double(N);
  }

  long s = 0;
  for (long k = 0; k < N / 2; ++k) {
    double a, b, gain = 1.0, x = 0.0;
    if (family == kButter) {
      const double theta = double(N + 1 + 2 * k) * kPi / (2.0 * double(N));
      a = -2.0 * std::cos(theta);
      b = 1.0;
    } else {
      const double theta = double(2 * k + 1) * kPi / (2.0 * double(N));
      const double sigma = std::sinh(mu) * std::sin(theta);
      const double omega = std::cosh(mu) * std::cos(theta);
      const double m = sigma * sigma + omega * omega;
      const double c2 = std::cos(theta) * std::cos(theta);
      if (family == kChev) {
        a = 2.0 * sigma;
        b = m;
        // A pass band needs the prototype's constant term as gain to reach unity at the band
        // centre. A band stop gets its unity gain from the leading terms, so gain stays 1.
        if (!stop) gain = m;
      } else {
        a = 2.0 * sigma / m;
        b = 1.0 / m;
        if (!stop) gain = c2 / m;
        x = stop ? c2 : 1.0 / c2;
      }
    }
    if (stop) {
      // Inverts the prototype to a high pass, s to 1/s, before the band mapping. a has to be
      // divided while b still holds its old value.
      a = a / b;
      b = 1.0 / b;
    }
    double c1, d1, c2, d2;
    BpfCoefTrans(a, b, K1, K2, c1, d1, c2, d2);
    double z[5];
    if (family == kIChev) {
      double z1, z2;
      // z1 and z2 come out in the same order as the pole pairs, upper first, so each section joins
      // neighbouring poles and zeros.
      BuboCoefTrans(K1, K2, x, z1, z2);
      IChevHpfCoefToZet(c1, d1, z1, z);
      setSection(s++, gain * z[0], gain * z[1], gain * z[2], z[3], z[4]);
      IChevHpfCoefToZet(c2, d2, z2, z);
      setSection(s++, z[0], z[1], z[2], z[3], z[4]);
    } else if (stop) {
      // Both sections get the same notch at sqrt(P), the geometric centre of the warped band
      // edges.
      BefCoefToZet(c1, d1, P, z);
      setSection(s++, z[0], z[1], z[2], z[3], z[4]);
      BefCoefToZet(c2, d2, P, z);
      setSection(s++, z[0], z[1], z[2], z[3], z[4]);
    } else {
      // The mapping leaves W^2 * s^2 in the numerator. Each section supplies one s, and the first
      // also carries the constant.
      const double g = gain * W * W;
      BpfCoefToZet(c1, d1, z);
      setSection(s++, g * z[0], g * z[1], g * z[2], z[3], z[4]);
      BpfCoefToZet(c2, d2, z);
      setSection(s++, z[0], z[1], z[2], z[3], z[4]);
    }
  }
  // Same correction as for the even low and high pass, here at the band centre or, for a band
  // stop, at DC and fs/2.
  if (family == kChev && N % 2 == 0 && s > 0) {
    const double g = 1.0 / std::sqrt(1.0 + eps * eps);
    double* c = coef(0);
    c[0] *= g;
    c[1] *= g;
    c[2] *= g;
  }
  if (N % 2 == 1 && s < sections()) {
    // The real prototype pole becomes one more section s^2 + c*s + P.
    double c = W;
    // c is W times the prototype's real pole, inverted for a band stop as the pairs were.
    if (family == kChev)
      c = stop ? W / std::sinh(mu) : W * std::sinh(mu);
    else if (family == kIChev)
      c = stop ? W * std::sinh(mu) : W / std::sinh(mu);
    double z[5];
    if (stop)
      BefCoefToZet(c, P, P, z);
    else
      toZet(c, 0.0, -c, c, P, z);
    setSection(s, z[0], z[1], z[2], z[3], z[4]);
  }
}

void FILTER::setCoefBPF(long N, double f1, double f2, double fs) {
  designBand(kButter, false, N, f1, f2, 0, fs);
}
void FILTER::setCoefBEF(long N, double f1, double f2, double fs) {
  designBand(kButter, true, N, f1, f2, 0, fs);
}
void FILTER::setCoefBPFChev(long N, double f1, double f2, double R, double fs) {
  designBand(kChev, false, N, f1, f2, R, fs);
}
void FILTER::setCoefBEFChev(long N, double f1, double f2, double R, double fs) {
  designBand(kChev, true, N, f1, f2, R, fs);
}
void FILTER::setCoefBPFIChev(long N, double f1, double f2, double R, double fs) {
  designBand(kIChev, false, N, f1, f2, R, fs);
}
void FILTER::setCoefBEFIChev(long N, double f1, double f2, double R, double fs) {
  designBand(kIChev, true, N, f1, f2, R, fs);
}

// --- one-pole filters ---

void FILTER::setDcfLPF(double fc, double fs) {
  ensureDcf();
  // p is the pole for a corner of fc; feeding in 1 - p of the input keeps the DC gain at 1.
  const double p = std::exp(-2.0 * kPi * fc / fs);
  setFirst(1.0 - p, 0.0, p);
}

// Each sample moves the output by the fraction k towards the input: k = 0.1 gives y = 0.1x +
// 0.9y1.
void FILTER::setDcfLPF(double k) {
  ensureDcf();
  setFirst(k, 0.0, 1.0 - k);
}

void FILTER::setDcfHPF(double fc, double fs) {
  ensureDcf();
  const double p = std::exp(-2.0 * kPi * fc / fs);
  // m lies halfway between p and 1 and serves as both the input gain and the feedback. The
  // opposite b0 and b1 cancel a constant input, so the output decays to 0.
  const double m = 1.0 - (1.0 - p) / 2.0;
  setFirst(m, -m, m);
}

void FILTER::setDcfHPF(double k) {
  ensureDcf();
  // The same formula with k in the place of 1 - p: k = 0.1 gives m = 0.95.
  const double m = 1.0 - k / 2.0;
  setFirst(m, -m, m);
}
