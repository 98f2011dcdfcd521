// The master section panel: its background (the fader's track and scale, the wells and
// captions of its keys and scene display) and the four meter frames of the sound modes, each
// with a well of unlit segments under every meter, its channel names and a level scale. The
// places are those of the panel's form.
#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtWindows.h"

namespace artgen {

namespace {

// The master fader: 20 x 186 at (29, 454) with a 39-pixel cap, so the cap's index line travels
// from y 473 (top, 0 dB) to y 620 (bottom, off). It is the stereo fader, read out in table 15.
constexpr int kFaderX = 29, kFaderY = 454, kFaderW = 20, kFaderH = 186, kCapH = 39;

void masterBackground(QPainter& p, const QRect& r, const Theme& th, const Art& art) {
  fillVertical(p, r, th.surface.lighter(106), th.base);
  bevel(p, r, th.edgeHi, th.edgeLo);
  const TextStyle micro = art.text.microStyle();
  // The captions LAYER and MODE of the layer keys and the sound mode keys come from the caption
  // table. The scene number's display (58 x 29 at (9, 371)) sits a row under the sound mode keys
  // (33 x 11 at y 359): its well starts two rows below the keys, so their frames never meet. No
  // caption fits above it, and one under it would stand as near the SELECT key below: the
  // display carries its name inside its well, under the number (the 20-pixel digits fill rows
  // 378-391), two clear rows from the digits and from the well's rim.
  const QString name = QStringLiteral("Vireo-master.png");
  const QRect sceneWell(8, 372, 60, 30);
  well(p, sceneWell, QColor(0x0c, 0x08, 0x06));
  const QString scene = QStringLiteral("SCENE");
  const int sceneY = sceneWell.bottom() - 2 - art.text.capHeight(micro);
  art.text.draw(p, sceneWell.center().x() + 1 - (art.text.width(scene, micro) + 1) / 2, sceneY,
                scene, QColor(0x9a, 0x52, 0x2a), micro);
  // SELECT and ON keys (27 x 9 at (24, 413) and (24, 433)).
  well(p, fieldClearOfCaptions(QRect(23, 412, 29, 11), name, art), th.base.darker(130));
  well(p, fieldClearOfCaptions(QRect(23, 432, 29, 11), name, art), th.base.darker(130));

  // The fader's slot along the cap's travel, with the scale on both sides.
  const int cx = kFaderX + kFaderW / 2;
  const int top = kFaderY + kCapH / 2, bottom = kFaderY + kFaderH - 1 - kCapH / 2;
  well(p, QRect(cx - 2, top - 3, 4, bottom - top + 7), QColor(0x03, 0x04, 0x05));
  // From the bottom, so off is marked and a crowding neighbour gives way.
  QVector<ScaleMark> scale;
  const QVector<FaderMark>& marks = faderMarks(false);
  for (auto m = marks.crbegin(); m != marks.crend(); ++m) {
    const QString t = QString::fromUtf8(m->text);
    scale.append({t, faderIndexRow(kFaderY, kFaderH, kCapH, m->step),
                  t == QLatin1String("0") ? th.ink : th.inkDim});
  }
  drawScaleMarks(p, art, scale, kFaderX - 8, [&](int y, const QColor& ink) {
    p.fillRect(QRect(kFaderX - 5, y, 4, 1), ink);
    p.fillRect(QRect(kFaderX + kFaderW + 1, y, 4, 1), ink);
  });
  // The level display under the fader, on the read-outs' ground as the strips' levels are.
  well(p, QRect(5, 637, 67, 12), pal::display());
}

// One meter frame (64 x 260): meters 224 high at y 7 of 32 segments of 7 pixels.
struct FrameMeter {
  int x, w;
  const char* name;
};

void meterFrame(QPainter& p, const QRect& r, QChar kind, const Theme& th, const Art& art) {
  panel(p, r, th);
  QVector<FrameMeter> meters;
  if (kind == 'a')
    meters = {{8, 8, "L"}, {48, 8, "R"}};
  else if (kind == 'b')
    meters = {{8, 4, "L"}, {17, 4, "C"}, {26, 4, "R"}, {35, 4, "S"}};
  else if (kind == 'c')
    meters = {{3, 4, "L"},   {11, 4, "C"},  {19, 4, "R"},
              {27, 4, "Ls"}, {35, 4, "Rs"}, {43, 4, "LFE"}};
  else
    meters = {{2, 4, "L"},   {9, 4, "C"},   {16, 4, "R"},  {23, 4, "Ls"},
              {30, 4, "Bs"}, {37, 4, "Rs"}, {44, 4, "LFE"}};
  const int y = 7, h = 224, seg = 7;
  // The well starts 6 rows above the meters and spans the frame's width, its rims on the
  // frame's edges: the 6.1 frame's scale needs every column after its LFE meter for "-12" two
  // clear columns from the meter and the rim.
  // It runs down to the frame's bottom edge and holds the meters' names, so no empty framed
  // band is left under the names of a frame with one row of them.
  const int wellTop = 1;
  well(p, QRect(0, wellTop, r.width(), r.height() - wellTop - 1), meterWellColour());
  for (const FrameMeter& m : meters) {
    for (int s = 0; s < 32; ++s) {
      const QColor c = pal::meterSegment(s, kLevel32ZeroSegment, kLevel32Minus6Segment);
      p.fillRect(QRect(m.x, y + h - (s + 1) * seg + 1, m.w, seg - 1),
                 mix(c, meterWellColour(), 0.82));
    }
  }
  // Names under the meters, each centred under its own, in the band between the meters' foot
  // (row 230) and the well's bottom rim (row 258). Names that would stand fewer than
  // kNameGap clear columns from their neighbour on a row (as near as a word space, they read
  // as one word: "Bs LFE") alternate between two rows, or three, with three clear rows between
  // rows, the rows centred in the band.
  constexpr int kNameGap = 6, kMaxRows = 3, kRowGap = 3;
  const TextStyle micro = art.text.microStyle();
  const int cap = art.text.capHeight(micro);
  // A name stands centred under its meter, or up to a column left of that where this keeps it
  // clear of the next name on its row ("Bs" before "LFE"), so that the 6.1 names, like the 5.1
  // ones, need two rows and not three.
  const auto gap = [](const QVector<QRect>& boxes, int a, int b) {
    return boxes[b].left() - boxes[a].right() - 1;
  };
  const auto placed = [&](int n) {
    QVector<QRect> boxes;
    for (const FrameMeter& m : meters) {
      const int w = art.text.width(QString::fromLatin1(m.name), micro);
      const int x = qBound(3, m.x + m.w / 2 - w / 2, r.width() - 4 - w);
      boxes.append(QRect(x, 0, w, cap));
    }
    for (int k = n; k < boxes.size(); ++k) {
      const FrameMeter& m = meters[k - n];
      const double offCentre =
          boxes[k - n].left() - 1 + (boxes[k - n].width() - 1) / 2.0 - (m.x + (m.w - 1) / 2.0);
      if (gap(boxes, k - n, k) >= kNameGap || offCentre < -1 || boxes[k - n].left() <= 3) continue;
      if (k - 2 * n >= 0 && gap(boxes, k - 2 * n, k - n) <= kNameGap) continue;
      boxes[k - n].translate(-1, 0);
    }
    return boxes;
  };
  const auto apart = [&](const QVector<QRect>& boxes, int n) {
    for (int k = n; k < boxes.size(); ++k)
      if (gap(boxes, k - n, k) < kNameGap) return false;
    return true;
  };
  int rows = 1;
  QVector<QRect> boxes = placed(rows);
  while (rows < kMaxRows && !apart(boxes, rows)) boxes = placed(++rows);
  const int bandTop = y + h, bandBottom = r.height() - 3;  // the clear rows between the two
  const int block = rows * cap + (rows - 1) * kRowGap;
  const int firstRow = bandTop + (bandBottom - bandTop + 1 - block) / 2;
  for (int k = 0; k < meters.size(); ++k)
    art.text.draw(p, boxes[k].left(), firstRow + (k % rows) * (cap + kRowGap),
                  QString::fromLatin1(meters[k].name), th.ink, micro);
  // The level scale beside the meters: 0 dB lights segment 30, over the top 31.
  const struct {
    int segment;
    const char* text;
  } marks[] = {{30, "0"},   {27, "-3"},  {24, "-6"}, {18, "-12"},
               {14, "-18"}, {10, "-30"}, {4, "-48"}, {0, "-72"}};
  const int right = meters.last().x + meters.last().w;
  const bool between = kind == 'a';
  const int left = between ? meters[0].x + meters[0].w : right;
  const int room = between ? meters[1].x - left : r.width() - 2 - right;
  for (const auto& m : marks) {
    const int cy = y + h - m.segment * seg - seg / 2 - 1;
    const QString t = QString::fromLatin1(m.text);
    const int w = art.text.width(t, micro);
    const int x = between ? left + (room - w) / 2 : left + 1 + (room - 1 - w) / 2;
    art.text.draw(p, x, cy - 2, t, m.segment == 30 ? th.ink : th.inkDim, micro);
  }
  // OVR names the top segment in every frame, level with it in the scale's column: the 5.1 and
  // 6.1 columns have room for eleven columns two clear of the last meter and of the well's rim,
  // three micro capitals of three columns, not four, so its V takes its three-column narrow
  // form; the frames of one panel name it alike.
  const QColor overInk = pal::meterRed().darker(110);
  const int overY = y + h - 31 * seg - seg / 2 - 1;
  const QString over = QString::fromLatin1(kOverText);
  TextStyle overStyle = micro;
  overStyle.narrow = true;
  const int ow = art.text.width(over, overStyle);
  art.text.draw(p, between ? left + (room - ow) / 2 : left + 1 + (room - 1 - ow) / 2, overY - 2,
                over, overInk, overStyle);
}

}  // namespace

bool drawMasterSection(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                       const Art& art) {
  if (stem == QLatin1String("Vireo-master")) {
    masterBackground(p, r, th, art);
    return true;
  }
  if (stem.startsWith(QLatin1String("Tmm_110-")) && stem.size() == 9) {
    meterFrame(p, r, stem.at(8), th, art);
    return true;
  }
  return false;
}

}  // namespace artgen
