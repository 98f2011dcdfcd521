#pragma once
// FILTER2PEQ: the peaking band of the vintage-EQ model, 1 + k*BPF (boost) or
// 1/(1 + k*BPF) (cut) around one unity-peak second-order band pass whose Q is
// narrowed at high frequencies by a rule that depends on the sampling rate.
#include <complex>
#include <memory>

class FILTER2PEQ {
 public:
  enum Mode { kNone = 0, kCut = 1, kBoost = 2, kFlat = 3 };

  FILTER2PEQ();
  ~FILTER2PEQ();
  FILTER2PEQ(const FILTER2PEQ&) = delete;
  FILTER2PEQ& operator=(const FILTER2PEQ&) = delete;

  void setCoefBPF_C(double fc, double fs, double Q, double g);
  void setCoefByCopy(const FILTER2PEQ* other);
  std::complex<double> response_bpf(double f, double fs) const;
  // The same at z^-1 = z1, z^-2 = z2.
  std::complex<double> response_bpf(const std::complex<double>& z1,
                                    const std::complex<double>& z2) const;
  double power_boost(double f, double fs, double k) const;
  double power_cut(double f, double fs, double k) const;

  // Band-pass output for the next input x without changing the state.
  double cal_boost(double x) const;
  // The part of that output that does not depend on the next input.
  double cal_cut() const;
  void dlyupdate_bpf(double x);
  // One boost sample (x + k*BPF(x)) and one cut sample (the solution of
  // y = x - k*BPF(y)), each advancing the state.
  double boostSample(double x);
  double cutSample(double x);
  void _setOrder(long n);

  // The Q the design uses for (fc, fs, Q): narrowed above the rate's threshold,
  // never below 0.1, never widened.
  static double correctedQ(double fc, double fs, double Q);

  long order() const { return m_order; }
  long mode() const { return m_mode; }
  double k() const { return m_k; }
  double kc2() const { return m_kc2; }
  // {c0, c1, c2}: the denominator 1 + c0 z^-1 + c1 z^-2 and the gain c2.
  const double* coefficients() const { return m_coef.get(); }
  const double* states() const { return m_state.get(); }

 private:
  std::unique_ptr<double[]> m_state;
  std::unique_ptr<double[]> m_coef;
  long m_order = 2;
  long m_mode = kNone;
  double m_k = 0.0;
  double m_kc2 = 0.0;
};
