#pragma once
// Window backgrounds drawn from the places of the controls their windows lay over them.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

#include "resources/generator/ArtPaint.h"

namespace artgen {

// The meter window's pages (by picture stem); false for any other stem.
bool drawMeterWindowPage(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art);
// The master section's background and its four meter frames (by picture stem); false for any
// other stem.
bool drawMasterSection(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                       const Art& art);
// The effect editor's level and gain-reduction panels (by picture stem); false for any other
// stem.
bool drawEffectMeterPanel(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                          const Art& art);
// The meter beds and scales of the Selected Channel's gate and compressor backgrounds (by
// picture stem); nothing for any other stem.
void drawChannelSectionMeters(QPainter& p, const QString& stem, const Theme& th, const Art& art);
// The beds of unlit segments under the meters of the strips' fader frames and the Selected
// Channel's fader panel (by picture stem); nothing for any other stem.
void drawFaderMeterBeds(QPainter& p, const QString& stem);
// The header band of a Selected Channel section with its caption.
void drawChannelSectionHeader(QPainter& p, const QRect& r, const QString& stem,
                              const QString& caption, const Theme& th, const Art& art);
// The meter window's tab strip with tab i (0..4) shown.
void drawMeterWindowTabs(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art);
// Tab i of the meter window's strip: five equal tabs across the tab area.
QRect meterWindowTabRect(int i);

// The segments of the meters drawn in the windows' backgrounds.
constexpr int kMeterSegments = 12;
// The row, from the top of a gain-reduction meter len rows long, on which its bar of k
// segments ends: the meter places k of twelve as Qt's slider does, to the nearest row. Segment
// s of such a meter (s from the top) takes the rows after the end of s and up to that of s + 1,
// the last of them dark, so a bar lights whole segments.
constexpr int reductionBarEnd(int len, int k) {
  return (2 * k * len + kMeterSegments) / (2 * kMeterSegments);
}
// The near-black of the well a meter sits in.
inline QColor meterWellColour() { return QColor(0x07, 0x08, 0x0a); }

// A mark of a twelve-segment meter's scale: the segment it labels (from the bottom, or from
// the top for gain reduction) and its text.
struct MeterMark {
  int segment;
  const char* text;
};
// The over segment's caption on every meter picture and page, one spelling for all: the
// master frames' scale column has room for three micro capitals of three columns (the V in
// its narrow form, as every meter draws it), not for four.
inline constexpr char kOverText[] = "OVR";
// The level table lights segment 0 at -48 dB, 2 at -30, 4 at -18, 6 at -12, 8 at -6, 10 at 0
// and 11 over the top.
inline constexpr MeterMark kLevelMarks[] = {{11, kOverText}, {10, "0"},  {8, "-6"}, {6, "-12"},
                                            {4, "-18"},      {2, "-30"}, {0, "-48"}};
// The segments the level table lights at 0 and -6 dB, for the meters' colour law.
constexpr int kLevelZeroSegment = 10, kLevelMinus6Segment = 8;
// The 32-segment table lights segment 30 at 0 dB, 24 at -6 and 31 over the top.
constexpr int kLevel32ZeroSegment = 30, kLevel32Minus6Segment = 24;
// Gain reduction grows down from the top: the bar reaches segment k at about k dB, then -12
// and -18 dB in the last steps.
inline constexpr MeterMark kReductionMarks[] = {{0, "0"},  {2, "-2"}, {4, "-4"},
                                                {6, "-6"}, {8, "-8"}, {10, "-18"}};

}  // namespace artgen
