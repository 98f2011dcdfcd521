/*
 * Designs and runs one peaking band built around a second-order band pass. setCoefBPF_C computes
 * the coefficients and the mix factor k; the response and power methods evaluate them at a
 * frequency, while boostSample and cutSample filter a signal through the shared delay state. The
 * mode only records the sign of the gain, so the caller chooses between the boost and cut methods.
 */
#include "graphs/PeakFilter.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Rows stand in ascending order of rate and the first match applies; 48000 itself therefore uses
// the second row.
struct QRow {
  double fsBelow;  // the row applies to rates below this
  double fcAbove;  // and only to frequencies above this
  double A, B, C;
};
// Q correction e = A*log2(Q) + B + C*fc per sampling-rate range.
constexpr QRow kQRows[] = {
    {48000.0, 2000.0, -0.0301, 1.25513, -4.817e-5},
    {88200.0, 2000.0, -0.02143, 1.25686, -4.103e-5},
    {96000.0, 4000.0, -0.0317, 1.29486, -2.462e-5},
    {INFINITY, 4000.0, -0.02382, 1.21531, -2.004e-5},
};
}  // namespace

FILTER2PEQ::FILTER2PEQ() : m_state(new double[4]()), m_coef(new double[3]()) {}

FILTER2PEQ::~FILTER2PEQ() = default;

// Clears the coefficients as well as the delays, so the band must be designed again afterwards.
// The argument is ignored.
void FILTER2PEQ::_setOrder(long) {
  m_order = 2;
  for (int i = 0; i < 4; ++i) m_state[i] = 0.0;
  for (int i = 0; i < 3; ++i) m_coef[i] = 0.0;
}

double FILTER2PEQ::correctedQ(double fc, double fs, double Q) {
  for (const QRow& r : kQRows) {
    if (!(fs < r.fsBelow)) continue;
    if (fc > r.fcAbove) {
      // Example: fc = 10000, fs = 48000 and Q = 1 give e = 1.25686 - 0.4103 = 0.84656, which
      // becomes the new Q.
      const double e = r.A * std::log2(Q) + r.B + r.C * fc;
      if (e <= 1.0) {
        Q *= e;
        if (Q < 0.1) Q = 0.1;
      }
    }
    break;
  }
  return Q;
}

void FILTER2PEQ::setCoefBPF_C(double fc, double fs, double Q, double g) {
  m_mode = g < 0 ? kCut : (g > 0 ? kBoost : kFlat);
  Q = correctedQ(fc, fs, Q);
  m_k = std::pow(10.0, std::fabs(g) / 20.0) - 1.0;
  const double T = 1.0 / fs;
  // Prewarped for the bilinear transform, so the peak lands on fc; Wa * T is 2 * tan(pi * fc /
  // fs).
  const double Wa = (2.0 / T) * std::tan(2.0 * kPi * fc * T / 2.0);
  const double m = (Wa * T) * (Wa * T);
  const double l = 2.0 * Wa * T / Q;
  const double o = 4.0 + l + m;
  m_coef[0] = (2.0 * m - 8.0) / o;
  m_coef[1] = (4.0 - l + m) / o;
  m_coef[2] = l / o;
  m_kc2 = m_k * m_coef[2];
}

// The delay state is not copied, so this band keeps its own signal history.
void FILTER2PEQ::setCoefByCopy(const FILTER2PEQ* other) {
  if (!other || other == this) return;
  m_order = other->m_order;
  m_mode = other->m_mode;
  m_k = other->m_k;
  m_kc2 = other->m_kc2;
  for (int i = 0; i < 3; ++i) m_coef[i] = other->m_coef[i];
}

std::complex<double> FILTER2PEQ::response_bpf(double f, double fs) const {
  if (m_order == 0) return {1.0, 0.0};
  const double w = 2.0 * kPi * f / fs;
  const std::complex<double> z1(std::cos(w), -std::sin(w));
  const std::complex<double> z2(std::cos(2.0 * w), -std::sin(2.0 * w));
  return response_bpf(z1, z2);
}

std::complex<double> FILTER2PEQ::response_bpf(const std::complex<double>& z1,
                                              const std::complex<double>& z2) const {
  if (m_order == 0) return {1.0, 0.0};
  const std::complex<double> D = 1.0 + m_coef[0] * z1 + m_coef[1] * z2;
  const std::complex<double> N = m_coef[2] * (1.0 - z2);
  return N * std::conj(D) / std::norm(D);
}

double FILTER2PEQ::power_boost(double f, double fs, double k) const {
  if (m_order == 0) return -100.0;
  const double p = std::norm(1.0 + k * response_bpf(f, fs));
  return p > 0.0 ? 10.0 * std::log10(p) : -100.0;
}

double FILTER2PEQ::power_cut(double f, double fs, double k) const {
  if (m_order == 0) return -100.0;
  const std::complex<double> G = 1.0 + k * response_bpf(f, fs);
  const double g2 = std::norm(G);
  if (!(g2 > 0.0)) return -100.0;
  // conj(G) / |G|^2 is 1 / G, the inverse of the boost response.
  const double p = std::norm(std::conj(G) / g2);
  return p > 0.0 ? 10.0 * std::log10(p) : -100.0;
}

double FILTER2PEQ::cal_boost(double x) const {
  if (m_order == 0) return x;
  return m_coef[2] * x - m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
}

double FILTER2PEQ::cal_cut() const {
  if (m_order == 0) return 0.0;
  return -m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
}

void FILTER2PEQ::dlyupdate_bpf(double x) {
  const double y = m_coef[2] * x - m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
  // The older delays are overwritten first: entries 0 and 1 hold past outputs, 2 and 3 past inputs
  // already scaled by c2.
  m_state[1] = m_state[0];
  m_state[0] = y;
  m_state[3] = m_state[2];
  m_state[2] = m_coef[2] * x;
}

double FILTER2PEQ::boostSample(double x) {
  const double y = x + m_k * cal_boost(x);
  dlyupdate_bpf(x);
  return y;
}

double FILTER2PEQ::cutSample(double x) {
  // The band pass is fed by y itself, so y = x - k * (c2 * y + cal_cut()) is solved for y. The
  // state must then advance with y, not with x.
  const double y = (x - m_k * cal_cut()) / (1.0 + m_kc2);
  dlyupdate_bpf(y);
  return y;
}
