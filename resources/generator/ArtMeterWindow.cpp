// The meter window's pages and tab strip. The pages carry what the meters cannot draw
// themselves: a box per meter bank with its scale on both sides, a well of unlit segments under
// every meter (so a meter at rest still shows), the channel numbers, the captions over the mode
// keys and the position menu, and greyed keys for the modes a page does not offer. Every place
// below is where the window's form puts its meters and keys.
#include <QRegularExpression>
#include <iterator>

#include "resources/generator/ArtCaptions.h"
#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtWindows.h"

namespace artgen {

namespace {

constexpr int kMeterW = 7;
constexpr int kMeterH = 72;

struct Bank {
  QVector<int> xs;      // left edge of every meter
  int y;                // top of the meters
  QStringList numbers;  // one under each meter
};

// The dark bed of one meter with its twelve unlit segments.
void meterWell(QPainter& p, int x, int y, bool reduction) {
  p.fillRect(QRect(x - 1, y - 1, kMeterW + 2, kMeterH + 2), meterWellColour());
  for (int s = 0; s < kMeterSegments; ++s) {
    const int top = reduction ? y + s * 6 : y + kMeterH - (s + 1) * 6;
    const QColor c = reduction ? pal::meterGreen()
                               : pal::meterSegment(s, kLevelZeroSegment, kLevelMinus6Segment);
    p.fillRect(QRect(x + 1, top + 1, kMeterW - 2, 4), mix(c, meterWellColour(), 0.84));
  }
}

int markCentre(int y, const MeterMark& m, bool reduction) {
  return reduction ? y + m.segment * 6 + 3 : y + kMeterH - m.segment * 6 - 3;
}

// A column of scale marks, each level with its segment: right-aligned before x (leftSide) or
// left-aligned after it.
void scaleColumn(QPainter& p, int x, int y, bool reduction, bool leftSide, const Theme& th,
                 const Art& art) {
  const TextStyle st = art.text.microStyle();
  // From the bottom of the level scale (the top of reduction's): a mark that would crowd the
  // one drawn before it (OVR over 0) moves on away from it, a pixel at a time while it still
  // stands by its segment, until it stands two pixels clear.
  LabelRow labels(art.text);
  const auto draw = [&](const MeterMark& m) {
    const int cy = markCentre(y, m, reduction);
    const bool over = QLatin1String(m.text) == QLatin1String(kOverText);
    const QString t = over ? QString::fromLatin1(kOverText) : QString::fromLatin1(m.text);
    TextStyle face = st;
    face.narrow = over;
    const int w = art.text.width(t, face);
    const QColor ink = over ? pal::meterRed().darker(115) : th.inkDim;
    const int step = reduction ? 1 : -1;
    for (int shift = 0; shift <= 2; ++shift)
      if (labels.draw(p, leftSide ? x - 2 - w : x + 2,
                      cy - art.text.capHeight(st) / 2 + step * shift, t, ink, face))
        break;
  };
  if (reduction)
    for (const MeterMark& m : kReductionMarks) draw(m);
  else
    for (auto m = std::crbegin(kLevelMarks); m != std::crend(kLevelMarks); ++m) draw(*m);
}

// A recessed box around a bank: title at its top left, scales on both sides of the meters,
// a well under every meter and its number below it.
void bankBox(QPainter& p, const QRect& box, const QString& title, const Bank& bank, bool reduction,
             const Theme& th, const Art& art) {
  well(p, box, mix(th.base, meterWellColour(), 0.4));
  const TextStyle micro = art.text.microStyle();
  art.text.draw(p, box.left() + 5, box.top() + 4, title, th.ink, micro);
  const int first = bank.xs.first();
  const int last = bank.xs.last() + kMeterW;
  scaleColumn(p, first - 4, bank.y, reduction, true, th, art);
  scaleColumn(p, last + 3, bank.y, reduction, false, th, art);
  for (int i = 0; i < bank.xs.size(); ++i) {
    meterWell(p, bank.xs[i], bank.y, reduction);
    if (i < bank.numbers.size()) {
      const QString n = bank.numbers[i];
      const TextStyle st = art.text.fit(n, 12, 5);
      art.text.drawCentred(p, QRect(bank.xs[i] - 3, bank.y + kMeterH + 4, kMeterW + 6, 5), n,
                           th.ink, st);
    }
  }
}

// The rows of mode keys and the position menu along the top of a page.
constexpr int kKeyY = 27;
const int kModeKeyX[3] = {20, 73, 126};

// The pages with mode keys and a position menu carry METER MODE and POSITION from the caption
// table; a page without them draws both where the table puts them on the others, in the
// captions' light ink (the greyed keys and the greyed menu below show that the controls are
// absent).
void controlCaptions(QPainter& p, bool present, const Theme& th, const Art& art) {
  if (present) return;
  const struct {
    QRect control;
    const char* text;
  } captions[] = {{QRect(kModeKeyX[0], kKeyY, kModeKeyX[2] + 46 - kModeKeyX[0], 14), "METER MODE"},
                  {QRect(181, kKeyY, 56, 14), "POSITION"}};
  for (const auto& c : captions) {
    const PlacedCaption placed =
        placeCaption(art.text, QString::fromLatin1(c.text), c.control, CaptionSide::Above);
    art.text.draw(p, placed.box.left(), placed.box.top(), placed.text, th.ink, placed.style);
  }
  // The position menu, greyed like the keys, with a dash for the value a page without it has
  // none of.
  ArtRow menu;
  menu.name = QStringLiteral("MeterPositionNone.png");
  menu.width = 56;
  menu.height = 14;
  menu.role = QStringLiteral("button-disabled");
  const QRect place(181, kKeyY, 56, 14);
  drawKeyAt(p, menu, place, art);
  art.text.drawCentred(p, place, QStringLiteral("-"), keyInk(KeyState::Disabled, th, th.accent),
                       art.text.microStyle());
}

// A mode key the page lacks, drawn greyed where the window hides it: the key's shape and
// legend (those of the key's pictures on the pages that have it) on a flat, dimmed face with a
// dim legend, so it reads as a mode this page does not offer, never as a live or a blank key.
void greyedModeKey(QPainter& p, int which, const Art& art) {
  static const struct {
    const char* picture;
    const char* legend;
  } keys[3] = {{"MeterGateGROff.png", "GATE GR"},
               {"MeterCompGROff_2.png", "COMP GR"},
               {"MeterLevelOff.png", "LEVEL"}};
  ArtRow row;
  row.name = QString::fromLatin1(keys[which].picture);
  row.width = 46;
  row.height = 14;
  row.role = QStringLiteral("button-disabled");
  row.label = QString::fromLatin1(keys[which].legend);
  drawKeyAt(p, row, QRect(kModeKeyX[which], kKeyY, 46, 14), art);
}

QStringList numbered(int first, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QString::number(first + i);
  return out;
}

Bank inputBank(int y, int first) {
  Bank b;
  b.y = y;
  for (int i = 0; i < 16; ++i) b.xs << 62 + 13 * i + 6 * (i / 8);
  b.numbers = numbered(first, 16);
  return b;
}

Bank masterBank(int y) {
  Bank b;
  b.y = y;
  for (int i = 0; i < 8; ++i) b.xs << 62 + 16 * i + 6 * (i / 4);
  b.numbers = numbered(1, 8);
  return b;
}

// Boxes run from the left scale to the right one; the box's top leaves room for its title.
// The box of a bank: its title above the meters, the numbers under them, and `below` rows more
// for a further row of labels.
QRect boxAround(const Bank& b, int below = 0) {
  return QRect(b.xs.first() - 30, b.y - 14, b.xs.last() + kMeterW + 30 - (b.xs.first() - 30),
               kMeterH + 14 + 13 + below);
}

void inputPage(QPainter& p, bool reduction, const Theme& th, const Art& art) {
  controlCaptions(p, true, th, art);
  const Bank top = inputBank(57, 1), bottom = inputBank(181, 17);
  bankBox(p, boxAround(top), QStringLiteral("INPUT 1-16"), top, reduction, th, art);
  bankBox(p, boxAround(bottom), QStringLiteral("INPUT 17-32"), bottom, reduction, th, art);
}

void stInPage(QPainter& p, const Theme& th, const Art& art) {
  controlCaptions(p, true, th, art);
  greyedModeKey(p, 0, art);
  greyedModeKey(p, 1, art);
  Bank b;
  b.y = 57;
  for (int i = 0; i < 8; ++i) {
    b.xs << 62 + 13 * i;
    b.numbers << QStringLiteral("%1%2").arg(i / 2 + 1).arg(i % 2 ? 'R' : 'L');
  }
  bankBox(p, boxAround(b), QStringLiteral("ST IN 1-4"), b, false, th, art);
}

void masterPage(QPainter& p, bool reduction, const Theme& th, const Art& art) {
  controlCaptions(p, true, th, art);
  greyedModeKey(p, 0, art);
  const Bank bus = masterBank(58), aux = masterBank(181);
  bankBox(p, boxAround(bus), QStringLiteral("BUS 1-8"), bus, reduction, th, art);
  bankBox(p, boxAround(aux), QStringLiteral("AUX 1-8"), aux, reduction, th, art);
  Bank st;
  st.y = 181;
  st.xs = {364, 374};
  st.numbers = QStringList{QStringLiteral("L"), QStringLiteral("R")};
  bankBox(p, boxAround(st), QStringLiteral("STEREO"), st, reduction, th, art);
}

void effectPage(QPainter& p, const Theme& th, const Art& art) {
  controlCaptions(p, false, th, art);
  for (int k = 0; k < 3; ++k) greyedModeKey(p, k, art);
  for (int row = 0; row < 2; ++row) {
    Bank b;
    b.y = row == 0 ? 58 : 182;
    for (int unit = 0; unit < 4; ++unit) {
      b.xs << 62 + 28 * unit << 76 + 28 * unit;
      b.numbers << QStringLiteral("1") << QStringLiteral("2");
    }
    // The unit under each pair of meters, in a row of its own inside the box.
    const QRect box = boxAround(b, 7);
    bankBox(p, box, row == 0 ? QStringLiteral("EFFECT IN") : QStringLiteral("EFFECT OUT"), b, false,
            th, art);
    const TextStyle st = art.text.microStyle();
    for (int unit = 0; unit < 4; ++unit) {
      const QRect cell(62 + 28 * unit - 3, b.y + kMeterH + 11, 27, 5);
      art.text.drawCentred(p, cell, QStringLiteral("FX%1").arg(unit + 1), th.inkDim, st);
    }
  }
}

// The two long stereo bars: 32 segments of 10 pixels from -72 dB to over.
void stereoPage(QPainter& p, const Theme& th, const Art& art) {
  controlCaptions(p, false, th, art);
  for (int k = 0; k < 3; ++k) greyedModeKey(p, k, art);
  const int x = 41, w = 320;
  const int yl = 101, yr = 114, h = 7;
  const QRect box(x - 27, yl - 30, w + 27 + 36, yr + h + 26 - (yl - 30));
  well(p, box, mix(th.base, meterWellColour(), 0.4));
  const TextStyle micro = art.text.microStyle();
  art.text.draw(p, box.left() + 5, box.top() + 4, QStringLiteral("STEREO"), th.ink, micro);
  for (int bar = 0; bar < 2; ++bar) {
    const int y = bar == 0 ? yl : yr;
    p.fillRect(QRect(x - 1, y - 1, w + 2, h + 2), meterWellColour());
    for (int s = 0; s < 32; ++s) {
      const QColor c = pal::meterSegment(s, kLevel32ZeroSegment, kLevel32Minus6Segment);
      p.fillRect(QRect(x + s * 10 + 1, y + 1, 8, h - 2), mix(c, meterWellColour(), 0.84));
    }
    art.text.drawCentred(p, QRect(x - 14, y + 1, 9, 5),
                         bar == 0 ? QStringLiteral("L") : QStringLiteral("R"), th.ink, micro);
  }
  // Segment s lights at: 0 -72 dB, 4 -48, 8 -36, 10 -30, 12 -24, 14 -18, 18 -12, 21 -9,
  // 24 -6, 27 -3, 30 0 and 31 over.
  const MeterMark marks[] = {{0, "-72"},  {4, "-48"},  {8, "-36"},  {10, "-30"},
                             {12, "-24"}, {14, "-18"}, {18, "-12"}, {21, "-9"},
                             {24, "-6"},  {27, "-3"},  {30, "0"}};
  for (int side = 0; side < 2; ++side) {
    // Ticks 3 rows long, the labels two clear rows beyond them.
    const int tickY = side == 0 ? yl - 4 : yr + h + 1;
    const int textY = side == 0 ? tickY - 2 - 5 : tickY + 3 + 2;
    // Labels side by side stand more than a word space (four columns) apart, so that two read
    // as two: from 0 down, a label that cannot is left out, its tick kept.
    LabelRow labels(art.text, 5);
    for (auto m = std::crbegin(marks); m != std::crend(marks); ++m) {
      const int cx = x + m->segment * 10 + 5;
      p.fillRect(QRect(cx, tickY, 1, 3), th.inkDim);
      const QString t = QString::fromLatin1(m->text);
      const int tw = art.text.width(t, micro);
      labels.draw(p, cx - tw / 2, textY, t, th.inkDim, micro);
    }
    // OVR moves right, away from 0, a pixel at a time while its tick still stands under it.
    const int ox = x + 31 * 10;
    p.fillRect(QRect(ox + 5, tickY, 1, 3), pal::meterRed().darker(115));
    TextStyle overFace = micro;
    overFace.narrow = true;
    const QString over = QString::fromLatin1(kOverText);
    const int overW = art.text.width(over, overFace);
    for (int shift = 0; shift <= overW / 2; ++shift)
      if (labels.draw(p, ox + 5 - overW / 2 + shift, textY, over, pal::meterRed().darker(115),
                      overFace))
        break;
  }
}

}  // namespace

bool drawMeterWindowPage(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art) {
  static const QRegularExpression pages(
      QStringLiteral("^(MeterVireoInputCH|MeterVireoInputCHGR|MeterVireoST_IN|MeterShrikeMaster_2|"
                     "MeterShrikeMasterGR_2|MeterVireoEffect1-4|Meter_Stereo)$"));
  if (!pages.match(stem).hasMatch()) return false;
  // A plain face with a quiet edge: the window's tab strip sits above the page.
  fillVertical(p, r, th.surface.lighter(106), th.base);
  const bool reduction = stem.contains(QLatin1String("GR"));
  if (stem.startsWith(QLatin1String("MeterVireoInputCH")))
    inputPage(p, reduction, th, art);
  else if (stem == QLatin1String("MeterVireoST_IN"))
    stInPage(p, th, art);
  else if (stem.startsWith(QLatin1String("MeterShrikeMaster")))
    masterPage(p, reduction, th, art);
  else if (stem == QLatin1String("MeterVireoEffect1-4"))
    effectPage(p, th, art);
  else
    stereoPage(p, th, art);
  return true;
}

QRect meterWindowTabRect(int i) {
  // Five equal tabs across the strip's tab area (18, 27, 384, 13).
  const int x0 = 18 + i * 384 / 5;
  const int x1 = 18 + (i + 1) * 384 / 5;
  return QRect(x0, 27, x1 - x0, 13);
}

void drawMeterWindowTabs(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                         const Art& art) {
  const QStringList names = {QStringLiteral("CH1-32"), QStringLiteral("ST IN"),
                             QStringLiteral("MASTER"), QStringLiteral("EFFECT1-4"),
                             QStringLiteral("STEREO")};
  const QStringList keys = {QStringLiteral("InputCH"), QStringLiteral("ST_IN"),
                            QStringLiteral("Master"), QStringLiteral("Effect1-4"),
                            QStringLiteral("Stereo")};
  int active = 0;
  for (int i = 0; i < keys.size(); ++i)
    if (stem.contains(keys[i])) active = i;
  fillVertical(p, r, th.surface, th.base);
  art.text.draw(p, 20, 11, QStringLiteral("METER"), th.inkDim, art.text.mainStyle());
  // The line the tabs stand on, on the last row the page leaves visible; the shown tab opens
  // into the page below.
  const int baseY = 39;
  p.fillRect(QRect(r.left(), baseY, r.width(), 1), th.edgeHi);
  for (int i = 0; i < names.size(); ++i) {
    const bool on = i == active;
    QRect tab = meterWindowTabRect(i).adjusted(1, 0, -1, 0);
    if (!on) tab.setBottom(baseY - 1);
    // The editor's other tabs' shape: an outline with its top corners cut; the caption keeps
    // two clear rows from the outline above and the line below. The shown tab reads as shown at
    // a glance: a clearly lighter ground, its top in the accent, open into the page; the others
    // sink back.
    fillVertical(p, QRect(tab.left() + 1, tab.top() + 1, tab.width() - 2, tab.height() - 1),
                 on ? th.raised.lighter(175) : th.raised.darker(108),
                 on ? th.surface.lighter(135) : th.surface.darker(125));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(th.edgeHi);
    const QPoint outline[] = {{tab.left(), tab.bottom()},   {tab.left(), tab.top() + 2},
                              {tab.left() + 2, tab.top()},  {tab.right() - 2, tab.top()},
                              {tab.right(), tab.top() + 2}, {tab.right(), tab.bottom()}};
    p.drawPolyline(outline, 6);
    if (on) {
      p.setPen(th.accent);
      p.drawLine(tab.left() + 2, tab.top(), tab.right() - 2, tab.top());
    }
    p.restore();
    // A lower tab's caption in the captions' ink (dim ink reads as a disabled tab); the shown
    // tab's in white.
    art.text.label(p, QRect(tab.left() + 2, 29, tab.width() - 4, 9), names[i],
                   on ? pal::white() : th.ink);
  }
}

}  // namespace artgen
