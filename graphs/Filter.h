#pragma once
// FILTER: a cascade of second-order sections followed by an optional
// first-order section, designed by the bilinear transform with the frequency
// pre-warped by tan(pi*f/fs). It filters samples one at a time and reports its
// magnitude and phase response at any frequency. Frequencies and rates in Hz,
// gains in dB, everything in 64-bit floating point.
//
// Every section computes y = b0*x + b1*x1 + b2*x2 + a1*y1 + a2*y2, so a1 and
// a2 are the negated denominator coefficients of
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2).
#include <memory>

class FILTER {
 public:
  FILTER();
  explicit FILTER(long order);
  ~FILTER();
  FILTER(const FILTER&) = delete;
  FILTER& operator=(const FILTER&) = delete;

  // Frees both blocks and allocates order/2 zeroed sections for an order of 2
  // or more; the first-order fields are not touched.
  void setOrder(long n);
  void clear();
  void clearDelay();
  void setDelay(double v);

  double cal(double x);
  // Through the first count/2 sections only (and the first-order section when
  // the odd flag is set); a count beyond the filter's own runs every section.
  double cal(long count, double x);
  double cal(long x) { return cal(double(x)); }

  double power(double f, double fs) const;
  double phase(double f, double fs) const;
  // The same at z^-1 = z1 and z^-2 = z2 (e^-jw and e^-2jw), for callers that
  // evaluate several filters at one frequency.
  double powerAt(double c1, double s1, double c2, double s2) const;

  // Peaking.
  void setCoefPDFPQ(double fc, double fs, double g, double Q);
  void setCoef(double fc, double fs, double g, double Q) { setCoefPDFPQ(fc, fs, g, Q); }
  void setCoefPDFCQ(double fc, double fs, double g, double Q);

  // First-order shelves.
  void setCoefLOWS_A(double fc, double g, double fs);
  void setCoefLOWS_B(double fc, double g, double fs);
  void setCoefHIGS_A(double fc, double g, double fs);
  void setCoefHIGS_B(double fc, double g, double fs);
  // Second-order shelves.
  void setCoefLOWS_2A(double fc, double g, double fs);
  void setCoefLOWS_2B(double fc, double g, double fs);
  void setCoefHIGS_2A(double fc, double g, double fs);
  void setCoefHIGS_2B(double fc, double g, double fs);
  // Kind B of the same shelf; with a kind, 1 selects B and any other value A.
  void setCoefLOWS(double fc, double g, double fs) { setCoefLOWS_B(fc, g, fs); }
  void setCoefHIGS(double fc, double g, double fs) { setCoefHIGS_B(fc, g, fs); }
  void setCoefLOWS_2(double fc, double g, double fs) { setCoefLOWS_2B(fc, g, fs); }
  void setCoefHIGS_2(double fc, double g, double fs) { setCoefHIGS_2B(fc, g, fs); }
  void setCoefLOWS(double fc, double g, double fs, short kind);
  void setCoefHIGS(double fc, double g, double fs, short kind);
  void setCoefLOWS_2(double fc, double g, double fs, short kind);
  void setCoefHIGS_2(double fc, double g, double fs, short kind);

  // Second-order designs with a Q.
  void setCoefLPFQfct(double fc, double Q, double fs);
  void setCoefBPFQfct(double fc, double Q, double fs);
  void setCoefBPF_Q(double fc, double Q, double fs);

  // Butterworth, Chebyshev (ripple R dB) and inverse Chebyshev (stop band
  // 96 - R/10 dB) low and high pass of order N.
  void setCoefLPF(long N, double fc, double fs);
  void setCoefHPF(long N, double fc, double fs);
  void setCoefLPF(double fc, double fs);
  void setCoefHPF(double fc, double fs);
  void setCoefLPFChev(long N, double fc, double R, double fs);
  void setCoefHPFChev(long N, double fc, double R, double fs);
  void setCoefLPFIChev(long N, double fc, double R, double fs);
  void setCoefHPFIChev(long N, double fc, double R, double fs);

  // Band pass and band stop of prototype order N (filter order 2N).
  void setCoefBPF(long N, double f1, double f2, double fs);
  void setCoefBEF(long N, double f1, double f2, double fs);
  void setCoefBPFChev(long N, double f1, double f2, double R, double fs);
  void setCoefBEFChev(long N, double f1, double f2, double R, double fs);
  void setCoefBPFIChev(long N, double f1, double f2, double R, double fs);
  void setCoefBEFIChev(long N, double f1, double f2, double R, double fs);

  // One-pole filters (DCF mode: order 1, first-order section only).
  void setDcfLPF(double fc, double fs);
  void setDcfLPF(double k);
  void setDcfHPF(double fc, double fs);
  void setDcfHPF(double k);

  // Coefficients {b0, b1, b2, a1, a2} of a pre-warped analogue section
  // s^2 + a*s + b with the numerator each names.
  static void LpfCoefToZet(double a, double b, double* out);
  static void HpfCoefToZet(double a, double b, double* out);
  static void BpfCoefToZet(double a, double b, double* out);
  static void IChevLpfCoefToZet(double a, double b, double c, double* out);
  static void IChevHpfCoefToZet(double a, double b, double c, double* out);
  static void BefCoefToZet(double a, double b, double c, double* out);
  // Low-pass to band-pass mapping of one prototype section s^2 + a*s + b into
  // two band-pass denominators s^2 + c*s + d.
  static void BpfCoefTrans(double a, double b, double K1, double K2, double& c1, double& d1,
                           double& c2, double& d2);
  // The two squared zero frequencies a prototype zero pair s^2 + x becomes.
  static void BuboCoefTrans(double K1, double K2, double x, double& z1, double& z2);

  // Inspection.
  long order() const { return m_order; }
  long evenOrder() const { return m_evenOrder; }
  long oddFlag() const { return m_odd; }
  long sections() const { return m_evenOrder / 2; }
  // Section s's {b0, b1, b2, a1, a2} and {x1, x2, y1, y2}; null past the end.
  const double* coefficients(long s) const;
  const double* states(long s) const;
  // The first-order section's {b0, b1, a1}.
  void firstOrder(double& b0, double& b1, double& a1) const {
    b0 = m_fb0;
    b1 = m_fb1;
    a1 = m_fa1;
  }
  double firstOrderX1() const { return m_fx1; }
  double firstOrderY1() const { return m_fy1; }

 private:
  struct Complex;
  void response(double f, double fs, double& re, double& im) const;
  void responseAt(double c1, double s1, double c2, double s2, double& re, double& im) const;
  // Resets to one zeroed section unless the order is 2 already.
  void ensureSecondOrder();
  // Changes to order n (zeroing the first-order fields) unless it is n already.
  void ensureOrder(long n);
  void ensureDcf();
  void zeroFirstOrder();
  double* coef(long s) { return m_coef.get() + 5 * s; }
  void setSection(long s, double b0, double b1, double b2, double a1, double a2);
  void setFirst(double b0, double b1, double a1) {
    m_fb0 = b0;
    m_fb1 = b1;
    m_fa1 = a1;
  }
  enum Family { kButter, kChev, kIChev };
  void designLowHigh(Family family, bool high, long N, double fc, double R, double fs);
  void designBand(Family family, bool stop, long N, double f1, double f2, double R, double fs);

  std::unique_ptr<double[]> m_state;
  std::unique_ptr<double[]> m_coef;
  double m_fx1 = 0;
  double m_fy1 = 0;
  double m_fb0 = 0;
  double m_fb1 = 0;
  double m_fa1 = 0;
  long m_evenOrder = 0;
  long m_odd = 0;
  long m_order = 0;
};
