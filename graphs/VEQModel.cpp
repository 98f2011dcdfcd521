/*
 * Computes a two-channel, six-band equaliser, both as a per-sample signal path and as a response
 * curve in dB. setParameter stores a value and redesigns the filters that depend on it, so
 * filterPower and DoProcess work from the same coefficients. In DoProcess a sample passes input
 * gain, the bands, output gain and its channel's meter, and the model kind decides whether the
 * non-linear stage takes part. Filters are designed with the rate held at that moment, so a new
 * sample rate must be set before the parameters that should use it.
 */
#include "graphs/VEQModel.h"

#include <cmath>

#include "graphs/GraphMath.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBand1Ratio = 10.0;
// The square root of kBand1Ratio, for the shelf kinds designed by setCoefLOWS_2.
constexpr double kBand1Ratio2 = 3.1622776601683795;
constexpr double kBand6Ratio = 0.1;
constexpr double kBand6Ratio2 = 0.31622776601683794;

// Exactly -100 dB means silence and gives 0, not 0.00001; 20 dB gives 10.
double linearGain(float dB) { return dB == -100.0f ? 0.0 : std::pow(10.0, double(dB) / 20.0); }
}  // namespace

// --- CNLClassA ---

double CNLClassA::cal(double x) {
  // Both emphasis filters hang on the same test because they are designed with opposite gains and
  // belong together around the tape curve.
  if (m_emphGain != 0.0) x = m_pre.cal(x);
  // Soft saturation: an input of 2 gives 1, and the magnitude stays below 2 for finite input.
  if (m_tapeSw == 0) x = x / (std::fabs(x) * 0.5 + 1.0);
  if (m_emphGain != 0.0) x = m_de.cal(x);
  if (m_trSw == 0) x = TrSat(x);
  return Square(x);
}

// Two parabolas join at 0 with slope 1 and flatten out at -1 and 1 when x reaches -2 and 2. An
// input of 1 gives b = 0.5 and so 0.75.
double CNLClassA::TrSat(double x) {
  const double b = x / 2.0;
  if (b > 1.0) return 1.0;
  if (b > 0.0) return 1.0 - (b - 1.0) * (b - 1.0);
  if (b > -1.0) return (b + 1.0) * (b + 1.0) - 1.0;
  return -1.0;
}

double CNLClassA::Square(double x) const {
  if (x == 0.0) return 0.0;
  if (m_sqMix == 0.0) return x;
  double s;
  // Outside -1..1 the signed square continues along its tangent, so neither value nor slope jumps:
  // 0.5 gives 0.25, 1 gives 1 and 2 gives 3.
  if (x < -1.0)
    s = 2.0 * x + 1.0;
  else if (x < 0.0)
    s = -x * x;
  else if (x < 1.0)
    s = x * x;
  else
    s = 2.0 * x - 1.0;
  return x + m_sqMix * s;
}

void CNLClassA::setLsvCoef(double freq, double gain, double fs) {
  // The gain doubles as the switch that cal tests, so 0 bypasses both filters.
  m_emphGain = gain;
  m_pre.setCoefLOWS(freq, -gain, fs);
  m_de.setCoefLOWS(freq, gain, fs);
}

// --- MyVuMater ---

MyVuMater::MyVuMater() : MyVuMater(2.0, 44100.0) {}

MyVuMater::MyVuMater(double fs) : MyVuMater(2.0, fs) {}

MyVuMater::MyVuMater(double fc, double fs) : m_fs(fs) {
  m_lpf1.setDcfLPF(fc, fs);
  m_lpf2.setDcfLPF(fc, fs);
}

void MyVuMater::setSampleRate(double fs) {
  m_fs = fs;
  m_lpf1.setCoefLPF(1, 2.0, fs);
  m_lpf2.setCoefLPF(1, 2.0, fs);
}

// Arms the count-down form: the n-th setValue(x) after this closes the block. The smoothing
// filters and the ballistic peak carry over from block to block.
void MyVuMater::setSampleframes(long n) {
  m_blockLength = m_countDown = n;
  m_sum = m_blockPeak = 0.0;
}

void MyVuMater::accumulate(double x) {
  // The squared input is smoothed twice before the root, and closeBlock averages these roots over
  // the block.
  m_sum += std::sqrt(m_lpf1.cal(m_lpf2.cal(x * x)));
  const double v = x < -1.0 ? -x : x;
  if (v > m_blockPeak) m_blockPeak = v;
}

void MyVuMater::closeBlock() {
  // A block of no frames computes nothing.
  if (m_blockLength <= 0) return;
  m_vu = m_sum / double(m_blockLength);
  m_peakOut = peakDCF(m_blockPeak);
}

void MyVuMater::setValue(double x) {
  accumulate(x);
  // The first test keeps an unarmed meter from counting below zero.
  if (m_countDown > 0 && --m_countDown == 0) closeBlock();
}

// Shares the sum, peak and block length with the count-down form, so blocks of the two forms must
// not overlap on one meter. Opening with remaining 0 closes at once and leaves the old readings.
void MyVuMater::setValue(double x, long remaining) {
  if (!m_open) {
    m_sum = m_blockPeak = 0.0;
    m_blockLength = remaining;
    m_frames = 0;
    m_open = true;
  }
  accumulate(x);
  ++m_frames;
  if (remaining == 0) {
    closeBlock();
    m_open = false;
  }
}

double MyVuMater::peakDCF(double x) {
  // With attack 1.0 a rise is taken over at once; with release 0.08 a silent block takes 1.0 down
  // to 0.92. closeBlock calls this once per block, so the fall in time depends on block length.
  m_peak += (x - m_peak) * (x > m_peak ? m_attack : m_release);
  m_peakOut = m_peak;
  return m_peak;
}

// The last vu() and peak() readings stay until another block closes.
void MyVuMater::clearVu() {
  m_lpf1.clearDelay();
  m_lpf2.clearDelay();
  m_peak = 0.0;
}

void MyVuMater::setVuDelay() {
  m_lpf1.setDelay(1.0);
  m_lpf2.setDelay(1.0);
}

// --- CVEQ ---

CVEQ::CVEQ() {
  // The channel views point into this object's own arrays, so a memberwise copy would still point
  // at the source object. Note that m_peak is indexed by band first, then channel.
  for (int c = 0; c < 2; ++c) {
    m_eq[c].band1 = &m_band1[c];
    for (int b = 0; b < 4; ++b) m_eq[c].peak[b] = &m_peak[b][c];
    m_eq[c].band6 = &m_band6[c];
  }
  // Must come before redesignAll, which reads level, Q and frequency arrays that have no
  // initialisers.
  restoreConstruction();
  redesignAll();
}

// Sets fields only, so the caller has to redesign afterwards. Slot 0 is filler that lets bands 1
// to 6 index directly.
void CVEQ::restoreConstruction() {
  static const double kFreq[7] = {0, 100, 200, 400, 800, 1600, 3200};
  for (int b = 0; b < 7; ++b) {
    m_level[b] = 0.0;
    m_q[b] = 1.0;
    m_freq[b] = kFreq[b];
    m_switch[b] = 1;
  }
  m_inGain = m_outGain = 1.0;
  m_band1Kind = m_band6Kind = 2;
}

// Scales the frequency on the tangent axis of the bilinear transform. For freq below fs/2 the
// result stays below fs/2 even with a large r: 100 Hz at 44100 with r = 10 gives about 998 Hz.
double CVEQ::warpFrequency(double freq, double fs, double r) {
  return (fs / kPi) * std::atan(r * std::tan(kPi * freq / fs));
}

void CVEQ::setSampleRate(double fs) {
  m_fs = fs;
  m_stage[0].setNLSampleRate(fs);
  m_stage[1].setNLSampleRate(fs);
}

// Kinds 0 and 1 are cuts and ignore gain; any value other than 0, 1 or 2 selects the last shelf.
void CVEQ::FirstEQSet(FILTER* f, double freq, double fs, double gain) {
  if (!f) return;
  switch (m_band1Kind) {
    case 0:
      f->setCoefHPF(2, freq, fs);
      break;
    case 1:
      f->setDcfHPF(freq, fs);
      break;
    case 2:
      f->setCoefLOWS(warpFrequency(freq, fs, kBand1Ratio), gain, fs);
      break;
    default:
      f->setCoefLOWS_2(warpFrequency(freq, fs, kBand1Ratio2), gain, fs);
      break;
  }
}

// Mirrors FirstEQSet at the top end: ratios below 1 move the design frequency down instead of up.
void CVEQ::LastEQSet(FILTER* f, double freq, double fs, double gain) {
  if (!f) return;
  switch (m_band6Kind) {
    case 0:
      f->setCoefLPF(2, freq, fs);
      break;
    case 1:
      f->setDcfLPF(freq, fs);
      break;
    case 2:
      f->setCoefHIGS(warpFrequency(freq, fs, kBand6Ratio), gain, fs);
      break;
    default:
      f->setCoefHIGS_2(warpFrequency(freq, fs, kBand6Ratio2), gain, fs);
      break;
  }
}

void CVEQ::redesignBand(int band) {
  if (band == 1) {
    for (FILTER& f : m_band1) FirstEQSet(&f, m_freq[1], m_fs, m_level[1]);
  } else if (band == 6) {
    for (FILTER& f : m_band6) LastEQSet(&f, m_freq[6], m_fs, m_level[6]);
  } else if (band >= 2 && band <= 5) {
    FILTER2PEQ* p = m_peak[band - 2];
    p[0].setCoefBPF_C(m_freq[band], m_fs, m_q[band], m_level[band]);
    // Both channels share one design, so the second takes its coefficients from the first.
    p[1].setCoefByCopy(&p[0]);
  }
}

void CVEQ::redesignAll() {
  for (int b = 1; b <= 6; ++b) redesignBand(b);
}

// Brings both stages in line with the stored settings, and designs the emphasis with the current
// rate.
void CVEQ::setUpStages() {
  for (CNLClassA& s : m_stage) {
    s.setLsvCoef(m_emphFreq, m_emphGain, m_fs);
    s.setSqMix(m_sqMix);
    s.setTapeSw(m_tapeSw);
    s.setTrSw(m_trSw);
  }
}

void CVEQ::setParameter(long index, float value) {
  const short integer = NS_Graphs::truncToShort(value);
  switch (index) {
    case 0:
      m_modelKind = integer;
      redesignAll();
      if (m_modelKind == 0) setUpStages();
      break;
    case 1:
      // Value 2 flattens the levels but keeps frequencies, Q and switches. Active outer bands go
      // back to a shelf because a cut ignores its level and would still shape the signal. Any
      // other value restores the construction settings.
      if (integer == 2) {
        for (int b = 1; b <= 6; ++b) m_level[b] = 0.0;
        if (m_switch[1] == 1) m_band1Kind = 2;
        if (m_switch[6] == 1) m_band6Kind = 2;
      } else {
        restoreConstruction();
      }
      redesignAll();
      break;
    case 2:
      m_inGain = linearGain(value);
      break;
    case 3:
      m_band1Kind = integer;
      redesignBand(1);
      break;
    case 4:
      m_switch[1] = integer;
      break;
    case 5:
      m_level[1] = value;
      redesignBand(1);
      break;
    case 6:
      m_freq[1] = value;
      redesignBand(1);
      break;
    case 7:
    case 11:
    case 15:
    case 19:
      // Bands 2 to 5 take four indices each, in the order switch, level, Q, frequency: index 15
      // gives 2 + 8 / 4 = band 4. Switches are read while filtering, so no redesign is needed.
      m_switch[2 + (index - 7) / 4] = integer;
      break;
    case 8:
    case 12:
    case 16:
    case 20: {
      const int b = 2 + int(index - 8) / 4;
      m_level[b] = value;
      redesignBand(b);
      break;
    }
    case 9:
    case 13:
    case 17:
    case 21: {
      const int b = 2 + int(index - 9) / 4;
      m_q[b] = value;
      redesignBand(b);
      break;
    }
    case 10:
    case 14:
    case 18:
    case 22: {
      const int b = 2 + int(index - 10) / 4;
      m_freq[b] = value;
      redesignBand(b);
      break;
    }
    case 23:
      m_band6Kind = integer;
      redesignBand(6);
      break;
    case 24:
      m_switch[6] = integer;
      break;
    case 25:
      m_level[6] = value;
      redesignBand(6);
      break;
    case 26:
      m_freq[6] = value;
      redesignBand(6);
      break;
    case 27:
      m_outGain = linearGain(value);
      break;
    case 28:
      m_routing = integer;
      break;
    case 29:
      m_emphFreq = value;
      for (CNLClassA& s : m_stage) s.setLsvCoef(m_emphFreq, m_emphGain, m_fs);
      break;
    case 30:
      m_emphGain = value;
      for (CNLClassA& s : m_stage) s.setLsvCoef(m_emphFreq, m_emphGain, m_fs);
      break;
    case 31:
      m_sqMix = value;
      for (CNLClassA& s : m_stage) s.setSqMix(m_sqMix);
      break;
    case 32:
      m_drive = linearGain(value);
      break;
    case 33:
      m_makeUp = linearGain(value);
      break;
    case 34:
      m_tapeSw = integer;
      for (CNLClassA& s : m_stage) s.setTapeSw(m_tapeSw);
      break;
    case 35:
      m_trSw = integer;
      for (CNLClassA& s : m_stage) s.setTrSw(m_trSw);
      break;
    default:
      break;
  }
}

double CVEQ::filterPower(short type, double freq) const {
  // Holds the evaluation below half the sample rate: at 44100 the limit is 21168 Hz.
  if (freq > 0.48 * m_fs) freq = 0.48 * m_fs;
  // z^-1 and z^-2 once for every section evaluated at this frequency.
  const double w = 2.0 * kPi * freq / m_fs;
  const std::complex<double> z1(std::cos(w), -std::sin(w));
  const std::complex<double> z2 = z1 * z1;
  auto power = [&](const FILTER& f) {
    return f.powerAt(z1.real(), z1.imag(), z2.real(), z2.imag());
  };
  // k of a peaking band: 10^(|level|/20) - 1, as its section holds it.
  auto k = [this](int b) { return m_peak[b - 2][0].k(); };
  // Outer bands are in series, so their dB add. Peaking bands are parallel, as in peakingBlock:
  // boosts sum in N, cuts in D. Two 6 dB boosts whose band-pass responses are both 1 give about
  // 9.5 dB, not 12.
  if (type == 0) {
    double p = 0.0;
    if (m_switch[1] == 1) p += power(m_band1[0]);
    if (m_switch[6] == 1) p += power(m_band6[0]);
    std::complex<double> N(1.0, 0.0), D(1.0, 0.0);
    for (int b = 2; b <= 5; ++b) {
      if (m_switch[b] != 1) continue;
      const std::complex<double> h = k(b) * m_peak[b - 2][0].response_bpf(z1, z2);
      if (m_level[b] >= 0)
        N += h;
      else
        D += h;
    }
    const double dd = std::norm(D);
    const double r = dd > 0.0 ? std::norm(N) / dd : 0.0;
    p += r > 0.0 ? 10.0 * std::log10(r) : -100.0;
    return p;
  }
  // Single-band curves ignore the band's switch, unlike the whole response.
  if (type == 1) return power(m_band1[0]);
  if (type == 6) return power(m_band6[0]);
  if (type >= 2 && type <= 5) {
    const std::complex<double> g = 1.0 + k(type) * m_peak[type - 2][0].response_bpf(z1, z2);
    const double n = std::norm(g);
    // Written as a negation so that NaN also ends at the -100 dB floor.
    if (!(n > 0.0)) return -100.0;
    // A cut is the reciprocal of the same ratio.
    return m_level[type] < 0 ? -10.0 * std::log10(n) : 10.0 * std::log10(n);
  }
  return 0.0;
}

short CVEQ::GetEqSwValue(short band) const { return band >= 1 && band <= 6 ? m_switch[band] : -1; }
double CVEQ::GetEqFreqValue(short band) const {
  return band >= 1 && band <= 6 ? m_freq[band] : -1.0;
}
double CVEQ::GetEqLevValue(short band) const {
  return band >= 1 && band <= 6 ? m_level[band] : -1.0;
}
double CVEQ::GetEqQValue(short band) const { return band >= 2 && band <= 5 ? m_q[band] : -1.0; }

void CVEQ::suspend() {
  m_meter[0].clearVu();
  m_meter[1].clearVu();
}

double CVEQ::dither() {
  // A small linear congruential source in place of rand(): 0..32767.
  m_seed = m_seed * 1103515245u + 12345u;
  const int r = int((m_seed >> 16) & 0x7fff);
  return double(r - 16384) * 1e-23;
}

// Cut bands form a feedback loop in which y depends on itself; collecting that share in kc2Sum
// solves it with one division. With x = 1, cutSum = 0.2 and kc2Sum = 0.6, y is 0.5. The boost sum
// is handed back separately so that the class-A path can saturate it alone.
double CVEQ::peakingBlock(double x, CEqAll* ch, double* boostSum) {
  double cutSum = 0.0, kc2Sum = 0.0;
  int on[4];
  for (int b = 0; b < 4; ++b) {
    on[b] = m_switch[b + 2] == 1;
    const FILTER2PEQ* p = ch->peak[b];
    if (on[b] && p->mode() == FILTER2PEQ::kCut) {
      cutSum += p->k() * p->cal_cut();
      kc2Sum += p->kc2();
    }
  }
  const double y = (x - cutSum) / (1.0 + kc2Sum);
  double t = 0.0;
  for (int b = 0; b < 4; ++b) {
    const FILTER2PEQ* p = ch->peak[b];
    if (on[b] && p->mode() == FILTER2PEQ::kBoost) t += p->k() * p->cal_boost(y);
  }
  // Delays move on only after every cut and boost has been read, since those reads need the
  // previous state.
  for (int b = 0; b < 4; ++b)
    if (on[b]) ch->peak[b]->dlyupdate_bpf(y);
  *boostSum = t;
  return y;
}

double CVEQ::filterMainAnalog(double x, CEqAll* ch) {
  if (!ch) return x;
  if (m_switch[1] == 1) x = ch->band1->cal(x);
  double t;
  const double y = peakingBlock(x, ch, &t);
  double out = y + t;
  if (m_switch[6] == 1) out = ch->band6->cal(out);
  return out;
}

double CVEQ::filterMainClassA(double x, CEqAll* ch, CNLClassA* stage) {
  if (!ch || !stage) return x;
  if (m_switch[1] == 1) x = ch->band1->cal(x);
  // Band 6 runs ahead of the peaking bands here, so it filters what enters the non-linear stage
  // and not its output.
  if (m_switch[6] == 1) x = ch->band6->cal(x);
  double t;
  const double y = peakingBlock(x, ch, &t);
  // Non-zero routing drives the whole signal through the stage. Otherwise only the boosts are
  // driven, and y is added without saturation or make-up gain.
  if (m_routing != 0) return m_makeUp * stage->cal((y + t) * m_drive);
  return y + m_makeUp * stage->cal(t * m_drive + dither());
}

void CVEQ::DoProcess(float** in, float** out, long frames) {
  if (!in || !out || frames <= 0 || !in[0] || !in[1] || !out[0] || !out[1]) return;
  // The meters must be armed before the loop; the last frame then closes the block, giving one
  // reading per call.
  m_meter[0].setSampleframes(frames);
  m_meter[1].setSampleframes(frames);
  for (long i = 0; i < frames; ++i) {
    // One dither value serves both channels of a frame.
    const double d = dither();
    for (int c = 0; c < 2; ++c) {
      const double x = double(in[c][i]) * m_inGain + d;
      double y = m_modelKind != 0 ? filterMainAnalog(x, &m_eq[c])
                                  : filterMainClassA(x, &m_eq[c], &m_stage[c]);
      y *= m_outGain;
      m_meter[c].setValue(y);
      out[c][i] = float(y);
    }
  }
}

// Maps a peak to a 0..1 meter position in steps of about 3 dB, eleven to the full scale. A peak of
// 0.5 is two steps down: (-2 + 10.501) / 11 = 0.773. Peaks below about 0.026 give 0, as does NaN.
float CVEQ::_peak2db(double x) {
  if (!(x > 0.001)) return 0.0f;
  if (x >= 1.0) return 1.0f;
  float v = float((20.0 * std::log10(x) / 3.01029995664 + 10.5 + 0.001) / 11.0);
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
