#include "resources/generator/KnobRings.h"

#include <QHash>

namespace artgen {

KnobRing knobStripRing(const QString& stem) {
  static const QHash<QString, KnobRing> rings = {
      // The bus-to-stereo level, the surround divergence and the generic effect editor's
      // parameters; the signed dials that name it (pan, balance) show CH_19PAN_strip instead.
      {"CH_19_strip", KnobRing::FromMinimum},
      {"CH_19PAN_strip", KnobRing::FromCentre},    // bus-to-stereo pan, L63..R63
      {"layer_pan_dial", KnobRing::FromCentre},    // channel pan, L63..R63
      {"SC_gaindial", KnobRing::FromCentre},       // EQ gain, -18.0..+18.0 dB
      {"SC_matrixPanDial", KnobRing::FromCentre},  // matrix and AUX pans, delay feedback and mix
      {"CHeq_11_strip", KnobRing::FromMinimum},    // EQ Q and frequency
      // Gate and compressor settings, delay time, AUX and matrix send levels.
      {"CHgt_8_strip", KnobRing::FromMinimum},
      {"SE_LFE_strip", KnobRing::FromMinimum},   // LFE level
      {"ambio_knb_dif", KnobRing::FromMinimum},  // divergence 0-100 %
      {"ambio_knb_dvr", KnobRing::FromMinimum},
      {"frot_knb_dis", KnobRing::FromMinimum},  // distance
      {"frot_knb_stp", KnobRing::FromMinimum},  // degree step
  };
  return rings.value(stem, KnobRing::Undecided);
}

}  // namespace artgen
