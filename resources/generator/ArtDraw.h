#pragma once
// Drawing of the pictures, by families of roles. Each family draws every frame of a row into
// a transparent image of the row's size; the dispatcher picks the family by role.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QVector>
#include <functional>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/ArtPaint.h"

namespace artgen {

// The whole picture of a row (a GIF row gives its first frame). `texts`, when given, receives
// every text drawn on it, in the picture's coordinates (none for a GIF row).
QImage drawPicture(const ArtRow& row, const Art& art, QVector<DrawnText>* texts = nullptr);
// The frames of an animation row, each of the row's size.
QVector<QImage> drawAnimationFrames(const ArtRow& row, const Art& art);

// Runs f(painter, frame rectangle at (0, 0), frame index) for every frame of the row, the
// painter clipped to the frame and moved to its corner.
template <typename F>
void eachFrame(const ArtRow& row, QImage& img, F f) {
  for (int i = 0; i < row.frames; ++i) {
    const QRect fr = row.frameRect(i);
    QPainter p(&img);
    p.setClipRect(fr);
    p.translate(fr.topLeft());
    f(p, QRect(0, 0, fr.width(), fr.height()), i);
  }
}

// A framed field drawn on a picture that carries captions, grown (within limit) so that a
// caption its edge lines would run through or come near lies inside it, two clear pixels from
// them.
QRect fieldAroundCaptions(const QRect& field, const QString& picture, const Art& art,
                          const QRect& limit);

// A field drawn near captions it does not hold, cut back on the side that faces each so that
// two clear pixels stand between them.
QRect fieldClearOfCaptions(const QRect& field, const QString& picture, const Art& art);

// The ring of face two pixels wide round each caption of a picture (and the captions' boxes): the
// picture's lines and textures leave it plain, so that a caption stands clear of them.
QRegion captionHalos(const QString& picture, const Art& art);

// Small symbols drawn in a box: "play", "stop", "rtz", "fwd", "fbk", "loop", "path", "circle",
// "omni", "narrow", "wide", "speaker", "speaker-rear", "no-speaker", "left", "right", "plus",
// "minus", "scope", "hand", "target". Unknown names draw nothing.
void drawIcon(QPainter& p, const QRectF& box, const QString& icon, const QColor& colour);

// A mark of a channel fader's scale: its text and the cap's step (0 bottom .. 255 top) at the
// fader index where the console's fader law gives that level.
struct FaderMark {
  const char* text;
  int step;
};
// The marks of the scales of the faders to +10 dB (the +10 dB law, read out in table 5) or to
// 0 dB (the 0 dB law, table 15), the one place every fader scale takes its marks from.
const QVector<FaderMark>& faderMarks(bool toTen);
// The row of the cap's index line (the cap's middle row) at a step, for a fader whose top is at
// `top` in the picture, `length` long, with a cap capHeight high: the fader spreads its 1024
// linear positions over the length less the cap, top at the top.
int faderIndexRow(int top, int length, int capHeight, int step);
// A fader scale's figures and ticks, one rule for every scale. The marks come in the order the
// scale names them (the levels it must name first): each gets its figure in the micro capitals,
// right-aligned to end before column `end` (its advance ends there) and centred on
// its row, where the figure keeps kScaleFigureClearRows clear pixels from those drawn; a mark
// whose figure is left out has no tick either.
constexpr int kScaleFigureClearRows = 3;
struct ScaleMark {
  QString text;
  int y;
  QColor ink;
};
void drawScaleMarks(QPainter& p, const Art& art, const QVector<ScaleMark>& marks, int end,
                    const std::function<void(int y, const QColor& ink)>& tick);

void drawButtons(const ArtRow& row, QImage& img, const Art& art);  // button-* single states
// One key of a row of button-* single states, in its role's state, drawn into a larger picture
// at r (a window background's drawing of a key its page lacks).
void drawKeyAt(QPainter& p, const ArtRow& row, const QRect& r, const Art& art);
void drawSwitches(const ArtRow& row, QImage& img, const Art& art);  // strips of button states
void drawKnobs(const ArtRow& row, QImage& img, const Art& art);
// The Vuze276 RATIO knobs' position legends, the effect's ratio texts, printed on a panel
// picture round each knob its RATIO caption names.
void vuzeRatioLegends(QPainter& p, const QString& picture, const QColor& ink, const Art& art);
// The legends round the Zud100 mode knob, on the picture whose MODE caption names it.
void zudModeLegends(QPainter& p, const QString& picture, const QColor& ink, const Art& art);
void drawMeters(const ArtRow& row, QImage& img, const Art& art);
void drawFaders(const ArtRow& row, QImage& img, const Art& art);
void drawSurfaces(const ArtRow& row, QImage& img, const Art& art);  // panels, backgrounds, tabs
void drawGraphs(const ArtRow& row, QImage& img, const Art& art);
// The channel strip's EQ thumbnail field, boxed as the compressor thumbnail's.
void stripEqBox(QPainter& p, const QRect& r);
void drawMarks(const ArtRow& row, QImage& img, const Art& art);  // lamps, markers, handles
void drawTexts(const ArtRow& row, QImage& img, const Art& art);  // captions, value pictures
void drawTape(const ArtRow& row, QImage& img, const Art& art);   // tape deck and animations
// The lettering colour of a tape deck face (its captions too).
QColor tapeEngraving(const QString& name);
QVector<QImage> tapeAnimation(const ArtRow& row, const Art& art);

}  // namespace artgen
