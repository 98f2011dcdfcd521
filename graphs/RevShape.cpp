/*
 * Models a reverb's decay and the curves and edit handles drawn from it. Each RevLine turns a
 * stored envelope into a decibel table with one entry per millisecond, and CalcRatio derives the
 * time stretches that fit this table to the chosen reverb time, decay and band gains. RevShape
 * limits the parameters, passes them to the current family's line and feeds shelf levels to it as
 * band gains. The knob getters turn settings into times on the display, and the Param getters turn
 * such times back into settings.
 */
#include "graphs/RevShape.h"

#include <cmath>
#include <limits>

#include "graphs/GraphMath.h"
#include "graphs/ReverbCurves.h"
#include "graphs/ReverbUtils.h"

using NS_Graphs::truncClamp;
using NS_Graphs::truncToInt;

namespace {
constexpr double kLn10 = 2.302585092994046;
constexpr double kLn1000 = 6.907755278982137;
constexpr double kLnRoomDown = -0.03562717764315116;  // ln(0.965)
constexpr double kLnRoomUp = -0.03440142671733232;    // -ln(1.035)
constexpr double kDbPerNeper = 8.685889638;
const double kBandFrequency[3] = {100.0, 1000.0, 10000.0};

short clampS(short v, short lo, short hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The room size at which a family's stored curve has its own reverb time.
short familyBaseRoom(short family) {
  switch (family) {
    case 0:
      return 30;
    case 1:
      return 19;
    default:
      return 15;
  }
}
}  // namespace

// --- RevLine ---

RevLine::RevLine() = default;

// The attack rises linearly from 0; each release segment then decays exponentially from its own
// start value. Samples past the last segment continue that segment's decay.
double RevLine::amplitude(long s) const {
  if (s < m_attackCurve.length) return double(s) * m_attackCurve.slope;
  if (m_release.empty()) return 0.0;
  long g = (s - m_attackCurve.length) / kSegmentSamples;
  if (g > long(m_release.size()) - 1) g = long(m_release.size()) - 1;
  const ReleaseCurve& r = m_release[size_t(g)];
  return double(r.start) *
         std::exp(double(s - m_attackCurve.length - kSegmentSamples * g) * r.rate);
}

// The sample rate must be set before this, since it fixes the table length and the sample behind
// each millisecond.
void RevLine::SetEnvelope(const AttackCurve& attack, const ReleaseCurve* release, short segments) {
  m_attackCurve = attack;
  m_segments = segments < 0 ? 0 : segments;
  m_release.assign(release, release + (release ? m_segments : 0));
  m_n = truncToInt(double(attack.length + long(m_segments) * kSegmentSamples) / m_fs * 1000.0);
  // Entry 0 is extrapolated from entries 1 and 2, so at least three are needed.
  if (m_n < 3) m_n = 3;
  m_table.assign(size_t(m_n), 0.0f);
  for (long i = 1; i < m_n; ++i) {
    const long s = long(double(i) * m_fs * 0.001);
    const float a = float(amplitude(s));
    m_table[size_t(i)] = a > 0.0f ? float(20.0 * std::log(double(a)) / kLn10) : 0.0f;
  }
  // The attack amplitude at sample 0 is 0 and has no logarithm, so the first level continues the
  // line through the next two.
  m_table[0] = m_table[1] - (m_table[2] - m_table[1]);
}

void RevLine::SetAtkMaxAdress() {
  m_attack = m_attackRef = float(double(m_attackCurve.length) / m_fs * 1000.0);
}

// The last segment's rate in nepers per millisecond. CalcEnvelope uses it beyond the table, so the
// envelope must already be set.
void RevLine::SetReleaseRate() {
  m_releaseSlope = m_release.empty() ? 0.0f : float(m_fs * m_release.back().rate * 0.001);
}

float RevLine::reverbTime(short index, short room) const {
  const double t = ReverbUtils::roomFactor(m_family, room) * double(ReverbUtils::timeAt(index));
  // Seconds become whole milliseconds, rounded: a product of 2.5 gives 2500.
  return float(truncToInt(float(t) * 1000.0f + 0.5f));
}

double RevLine::roomFactor() const { return ReverbUtils::roomFactor(m_family, m_room); }

void RevLine::SetBaseRevTime(short type, short roomSize, short index) {
  m_family = type;
  m_baseIndex = index;
  m_baseRoom = roomSize;
  m_baseRevTime = reverbTime(index, roomSize);
}

void RevLine::SetBaseDecayInit(short decay) {
  m_baseDecay = decay;
  // The attack's share of the base reverb time. It needs SetAtkMaxAdress and SetBaseRevTime to
  // have run first.
  m_attackFraction = m_attackRef / m_baseRevTime;
}

void RevLine::SetReverbTime(short index) {
  m_index = index;
  CalcRatio();
}

void RevLine::SetDecayTime(short decay) {
  m_decay = decay;
  CalcRatio();
}

void RevLine::SetRoomSize(short size) {
  m_room = size;
  CalcRatio();
}

void RevLine::SetBandGain(int band, float gain) {
  if (band < 0 || band > 2) return;
  m_bandGain[band] = gain;
  CalcRatio();
}

// Places the knee between attack and release at m_dp, a share r of the reverb time. Example: base
// time 2000 ms, attack 200 ms and an unchanged decay give r = 0.1; a reverb time of 4000 then puts
// the knee at 400 and makes the attack stretch 0.5.
void RevLine::CalcRatio() {
  const double RT = currentReverbTime();
  double r =
      std::exp(double(m_decay - m_baseDecay) * double(kDecayConstant)) * double(m_attackFraction);
  if (r > 0.4) r = 0.4;
  m_dp = float(r * RT);
  m_attackStretch = m_dp > 0.0f ? m_attack / m_dp : 1.0f;
  // This equals (base time - attack) / (reverb time - knee), so the stored release fills the time
  // left after the knee. With base time 2000, attack 200, reverb time 4000 and knee 400 it is 1800
  // / 3600 = 0.5.
  const double m = (1.0 - double(m_attackFraction)) * (double(m_baseRevTime) / RT) / (1.0 - r);
  for (int b = 0; b < 3; ++b) {
    if (m_bandGain[b] > 0.0f) {
      m_bandStretch[b] = float(m / double(m_bandGain[b]));
      // The offset makes the release meet the attack at the knee. With attack 200, knee 400 and
      // stretch 1.0 it is -200, and t = 400 reads table time 200.
      m_bandOffset[b] = m_attack - m_bandStretch[b] * m_dp;
    } else {
      // No gain: the release never advances, the band is silent after the knee.
      m_bandStretch[b] = std::numeric_limits<float>::infinity();
      m_bandOffset[b] = -std::numeric_limits<float>::infinity();
    }
  }
}

float RevLine::CalcEnvelope(float ms) const {
  if (m_table.empty()) return 0.0f;
  if (std::isnan(ms)) return m_table[0];
  // Past the table the level falls in a straight line from the last entry at the final release
  // rate.
  if (ms > float(m_n))
    return m_table[size_t(m_n - 1)] +
           float(double(ms - float(m_n)) * double(m_releaseSlope) * kDbPerNeper);
  return m_table[size_t(truncClamp(ms, 0, int(m_n - 1)))];
}

float RevLine::GetEnvelope(int band, float t) const {
  if (band < 0) band = 0;
  if (band > 2) band = 2;
  float x;
  if (t <= m_dp) {
    x = t * m_attackStretch;
  } else {
    // With an infinite stretch and offset the sum below would be infinity minus infinity, a NaN,
    // so the silent level is returned first.
    if (!std::isfinite(m_bandStretch[band])) return kSilentLevel;
    x = t * m_bandStretch[band] + m_bandOffset[band];
  }
  return CalcEnvelope(x);
}

float RevLine::GetReverbTimeEditNob() const { return currentReverbTime() + m_initialDelay; }

// Uses the base time index, not the current one, so this handle moves with the room size and not
// with the reverb time setting.
float RevLine::GetIRoomSizeEditNob() const {
  return reverbTime(m_baseIndex, m_room) + m_initialDelay;
}

float RevLine::GetHighRatioNob() const {
  return float(double(m_initialDelay) + m_highRatio * double(currentReverbTime()) * 0.1);
}

float RevLine::GetLowRatioNob() const {
  return float(double(m_initialDelay) + m_lowRatio * double(currentReverbTime()) * 0.1);
}

int RevLine::GetInitialDelayParam(float x) const {
  return int(ReverbUtils::ConvDisptoKLIB_InitDly(x));
}

// Undoes GetReverbTimeEditNob: takes off the delay, divides by the room factor and looks for the
// nearest table time in seconds. The search finds the last entry not above s, then moves up one if
// the next is closer; a tie keeps the lower index.
int RevLine::GetReverbTimeParam(float x) const {
  const double s = (double(x) - m_initialDelay) / roomFactor() / 1000.0;
  // Written as a negation so that a NaN also gives index 0.
  if (!(s >= 0.3)) return 0;
  int k = ReverbUtils::kTimeCount - 1;
  for (int i = 0; i < ReverbUtils::kTimeCount; ++i) {
    if (double(ReverbUtils::kTimeTable[i]) > s) {
      k = i - 1;
      break;
    }
  }
  if (k < 0) k = 0;
  if (k >= 1 && k <= 68 &&
      s - double(ReverbUtils::kTimeTable[k]) > double(ReverbUtils::kTimeTable[k + 1]) - s)
    ++k;
  return k < 0 ? 0 : (k > 69 ? 69 : k);
}

bool RevLine::ratioPastDelay(float x, double& ratio) const {
  const double span = double(x) - double(m_initialDelay);
  // A position at or before the initial delay, or a NaN, yields no ratio, and the callers return
  // their lowest setting.
  if (!(span > 0.0)) return false;
  ratio = span / double(currentReverbTime());
  return true;
}

int RevLine::GetHighRatioParam(float x) const {
  double ratio;
  if (!ratioPastDelay(x, ratio)) return 1;
  // Truncates rather than rounds: with a delay of 20 and a reverb time of 2000, x = 1160 gives a
  // ratio of 0.57 and the setting 5.
  const int r = truncClamp(ratio * 10.0, 0, 10);
  return r < 1 ? 1 : r;
}

int RevLine::GetLowRatioParam(float x) const {
  double ratio;
  if (!ratioPastDelay(x, ratio)) return 1;
  const int r = truncClamp(ratio * 10.0, 0, 14);
  return r < 1 ? 1 : r;
}

float RevLine::GetHighRatioParam_Float(float x) const {
  double ratio;
  if (!ratioPastDelay(x, ratio)) return 1.0f;
  const double r = ratio * 10.0;
  return float(r < 1.0 ? 1.0 : (r > 10.0 ? 10.0 : r));
}

float RevLine::GetLowRatioParam_Float(float x) const {
  double ratio;
  if (!ratioPastDelay(x, ratio)) return 1.0f;
  const double r = ratio * 10.0;
  return float(r < 1.0 ? 1.0 : (r > 14.0 ? 14.0 : r));
}

float RevLine::GetRoomSizeParam_Float(float x) const {
  const double span = double(x) - double(m_initialDelay);
  // At or left of the initial delay there is no logarithm: the smallest room.
  if (!(span > 0.0)) return 0.0f;
  const double b = double(ReverbUtils::timeAt(m_baseIndex)) * 1000.0;
  const double q = std::log(span) - std::log(b);
  // Below the base time one room step is a factor of 0.965, above it 1.035. For family 0, with
  // base room 30, a span of 0.965 * b gives dd = 1 and room 29, while 1.035 * b gives room 31.
  const double dd = span < b ? q / kLnRoomDown : q / kLnRoomUp;
  const double room = double(familyBaseRoom(m_family)) - dd;
  return float(room < 0.0 ? 0.0 : (room > 31.0 ? 31.0 : room));
}

int RevLine::GetRoomSizeParam(float x) const {
  return truncClamp(GetRoomSizeParam_Float(x), 0, 31);
}

int RevLine::GetDecayParam(float x) const {
  double ratio;
  // At or left of the initial delay there is no logarithm: the shortest decay.
  if (!ratioPastDelay(x, ratio) || !(m_attackFraction > 0.0f)) return 0;
  // Solves the exponential in CalcRatio for the decay; 0.5 is added so that the truncation rounds.
  // The 0.4 cap applied there is not reversed.
  const double d = double(m_baseDecay) +
                   std::log(ratio / double(m_attackFraction)) / double(kDecayConstant) + 0.5;
  return truncClamp(d, 0, 63);
}

// --- RevShape ---

RevShape::RevShape() {
  // The order counts: the rate comes before the envelope, the attack time and base reverb time
  // before the attack fraction. The last three setters each rerun CalcRatio, the final one with
  // all three values in place.
  for (int f = 0; f < 3; ++f) {
    const reverb_data::Family& d = reverb_data::kFamilies[f];
    RevLine& l = m_lines[f];
    l.SetSampleRate(float(m_fs));
    l.SetEnvelope(d.attack, d.release, d.segments);
    l.SetAtkMaxAdress();
    l.SetReleaseRate();
    l.SetBaseRevTime(d.number, d.baseRoom, d.baseIndex);
    l.SetBaseDecayInit(d.baseDecay);
    l.SetReverbTime(d.baseIndex);
    l.SetRoomSize(d.baseRoom);
    l.SetDecayTime(d.baseDecay);
  }
  m_current = &m_lines[0];
  // A neutral start: the hall's stored curve with open filters and flat shelves.
  SetHPF_param(m_hpf);
  SetLPF_param(m_lpf);
  SetReverbType(0);
}

// Setters reach only the current line, so a newly chosen family may hold old values. Passing the
// stored parameters again brings it up to date.
void RevShape::SetReverbType(short family) {
  m_family = clampS(family, 0, 2);
  m_current = &m_lines[m_family];
  SetReverbTime_param(m_time);
  SetInitialDelay_param(m_delay);
  SetRoomSize(m_room);
  SetDecay(m_decay);
  SetHighRatio_param(m_highRatio);
  SetLowRatio_param(m_lowRatio);
  SetLowFreq_param(m_lowFreq);
}

void RevShape::SetReverbTime_param(short v) {
  m_time = clampS(v, 0, 69);
  m_current->SetReverbTime(m_time);
}

void RevShape::SetInitialDelay_param(short v) {
  m_delay = clampS(v, 0, 1250);
  // The parameter counts tenths of a millisecond: 125 gives 12.5 ms.
  m_delayMs = float(int(double(m_delay) + 0.5)) / 10.0f;
  m_current->SetInitialDelay(m_delayMs);
}

void RevShape::SetRoomSize(short v) {
  m_room = clampS(v, 0, 31);
  m_current->SetRoomSize(m_room);
}

void RevShape::SetDecay(short v) {
  m_decay = clampS(v, 0, 63);
  m_current->SetDecayTime(m_decay);
}

namespace {
double ratioGain(short r) {
  // The ratio counts tenths, so 10 is 0 dB and 5 about -6.02 dB.
  const double x = double(r) * 0.1;
  return x > 0.0 ? 20.0 * std::log10(x) : -100.0;
}
}  // namespace

void RevShape::applyHighShelf() { m_highShelf.setCoefHIGS(4000.0, ratioGain(m_highRatio), m_fs); }

void RevShape::applyLowShelf() {
  m_lowShelf.setCoefLOWS_A(m_lowFreqHz, ratioGain(m_lowRatio), m_fs);
}

void RevShape::SetHighRatio_param(short v) {
  m_highRatio = clampS(v, 1, 10);
  m_current->SetHighRatio(m_highRatio);
  // The shelf must be recomputed before SetRevTimeRatio, which reads the power of both shelves.
  applyHighShelf();
  SetRevTimeRatio();
}

void RevShape::SetLowRatio_param(short v) {
  m_lowRatio = clampS(v, 1, 14);
  m_current->SetLowRatio(m_lowRatio);
  applyLowShelf();
  SetRevTimeRatio();
}

void RevShape::SetLowFreq_param(short v) {
  m_lowFreq = clampS(v, 1, 59);
  m_lowFreqHz = ReverbUtils::freqAt(m_lowFreq);
  applyLowShelf();
  SetRevTimeRatio();
}

void RevShape::SetHPF_param(short v) {
  m_hpf = clampS(v, 0, 52);
  m_hpfHz = ReverbUtils::freqAt(m_hpf);
  m_highPass.setDcfHPF(m_hpfHz, m_fs);
}

void RevShape::SetLPF_param(short v) {
  m_lpf = clampS(v, 34, 60);
  m_lpfHz = ReverbUtils::freqAt(m_lpf);
  m_lowPass.setDcfLPF(m_lpfHz, m_fs);
}

void RevShape::SetDiffusion(short v) { m_diffusion = clampS(v, 0, 10); }

void RevShape::SetMix(short v) { m_mix = clampS(v, 1, 127); }

double RevShape::shelfPower(double f) const {
  return m_highShelf.power(f, m_fs) + m_lowShelf.power(f, m_fs);
}

void RevShape::SetRevTimeRatio() {
  for (int b = 0; b < 3; ++b) {
    const float s = float(shelfPower(kBandFrequency[b]));
    // The shelf level in decibels becomes a factor on the reverb time: -6.02 dB gives about 0.5.
    // Exactly -100 stands for silence and gives 0, which CalcRatio treats as a band without
    // release.
    m_current->SetBandGain(b, s == -100.0f ? 0.0f : float(std::pow(10.0, double(s) / 20.0)));
  }
}

double RevShape::curveFrequency(long i, long count) {
  // Logarithmic spacing: i = 0 gives 20 Hz and i = count / 2 about 632 Hz. 20 kHz belongs to i =
  // count, one past the last point drawn.
  return 20.0 * std::exp(kLn1000 / double(count) * double(i));
}

double RevShape::bandFloor(long band) const {
  const double f = kBandFrequency[band < 0 ? 0 : (band > 2 ? 2 : band)];
  return -96.0 + m_highPass.power(f, m_fs) + m_lowPass.power(f, m_fs);
}

void RevShape::GetEnvelopeLine(float* values, long band) const {
  if (!values) return;
  band = band < 0 ? 0 : (band > 2 ? 2 : band);
  const RevLine& l = *m_current;
  const double step = double(m_span) / double(m_points);
  const double d = l.initialDelay();
  const double knee = double(l.decayPoint()) + d;
  // The knee's remainder against the point grid, added to the time so that one point falls on the
  // knee and the peak is not missed between two points. With knee 25 and step 10 it is 5, and the
  // point at 20 reads the envelope at 25.
  const double phase = step > 0.0 ? knee - std::floor(knee / step) * step : 0.0;
  const float shift = float(bandFloor(band));
  for (long i = 0; i < m_points; ++i) {
    const double t = double(i) * step;
    float v = 0.0f;
    if (!(t < d)) {
      v = l.GetEnvelope(int(band), float(t - d + phase));
      // Levels below zero, and a NaN, are drawn at the band's floor.
      if (!(v >= 0.0f)) v = 0.0f;
    }
    values[i] = v + shift;
  }
}

void RevShape::GetReverbTimeCurve(float* values, long count) const {
  if (!values) return;
  const double RT = m_current->currentReverbTime();
  const double d = m_current->initialDelay();
  for (long i = 0; i < count; ++i) {
    const double s = float(shelfPower(curveFrequency(i, count)));
    // A silent shelf level leaves just the initial delay, as if the reverb time were 0.
    values[i] = float((s == -100.0 ? 0.0 : RT * std::pow(10.0, s / 20.0)) + d);
  }
}

void RevShape::GetFilterCurve(float* values, long count) const {
  if (!values) return;
  for (long i = 0; i < count; ++i) {
    const double f = curveFrequency(i, count);
    const double p = m_highPass.power(f, m_fs) + m_lowPass.power(f, m_fs);
    values[i] = float(p < -96.0 ? -96.0 : p);
  }
}

float RevShape::GetDecayEditNob() const {
  const double step = double(m_span) / double(m_points);
  if (!(step > 0.0)) return m_current->GetDecayEditNob();
  const double d = m_current->initialDelay();
  // Keeps the handle at least three steps right of the delay, and on the point grid. With delay
  // 20, step 10 and knee at 12, a is 5 and b is 3, so the handle stands at 50.
  const int a = truncToInt(d / step) + 3;
  const int b = truncToInt((double(m_current->decayPoint()) + d) / step);
  return float(double(a > b ? a : b) * step);
}
