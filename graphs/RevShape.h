#pragma once
// The reverb display model. RevLine models one reverb family (hall, room,
// plate): a measured energy envelope stored as an attack and release
// segments, stretched in time to the current reverb time, decay, room size
// and band gains. RevShape owns the three lines and four filters, keeps the
// current parameter values and produces the curves the reverb graph draws.
// Times in ms, levels in dB, frequencies in Hz; the model runs at 44100 Hz.
#include <vector>

#include "graphs/Filter.h"

struct AttackCurve {
  long length;   // samples
  double slope;  // linear amplitude gained per sample
};

struct ReleaseCurve {
  long start;   // amplitude at the segment's start
  double rate;  // natural logarithm of the amplitude ratio per sample
};

class RevLine {
 public:
  enum { kSegmentSamples = 4000 };
  // A level this far below any stored level: where a band with no gain
  // (an infinite stretch) puts its release, below the graph's floor.
  static constexpr float kSilentLevel = -1000.0f;

  RevLine();
  void SetEnvelope(const AttackCurve& attack, const ReleaseCurve* release, short segments);
  void SetAtkMaxAdress();
  void SetReleaseRate();
  void SetBaseRevTime(short type, short roomSize, short index);
  void SetBaseDecayInit(short decay);
  void SetReverbTime(short index);
  void SetDecayTime(short decay);
  void SetRoomSize(short size);
  void SetInitialDelay(float ms) { m_initialDelay = ms; }
  void SetHighRatio(short r) { m_highRatio = r; }
  void SetLowRatio(short r) { m_lowRatio = r; }
  void SetSampleRate(float fs) { m_fs = fs; }
  // Band 0 (100 Hz), 1 (1 kHz), 2 (10 kHz); recomputes the stretch.
  void SetBandGain(int band, float gain);
  void CalcRatio();

  // The stored curve's level in dB at ms, and the displayed level at t ms
  // after the initial delay for band 0..2.
  float CalcEnvelope(float ms) const;
  float GetEnvelope(int band, float t) const;

  // Knob times in ms from the start of the graph (initial delay included).
  float GetInitialDelayEditNob() const { return m_initialDelay; }
  float GetReverbTimeEditNob() const;
  float GetDecayEditNob() const { return m_dp + m_initialDelay; }
  float GetIRoomSizeEditNob() const;
  float GetHighRatioNob() const;
  float GetLowRatioNob() const;

  // Parameter values from knob times x in ms.
  int GetInitialDelayParam(float x) const;
  int GetReverbTimeParam(float x) const;
  int GetHighRatioParam(float x) const;
  int GetLowRatioParam(float x) const;
  int GetRoomSizeParam(float x) const;
  int GetDecayParam(float x) const;
  float GetHighRatioParam_Float(float x) const;
  float GetLowRatioParam_Float(float x) const;
  float GetRoomSizeParam_Float(float x) const;

  // RT(index, room) of this family in ms, rounded to whole milliseconds.
  float reverbTime(short index, short room) const;
  float currentReverbTime() const { return reverbTime(m_index, m_room); }
  double roomFactor() const;

  long envelopeLength() const { return long(m_table.size()); }
  float entry(long i) const { return m_table[size_t(i)]; }
  float attackMs() const { return m_attack; }
  float decayPoint() const { return m_dp; }
  float attackStretch() const { return m_attackStretch; }
  float bandStretch(int b) const { return m_bandStretch[b]; }
  float bandOffset(int b) const { return m_bandOffset[b]; }
  float bandGain(int b) const { return m_bandGain[b]; }
  float releaseSlope() const { return m_releaseSlope; }
  float initialDelay() const { return m_initialDelay; }
  float baseReverbTime() const { return m_baseRevTime; }
  float attackFraction() const { return m_attackFraction; }
  short family() const { return m_family; }
  short baseIndex() const { return m_baseIndex; }
  short baseRoom() const { return m_baseRoom; }
  short baseDecay() const { return m_baseDecay; }
  short index() const { return m_index; }
  short room() const { return m_room; }
  short decay() const { return m_decay; }
  short highRatio() const { return m_highRatio; }
  short lowRatio() const { return m_lowRatio; }

 private:
  double amplitude(long s) const;
  // (x - d) / RT(index, room), or nothing when the time does not lie past the delay.
  bool ratioPastDelay(float x, double& ratio) const;

  long m_n = 0;
  float m_attack = 0;
  float m_attackRef = 0;
  AttackCurve m_attackCurve{0, 0.0};
  std::vector<ReleaseCurve> m_release;
  short m_segments = 0;
  std::vector<float> m_table;
  float m_attackStretch = 1;
  float m_bandStretch[3] = {1, 1, 1};
  float m_bandOffset[3] = {0, 0, 0};
  float m_dp = 0;
  float m_releaseSlope = 0;
  float m_initialDelay = 0;
  short m_index = 0;
  short m_room = 0;
  short m_decay = 0;
  short m_highRatio = 10;
  short m_lowRatio = 10;
  float m_baseRevTime = 1;
  float m_attackFraction = 0;
  float m_fs = 44100;
  short m_family = 0;
  short m_baseIndex = 0;
  short m_baseRoom = 0;
  short m_baseDecay = 0;
  float m_bandGain[3] = {1, 1, 1};
  static constexpr float kDecayConstant = 0.04400934651494026f;
};

class RevShape {
 public:
  RevShape();
  RevShape(const RevShape&) = delete;
  RevShape& operator=(const RevShape&) = delete;

  void SetReverbType(short family);
  void SetReverbTime_param(short v);
  void SetInitialDelay_param(short v);
  void SetRoomSize(short v);
  void SetDecay(short v);
  void SetHighRatio_param(short v);
  void SetLowRatio_param(short v);
  void SetLowFreq_param(short v);
  void SetHPF_param(short v);
  void SetLPF_param(short v);
  void SetDiffusion(short v);
  void SetMix(short v);
  void SetRevTimeRatio();

  void SetSpan(float ms) { m_span = ms; }
  void SetPoints(long n) { m_points = n < 1 ? 1 : n; }
  float span() const { return m_span; }
  long points() const { return m_points; }

  // Fills points() floats with band 0..2's envelope over the span (dB).
  void GetEnvelopeLine(float* values, long band) const;
  void GetEnvelopeLine(long band, float* values) const { GetEnvelopeLine(values, band); }
  void GetReverbTimeCurve(float* values, long count) const;
  void GetFilterCurve(float* values, long count) const;
  float GetDecayEditNob() const;

  RevLine& line() { return *m_current; }
  const RevLine& line() const { return *m_current; }
  const RevLine& line(int family) const {
    return m_lines[family < 0 ? 0 : (family > 2 ? 2 : family)];
  }

  short family() const { return m_family; }
  short reverbTime() const { return m_time; }
  short initialDelay() const { return m_delay; }
  short roomSize() const { return m_room; }
  short decay() const { return m_decay; }
  short hpf() const { return m_hpf; }
  short lpf() const { return m_lpf; }
  short highRatio() const { return m_highRatio; }
  short lowRatio() const { return m_lowRatio; }
  short lowFreq() const { return m_lowFreq; }
  short diffusion() const { return m_diffusion; }
  short mix() const { return m_mix; }
  float initialDelayMs() const { return m_delayMs; }
  double sampleRate() const { return m_fs; }
  // The frequencies the curves use: 20 * exp(ln(1000) / count * i).
  static double curveFrequency(long i, long count);
  // -96 dB plus the high-pass and low-pass powers at a band's frequency.
  double bandFloor(long band) const;

 private:
  void applyHighShelf();
  void applyLowShelf();
  double shelfPower(double f) const;

  short m_family = 0;
  short m_time = 26;
  short m_delay = 0;
  short m_room = 30;
  short m_decay = 51;
  short m_hpf = 0;
  short m_lpf = 60;
  short m_highRatio = 10;
  short m_lowRatio = 10;
  short m_lowFreq = 1;
  short m_diffusion = 0;
  short m_mix = 1;
  float m_span = 800;
  long m_points = 1024;
  double m_fs = 44100;
  float m_delayMs = 0;
  float m_hpfHz = 20;
  float m_lpfHz = 20000;
  float m_lowFreqHz = 22;
  RevLine m_lines[3];
  RevLine* m_current;
  FILTER m_highPass;
  FILTER m_lowPass;
  FILTER m_highShelf;
  FILTER m_lowShelf;
};
