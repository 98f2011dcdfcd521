#pragma once
// CVEQ: the six-band vintage EQ add-on effect in engineering units (Hz, dB,
// Q). Band 1 is a low cut or low shelf, bands 2 to 5 are peaking bands, band 6
// a high cut or high shelf. The graph feeds it console parameters through
// setParameter and draws filterPower; the stereo signal path (band filters,
// the non-linear class-A stage CNLClassA and the VU meters MyVuMater) is
// offered but the editor processes no audio.
#include "graphs/Filter.h"
#include "graphs/PeakFilter.h"

// The non-linear class-A stage: pre-emphasis, tape saturation, de-emphasis,
// transformer saturation and square mix.
class CNLClassA {
 public:
  CNLClassA() = default;
  double cal(double x);
  static double TrSat(double x);
  double Square(double x) const;
  void setLsvCoef(double freq, double gain, double fs);
  void setSqMix(double m) { m_sqMix = m; }
  void setTapeSw(short on) { m_tapeSw = on; }
  void setTrSw(short on) { m_trSw = on; }
  void setNLSampleRate(double fs) { m_fs = fs; }

  double sampleRate() const { return m_fs; }
  double squareMix() const { return m_sqMix; }
  double emphasisGain() const { return m_emphGain; }
  short tapeSw() const { return m_tapeSw; }
  short trSw() const { return m_trSw; }

 private:
  double m_fs = 44100.0;
  FILTER m_pre;
  FILTER m_de;
  double m_sqMix = 0.0;
  double m_emphGain = 0.0;
  short m_tapeSw = 0;  // 0: the stage is active
  short m_trSw = 0;
};

// VU ballistics: a smoothed RMS over blocks of frames and a ballistic peak.
class MyVuMater {
 public:
  MyVuMater();
  explicit MyVuMater(double fs);
  MyVuMater(double fc, double fs);
  void setSampleRate(double fs);
  void setSampleframes(long n);
  void setValue(double x);
  // The counted form: opens a block of `remaining` frames when none is open
  // and closes it when remaining reaches 0.
  void setValue(double x, long remaining);
  double peakDCF(double x);
  void clearVu();
  void setVuDelay();

  double vu() const { return m_vu; }
  double peak() const { return m_peakOut; }
  double ballisticPeak() const { return m_peak; }

 private:
  void accumulate(double x);
  void closeBlock();

  double m_fs = 44100.0;
  double m_vu = 0.0;
  double m_sum = 0.0;
  long m_frames = 0;  // frames of the open counted block
  long m_countDown = 0;
  long m_blockLength = 0;
  bool m_open = false;
  FILTER m_lpf1;
  FILTER m_lpf2;
  double m_peakOut = 0.0;
  double m_blockPeak = 0.0;
  double m_peak = 0.0;
  double m_attack = 1.0;
  double m_release = 0.08;
};

// One channel's six sections in band order.
struct CEqAll {
  FILTER* band1 = nullptr;
  FILTER2PEQ* peak[4] = {nullptr, nullptr, nullptr, nullptr};
  FILTER* band6 = nullptr;
};

class CVEQ {
 public:
  enum { kNumParameters = 36 };
  CVEQ();
  CVEQ(const CVEQ&) = delete;
  CVEQ& operator=(const CVEQ&) = delete;

  void setSampleRate(double fs);
  // One model parameter 0..35; other indices are ignored.
  void setParameter(long index, float value);
  void FirstEQSet(FILTER* f, double freq, double fs, double gain);
  void LastEQSet(FILTER* f, double freq, double fs, double gain);
  // Response in dB: type 0 the whole EQ, 1..6 one band, otherwise 0.
  double filterPower(short type, double freq) const;

  short GetEqSwValue(short band) const;
  double GetEqFreqValue(short band) const;
  double GetEqLevValue(short band) const;
  double GetEqQValue(short band) const;

  void suspend();
  void resume() {}
  void DoProcess(float** in, float** out, long frames);
  double filterMainClassA(double x, CEqAll* channel, CNLClassA* stage);
  double filterMainAnalog(double x, CEqAll* channel);
  static float _peak2db(double x);

  // (fs/pi)*atan(r*tan(pi*freq/fs)): where a shelf of ratio r is designed.
  static double warpFrequency(double freq, double fs, double r);

  double sampleRate() const { return m_fs; }
  short modelKind() const { return m_modelKind; }
  short band1Kind() const { return m_band1Kind; }
  short band6Kind() const { return m_band6Kind; }
  double inputGain() const { return m_inGain; }
  double outputGain() const { return m_outGain; }
  double driveGain() const { return m_drive; }
  double makeUpGain() const { return m_makeUp; }
  short routing() const { return m_routing; }
  const CNLClassA& stage(int channel) const { return m_stage[channel ? 1 : 0]; }
  const MyVuMater& meter(int channel) const { return m_meter[channel ? 1 : 0]; }
  CEqAll* channel(int c) { return &m_eq[c ? 1 : 0]; }
  const FILTER& band1Filter() const { return m_band1[0]; }
  const FILTER& band6Filter() const { return m_band6[0]; }
  const FILTER2PEQ& peakFilter(int band) const { return m_peak[band - 2][0]; }

 private:
  void restoreConstruction();
  void redesignBand(int band);
  void redesignAll();
  void setUpStages();
  double dither();
  double peakingBlock(double x, CEqAll* ch, double* boostSum);

  double m_fs = 44100.0;
  short m_modelKind = 0;
  // Levels (dB) of bands 1..6, Q of bands 2..5, frequencies (Hz) of bands 1..6.
  double m_level[7];
  double m_q[7];
  double m_freq[7];
  double m_inGain = 1.0;
  double m_outGain = 1.0;
  short m_band1Kind = 2;
  short m_band6Kind = 2;
  short m_switch[7];
  FILTER m_band1[2];
  FILTER2PEQ m_peak[4][2];
  FILTER m_band6[2];
  CEqAll m_eq[2];
  CNLClassA m_stage[2];
  short m_routing = 0;
  double m_emphFreq = 1000.0;
  double m_emphGain = 0.0;
  double m_sqMix = 0.0;
  double m_drive = 1.0;
  double m_makeUp = 1.0;
  short m_tapeSw = 0;
  short m_trSw = 0;
  MyVuMater m_meter[2];
  unsigned m_seed = 12345u;
};
