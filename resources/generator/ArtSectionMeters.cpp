// Meter beds and scales drawn into the backgrounds the meters lie on: the Selected Channel's gate
// and compressor sections and the effect editor's level and gain-reduction panels. A meter
// draws only its lit part over its parent's picture, so the picture gives it a dark bed with
// every segment unlit in place (a meter at rest still shows) and a dB scale level with the
// segments. Also the header band of the Selected Channel's sections. Every place below is where
// the window's form puts the meter.
#include <QRegularExpression>

#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtWindows.h"

namespace artgen {

namespace {

QColor bedColour() { return QColor(0x07, 0x08, 0x0a); }

struct Meter {
  QRect rect;
  bool reduction;
};

// Top and height of segment s (0 at the bottom for a level meter, at the top for gain
// reduction), as the meter pictures cut them: the meter's length shared out in twelve, one
// dark row between segments, a dark column on either side of a meter 6 pixels wide or more.
QRect segmentRect(const Meter& m, int s) {
  const int len = m.rect.height();
  const int inset = m.rect.width() >= 6 ? 1 : 0;
  if (m.reduction) {
    // Where the meter's bar of s and of s + 1 segments ends (reductionBarEnd).
    const int a = reductionBarEnd(len, s) + 1, b = reductionBarEnd(len, s + 1);
    return QRect(m.rect.left() + inset, m.rect.top() + a, m.rect.width() - 2 * inset, b - a);
  }
  const int a = s * len / kMeterSegments;
  const int b = (s + 1) * len / kMeterSegments - 1;
  return QRect(m.rect.left() + inset, m.rect.bottom() - b + 1, m.rect.width() - 2 * inset, b - a);
}

void unlitSegments(QPainter& p, const Meter& m) {
  for (int s = 0; s < kMeterSegments; ++s) {
    const QColor c =
        m.reduction ? pal::orange() : pal::meterSegment(s, kLevelZeroSegment, kLevelMinus6Segment);
    p.fillRect(segmentRect(m, s), mix(c, bedColour(), 0.8));
  }
}

void meterBed(QPainter& p, const Meter& m) {
  p.fillRect(m.rect.adjusted(-1, -1, 1, 1), bedColour());
  unlitSegments(p, m);
}

// A column of marks level with the segments of m: right-aligned to end 3 pixels before x
// (leftSide), or starting 3 pixels after it.
void scale(QPainter& p, const Meter& m, int x, bool leftSide, const Theme& th, const Art& art) {
  const TextStyle st = art.text.microStyle();
  const auto draw = [&](const MeterMark& mark) {
    const QRect seg = segmentRect(m, mark.segment);
    const QString t = QString::fromLatin1(mark.text);
    // Every mark of a scale in one grey, its 0 too (as the meter window's scales): only the
    // over segment's mark takes the meters' red, in the narrow face every meter draws it in.
    const bool over = t == QLatin1String(kOverText);
    TextStyle face = st;
    face.narrow = over;
    const int w = art.text.width(t, face);
    const QColor ink = over ? pal::meterRed().darker(115) : th.inkDim;
    // Three clear columns from the meter's bed (a column wider than the meter on each side),
    // so that a mark reads as the scale's, not as a part of the bed.
    art.text.draw(p, leftSide ? x - 4 - w : x + 4,
                  seg.top() + (seg.height() - art.text.capHeight(st)) / 2, t, ink, face);
  };
  if (m.reduction)
    for (const MeterMark& mark : kReductionMarks) draw(mark);
  else
    for (const MeterMark& mark : kLevelMarks) draw(mark);
}

// The gate and the compressor: the gain-reduction meter at x 153 and the output meter at
// x 167, the reduction scale before the first, the level scale after the second, and their
// names under them.
void dynamicsMeters(QPainter& p, bool gate, const Theme& th, const Art& art) {
  const Meter gr{gate ? QRect(153, 45, 8, 85) : QRect(153, 47, 8, 85), true};
  const Meter out{gate ? QRect(167, 46, 8, 84) : QRect(167, 48, 8, 84), false};
  meterBed(p, gr);
  meterBed(p, out);
  scale(p, gr, gr.rect.left() - 1, true, th, art);
  scale(p, out, out.rect.right() + 1, false, th, art);
  const TextStyle micro = art.text.microStyle();
  const int y = out.rect.bottom() + 4;
  art.text.drawCentred(p, QRect(gr.rect.left() - 4, y, gr.rect.width() + 8, 5),
                       QStringLiteral("GR"), th.inkDim, micro);
  art.text.drawCentred(p, QRect(out.rect.left() - 4, y, out.rect.width() + 8, 5),
                       QStringLiteral("OUT"), th.inkDim, micro);
}

const int kChannelLabelLeft = 56;

QRect effectMeterRect(int i, bool reduction) {
  return reduction ? QRect(54 + 16 * i, 20, 8, 85) : QRect(54 + 16 * i, 19, 8, 84);
}

// A level panel's channel label (black, 10 rows at 56, 109, 40 or 140 wide) starts under the
// first meter and runs past the last: the panel's picture widens its black plate leftwards by
// as much, so that the plate stands centred under the meters.
QRect channelPlate(int count) {
  const QRect label(kChannelLabelLeft, 109, count == 2 ? 40 : 140, 10);
  const int twiceMid =
      effectMeterRect(0, false).left() + effectMeterRect(count - 1, false).right() + 1;
  const int left = twiceMid - (label.right() + 1);
  return QRect(left, label.top(), label.right() + 1 - left, label.height());
}

// The box of the two-meter panel ends as far past its plate as the plate starts into it; the
// gain-reduction panel without select keys, shown under it, takes the same box, so that the two
// stand flush.
int narrowBoxWidth() {
  const QRect plate = channelPlate(2);
  return plate.right() + 1 + plate.left();
}

// The effect editor's panels: level meters at x 54, 70, ... from y 19 (84 high), gain
// reduction meters from y 20 (85 high); the scale before the first meter. A narrow panel's
// box holds its scale, meters and plate with like margins; the rest of its picture stays
// clear.
void effectMeterPanel(QPainter& p, const QRect& r, int count, bool reduction, bool narrow,
                      const Theme& th, const Art& art) {
  QVector<Meter> meters;
  for (int i = 0; i < count; ++i) meters.append({effectMeterRect(i, reduction), reduction});
  QRect box = r;
  if (narrow) box.setWidth(narrowBoxWidth());
  panel(p, box, th);
  const QRect inner = box.adjusted(4, 4, -4, -4);
  p.fillRect(inner, mix(th.surface, th.base, 0.45));
  bevel(p, inner, mix(th.base, th.edgeLo, 0.6), mix(th.surface, th.edgeHi, 0.5));
  if (!reduction) {
    const QRect plate = channelPlate(count);
    p.fillRect(QRect(plate.left(), plate.top(), kChannelLabelLeft - plate.left(), plate.height()),
               Qt::black);
  }
  for (const Meter& m : meters) meterBed(p, m);
  scale(p, meters.first(), meters.first().rect.left() - 1, true, th, art);
  // The scale's unit over it, right-aligned with its marks; a gain-reduction scale is named
  // as one ("dB" alone read as a level scale over the reduction meters).
  const QString unit = reduction ? QStringLiteral("GR dB") : QStringLiteral("dB");
  const TextStyle st = art.text.mainStyle();
  art.text.draw(p, meters.first().rect.left() - 4 - art.text.width(unit, st), 9, unit, th.inkDim,
                st);
}

}  // namespace

bool drawEffectMeterPanel(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                          const Art& art) {
  if (stem == QLatin1String("15005_EE_02"))
    effectMeterPanel(p, r, 2, false, true, th, art);
  else if (stem == QLatin1String("15005_EE_08"))
    effectMeterPanel(p, r, 8, false, false, th, art);
  else if (stem == QLatin1String("15054_EE_104"))
    effectMeterPanel(p, r, 3, true, true, th, art);
  else if (stem == QLatin1String("15061_EE_110"))
    effectMeterPanel(p, r, 3, true, false, th, art);
  else
    return false;
  return true;
}

void drawChannelSectionMeters(QPainter& p, const QString& stem, const Theme& th, const Art& art) {
  if (stem == QLatin1String("SC_GateBG_2"))
    dynamicsMeters(p, true, th, art);
  else if (stem == QLatin1String("SC_CompBG"))
    dynamicsMeters(p, false, th, art);
}

void drawFaderMeterBeds(QPainter& p, const QString& stem) {
  // The strips' fader frames (the meter 3 x 168 at 32, 106 once the strip has moved its fader
  // group up 10 rows; a stereo input's pair of 2-pixel meters one column apart in its place)
  // and the Selected Channel's fader panel (4 x 216 at 55, 311). The remote and fader-group
  // strips show no meter.
  QVector<Meter> meters;
  static const QRegularExpression strip(QStringLiteral("^Fader(Input|Bus|AUX)_vireo_2$"));
  if (strip.match(stem).hasMatch())
    meters = {{QRect(32, 106, 3, 168), false}};
  else if (stem == QLatin1String("FaderStIn_vireo_2"))
    meters = {{QRect(31, 106, 2, 168), false}, {QRect(34, 106, 2, 168), false}};
  else if (stem == QLatin1String("SelCHHeronxRight"))
    meters = {{QRect(55, 311, 4, 216), false}};
  if (meters.isEmpty()) return;
  const QRect bed = meters.first().rect.united(meters.last().rect);
  p.fillRect(bed.adjusted(-1, -1, 1, 1), bedColour());
  for (const Meter& m : meters) unlitSegments(p, m);
}

void drawChannelSectionHeader(QPainter& p, const QRect& r, const QString& stem,
                              const QString& caption, const Theme& th, const Art& art) {
  // Sections that the window covers leave a 5-pixel margin uncovered: the band reaches into
  // it, its caption starts below and right of it, so a cover hides the caption whole. Every
  // band spans its section and every title stands 4 columns into it, except in the pair
  // sections: their pair indicator's cover (38 x 46 at 7, 8; 39 x 47 in the aux pair section)
  // reaches into the band, so their title stands 4 columns past it, over the group keys.
  const int titleAt = stem == QLatin1String("SC_PairsBG")      ? 49
                      : stem == QLatin1String("SC_PairsBGAux") ? 50
                                                               : 6;
  // The gate's and the compressor's bands hold their type caption's box (12 rows from row 8)
  // whole, with a clear row under it before the band's rule, and their title stands on the
  // line of the box's text (the box centres a 10-pixel line: capitals from row 10).
  const bool typeBox = stem == QLatin1String("SC_GateBG_2") || stem == QLatin1String("SC_CompBG");
  const QRect band(r.left() + 2, r.top() + 2, r.width() - 4, typeBox ? 19 : 12);
  fillVertical(p, band, th.raised.lighter(110), th.raised);
  p.fillRect(QRect(band.left(), band.bottom() + 1, band.width(), 1), th.edgeLo);
  art.text.draw(p, r.left() + titleAt, r.top() + (typeBox ? 10 : 5), caption, th.ink,
                art.text.mainStyle());
}

}  // namespace artgen
