/*
 * Draws curves and meters in chosen states and writes them as four captioned PNG sheets, so that
 * their look can be checked by eye. Each page sets up its widgets, feeds them values and passes
 * them to a sheet, which grabs the picture at once and lays out the cells when it is saved. The
 * dynamics and EQ pages go through a real server and give every curve its own channel, while the
 * graphic EQ reads from a plain array and the meters receive raw data bytes. Artwork missing from
 * the resources is replaced by drawings made here.
 */
#include "tests/gallery/CurvesGallery.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/Meter.h"
#include "controls/PixmapMeter.h"
#include "controls/ThresholdMeter.h"
#include "graphs/CompCurve.h"
#include "graphs/EqCurve.h"
#include "graphs/GEQCurve.h"
#include "graphs/GateCurve.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"

namespace {

// The screen colour is more than decoration: unlit() mixes meter pictures towards it, and the
// drawn bars and lamps use it as their background.
const QColor kPanel(0x2a, 0x2d, 0x31);
const QColor kCaption(0xb8, 0xbe, 0xc6);
const QColor kScreen(0x0b, 0x0d, 0x0f);
const QColor kGrid(0x24, 0x2c, 0x36);
const QColor kAxis(0x3a, 0x48, 0x58);
const QColor kGreen(0x3c, 0xd2, 0x5a), kYellow(0xf0, 0xc8, 0x2c), kRed(0xf0, 0x3c, 0x2c);
const QColor kOrange(0xf0, 0x8c, 0x20);

// ------------------------------------------------------------ stand-ins
// The picture of that name from the resource tree, or, until the generated
// artwork is built in, one drawn here in the same plain look.

QPixmap picture(const QString& name, const std::function<QImage()>& draw) {
  // The drawing function is called only when the resource is missing, so a picture that is built
  // in costs no drawing.
  const QPixmap p = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + name);
  return p.isNull() ? QPixmap::fromImage(draw()) : p;
}

// A dark screen with a grid every step pixels and brighter axes.
QImage screen(int w, int h, int stepX, int stepY, int axisX, int axisY) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kScreen);
  QPainter p(&image);
  p.setPen(kGrid);
  // A step of 0 means no grid. The loop then starts at w and never runs; starting at 0 with a step
  // of 0 it would not end. A negative axis is left out in the same way.
  for (int x = stepX > 0 ? stepX : w; x < w; x += stepX) p.drawLine(x, 0, x, h - 1);
  for (int y = stepY > 0 ? stepY : h; y < h; y += stepY) p.drawLine(0, y, w - 1, y);
  p.setPen(kAxis);
  if (axisX >= 0) p.drawLine(axisX, 0, axisX, h - 1);
  if (axisY >= 0) p.drawLine(0, axisY, w - 1, axisY);
  // An outline drawn by QPainter is one pixel larger than the size given, so w - 1 and h - 1 put
  // it on the outermost pixels.
  p.drawRect(0, 0, w - 1, h - 1);
  return image;
}

// Dynamics screens: one pixel per dB, 0 dB input and output marked.
QImage dynamicsScreen(int size) {
  // The scale covers 90 dB, 72 of them below zero. At 91 pixels zero falls on column 72 and, as
  // rows count downwards, on row 90 - 72 = 18. At 27 pixels the division rounds down: 26 * 72 / 90
  // gives column 20 and row 6, and the grid is left out as too dense.
  const int zero = (size - 1) * 72 / 90;
  return screen(size, size, size > 40 ? 18 : 0, size > 40 ? 18 : 0, zero, size - 1 - zero);
}

// The fraction is the middle of a segment. In a bar of 12, segments 0 to 7 are green, 8 to 10
// yellow (8.5 / 12 = 0.71) and 11 is red (0.96).
QColor segmentColour(double f) { return f >= 0.88 ? kRed : f >= 0.70 ? kYellow : kGreen; }

// A fully lit segment bar along the long side; reduction bars in one colour.
QImage segmentBar(int w, int h, int segments, bool reduction) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kScreen);
  QPainter p(&image);
  // The longer side sets the direction; a square counts as vertical.
  const bool vertical = h >= w;
  const int len = vertical ? h : w, thick = vertical ? w : h;
  // Segments are separated by a dark pixel only when they are at least 4 pixels long; on shorter
  // ones the gap would swallow too much. 72 pixels in 12 segments give 6, so there is a gap.
  const int gap = len / segments >= 4 ? 1 : 0;
  for (int s = 0; s < segments; ++s) {
    // Both ends are computed from the segment number instead of adding up a rounded length, so the
    // bar fills its side exactly even when the length does not divide evenly.
    const int a = s * len / segments, b = (s + 1) * len / segments - gap;
    const QColor c = reduction ? kOrange : segmentColour((s + 0.5) / segments);
    // Level bars grow from the bottom, so their position is counted back from h; reduction bars
    // hang from the top. For 72 pixels and 12 segments, the first level segment covers rows 67 to
    // 71 and the first reduction segment rows 0 to 4.
    if (vertical)
      p.fillRect(reduction ? QRect(1, a, thick - 2, b - a) : QRect(1, h - b, thick - 2, b - a), c);
    else
      p.fillRect(QRect(a, 1, b - a, thick - 2), c);
  }
  return image;
}

// An indicator lamp of 21 x 5.
QImage lamp(QColor colour) {
  QImage image(21, 5, QImage::Format_RGB32);
  image.fill(kScreen);
  QPainter p(&image);
  p.fillRect(1, 1, 19, 3, colour);
  return image;
}

// A bar strip of frames stacked in a column, frame k lighting k segments.
QImage barStrip(int w, int h, int frames) {
  QImage image(w, h * frames, QImage::Format_RGB32);
  image.fill(kScreen);
  QPainter p(&image);
  // One less than the number of frames, because frame 0 shows nothing lit. A strip of 12 frames
  // has 11 segments, and frame 11 lights them all.
  const int segments = frames - 1;
  for (int k = 0; k < frames; ++k)
    for (int s = 0; s < k; ++s) {
      const int a = s * h / segments, b = (s + 1) * h / segments - 1;
      // k * h moves to the top of frame k, and h - b counts up from that frame's bottom edge.
      p.fillRect(QRect(1, k * h + h - b, w - 2, b - a), segmentColour((s + 0.5) / segments));
    }
  return image;
}

// --------------------------------------------------------------- sheets

// Rows of captioned cells, written as one PNG.
class Sheet {
 public:
  void add(QWidget* widget, const QString& caption) {
    // Pending events are delivered before the grab, so that updates posted by earlier writes are
    // in the picture. The grab is a copy, so the widget may be destroyed as soon as add() returns.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    if (m_rows.empty()) newRow();
    m_rows.back().emplace_back(widget->grab(), caption);
  }
  void addPicture(const QPixmap& picture, const QString& caption) {
    if (m_rows.empty()) newRow();
    m_rows.back().emplace_back(picture, caption);
  }
  // A row that stays empty still takes up its caption height and spacing in the saved picture.
  void newRow() { m_rows.emplace_back(); }

  QString save(const QString& folder, const QString& name, const QString& title) const {
    QFont f = QApplication::font();
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    QFont tf = f;
    tf.setPixelSize(12);
    tf.setBold(true);
    const int titleH = QFontMetrics(tf).height() + 12;
    int width = 0, height = titleH;
    QVector<int> rowHeights;
    // First pass, measuring: a cell is as wide as the wider of picture and caption, and a row as
    // high as its tallest picture. The spacings of 14 and 22 pixels must match those in the
    // drawing pass below, or cells would run out of the image.
    for (const auto& row : m_rows) {
      int w = 12, h = 0;
      for (const auto& c : row) {
        w += qMax(c.first.width(), fm.horizontalAdvance(c.second)) + 14;
        h = qMax(h, c.first.height());
      }
      rowHeights << h;
      width = qMax(width, w);
      height += h + fm.height() + 22;
    }
    QImage image(width, height + 6, QImage::Format_ARGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setFont(tf);
    p.setPen(kCaption);
    p.drawText(QRect(12, 6, width - 24, titleH - 6), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(f);
    int y = titleH;
    for (size_t r = 0; r < m_rows.size(); ++r) {
      int x = 12;
      const int h = rowHeights[int(r)];
      for (const auto& c : m_rows[r]) {
        const int w = qMax(c.first.width(), fm.horizontalAdvance(c.second));
        // Pictures are centred over their captions and stand on a common bottom line, so a small
        // one in a row of tall ones sits low, next to its text.
        p.drawPixmap(x + (w - c.first.width()) / 2, y + 6 + h - c.first.height(), c.first);
        p.drawText(QRect(x, y + 6 + h + 4, w, fm.height()), Qt::AlignHCenter, c.second);
        x += w + 14;
      }
      y += h + fm.height() + 22;
    }
    // An empty string reports that the file could not be written; renderCurvesGallery() removes
    // such entries from its result.
    const QString path = QDir(folder).filePath(name);
    return image.save(path) ? path : QString();
  }

 private:
  // Rows of cells, each a copied picture with its caption.
  std::vector<std::vector<std::pair<QPixmap, QString>>> m_rows;
};

void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParam(element, param, channel, value, server.dirtyAllFlags(), ePostNone);
}

// ------------------------------------------------------------- dynamics

const QString kCompAddress = QStringLiteral(
    "FEkInputComp/kCompThreshold;08FEkBusComp/kCompThreshold;0CFEkAUXComp/kCompThreshold;"
    "08FEkMatrixComp/kCompThreshold;02FEkStereoComp/kCompThreshold");

QString dynamicsPage(TMemAPI& server, const QString& folder) {
  Sheet sheet;
  // The curves have no parent, so this vector frees them when the page is done, by then long since
  // copied into the sheet.
  std::vector<std::unique_ptr<QWidget>> keep;
  // Thresholds and gains are in tenths of a dB, as the captions show: -200 is -20 dB and 60 is +6
  // dB. Ratios are table positions, where 0 stands for 1:1, 5 for 2:1 and 15 for inf:1.
  const struct {
    int type, threshold, ratio, knee, gain;
    const char* caption;
  } comps[] = {{0, -200, 5, 0, 0, "COMP -20 dB 2:1"},     {0, -200, 5, 5, 0, "knee 5"},
               {0, -300, 15, 0, 60, "inf:1, +6 dB"},      {0, -200, 0, 0, 60, "1:1, +6 dB"},
               {1, -300, 10, 2, 0, "EXPANDER 5:1"},       {2, -200, 5, 0, 0, "COMPANDER(H)"},
               {3, -200, 5, 3, 0, "COMPANDER(S) width 3"}};
  // Runs on across both sizes, so the 14 curves take channels 0 to 13. With a shared channel, a
  // later curve's values would overwrite those of an earlier one that is still bound.
  int channel = 0;
  for (int size : {91, 27}) {
    for (const auto& c : comps) {
      auto* curve = new CCompCurve(nullptr, "comp");
      keep.emplace_back(curve);
      curve->resize(size, size);
      curve->setBackgroundPicture(picture(
          size > 40 ? QStringLiteral("14040_CHgt_1.png") : QStringLiteral("12020_Tmc_20.png"),
          [size] { return dynamicsScreen(size); }));
      curve->setNamedAddress(kCompAddress);
      // Pairs of parameter number and value. They are written before the curve is assigned to the
      // channel, so it finds its settings complete when it is bound.
      const int values[][2] = {
          {3, c.type}, {9, c.threshold}, {6, c.ratio}, {8, c.knee}, {7, c.gain}};
      for (const auto& v : values) write(server, elem::kInputComp, v[0], channel, v[1]);
      server.assignServerChannel(curve, channel++);
      sheet.add(curve, QString::fromLatin1(c.caption));
    }
    sheet.newRow();
  }
  const struct {
    int threshold, range, type;
    const char* caption;
  } gates[] = {{-400, -30, 0, "GATE -40 dB, range -30"},
               {-400, -30, 1, "DUCKING"},
               {-200, 0, 0, "range 0"},
               {-600, -70, 0, "range -70"}};
  // Starting again at 0 does not disturb the compressors, because the gates use a different
  // element.
  channel = 0;
  for (const auto& g : gates) {
    auto* curve = new CGateCurve(nullptr, "gate");
    keep.emplace_back(curve);
    curve->resize(91, 91);
    // The gate curve gets its screen as the window brush of its palette, where the compressor
    // curve has a call of its own for the background.
    QPalette pal = curve->palette();
    pal.setBrush(QPalette::Window, QBrush(picture(QStringLiteral("14040_CHgt_1.png"),
                                                  [] { return dynamicsScreen(91); })));
    curve->setPalette(pal);
    curve->setNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
    // The threshold is in tenths of a dB, but the range is in whole ones: -400 is -40 dB, while
    // -30 is -30 dB.
    write(server, elem::kInputGate, 10, channel, g.threshold);
    write(server, elem::kInputGate, 7, channel, g.range);
    write(server, elem::kInputGate, 5, channel, g.type);
    server.assignServerChannel(curve, channel++);
    sheet.add(curve, QString::fromLatin1(g.caption));
  }
  return sheet.save(folder, QStringLiteral("curves_dynamics.png"),
                    QStringLiteral("Compressor curves (91 and 27 px) and gate curves"));
}

// -------------------------------------------------------------------- EQ

QString eqPage(TMemAPI& server, const QString& folder) {
  Sheet sheet;
  std::vector<std::unique_ptr<QWidget>> keep;
  // Per state: mode, then Q, F, G of the four bands, high-pass and low-pass flags.
  const struct {
    int mode;
    int q[4], f[4], g[4];
    int hpf, lpf;
    const char* caption;
  } states[] = {
      {0, {20, 20, 20, 20}, {30, 60, 90, 110}, {0, 0, 0, 0}, 0, 0, "flat"},
      {0, {20, 20, 20, 20}, {64, 72, 96, 112}, {180, 0, 0, 0}, 0, 0, "+18 dB at point 64"},
      {0, {20, 20, 20, 20}, {64, 64, 96, 112}, {60, 60, 0, 0}, 0, 0, "two bells, mode 0"},
      {1, {20, 20, 20, 20}, {64, 64, 96, 112}, {60, 60, 0, 0}, 0, 0, "two bells, mode 1"},
      {0, {41, 5, 30, 42}, {30, 50, 85, 105}, {60, -90, 40, -60}, 0, 0, "shelves and bells"},
      {0, {44, 10, 15, 43}, {20, 60, 85, 115}, {0, 80, -60, 0}, 1, 1, "high- and low-pass"},
  };
  int channel = 0;
  for (int size : {206, 33}) {
    for (const auto& s : states) {
      auto* curve = new CEqCurve(nullptr, "eq");
      keep.emplace_back(curve);
      const int h = size > 40 ? 103 : 25;
      curve->resize(size, h);
      // The small screen is drawn here in any case; only the large one is looked up in the
      // resources. The zero line is the middle row of each: 51 of 103 and 12 of 25.
      curve->setBackgroundPicture(size > 40
                                      ? picture(QStringLiteral("14060_CHeq_1.png"),
                                                [] { return screen(206, 103, 32, 0, -1, 51); })
                                      : QPixmap::fromImage(screen(33, 25, 0, 0, -1, 12)));
      curve->setNamedAddress(
          QStringLiteral("FEkInputEQ;08FEkBusEQ;0CFEkAUXEQ;08FEkMatrixEQ;02FEkStereoEQ"));
      write(server, elem::kInputEQ, 0, channel, s.mode);
      for (int b = 0; b < 4; ++b) {
        // The parameter numbers come from the curve class, so the page writes to the places the
        // curve itself names for each band.
        write(server, elem::kInputEQ, CEqCurve::qParam(b), channel, s.q[b]);
        write(server, elem::kInputEQ, CEqCurve::fParam(b), channel, s.f[b]);
        write(server, elem::kInputEQ, CEqCurve::gParam(b), channel, s.g[b]);
      }
      write(server, elem::kInputEQ, CEqCurve::kHighPassOn, channel, s.hpf);
      write(server, elem::kInputEQ, CEqCurve::kLowPassOn, channel, s.lpf);
      server.assignServerChannel(curve, channel++);
      // Comes after the values are written and the curve is bound, and before the picture is
      // taken; any earlier, the curve would work from incomplete settings.
      curve->rebuild();
      sheet.add(curve, QString::fromLatin1(s.caption));
    }
    sheet.newRow();
  }
  return sheet.save(folder, QStringLiteral("curves_eq.png"),
                    QStringLiteral("EQ curves (206 x 103 and 33 x 25)"));
}

// ------------------------------------------------------------ graphic EQ

class Gains : public IGEQParameters {
 public:
  // Answers the curve from an array, so this page needs no server.
  int value(int param) const override { return param < 40 ? v[param] : 0; }
  int defaultValue(int) const override { return 0; }
  // Writes outside the 40 parameters are dropped without a sign.
  void write(int param, int value) override {
    if (param >= 0 && param < 40) v[param] = value;
  }
  int v[40] = {};
};

QString geqPage(const QString& folder) {
  Sheet sheet;
  Gains gains[4];
  // Band gains start at parameter 4, so index 15, the sixteenth band, is parameter 19. The value
  // 60 is +6 dB.
  gains[1].v[4 + 15] = 60;
  const int shape[31] = {0,   20, 40, 60, 40, 0,   -30, -60, -90, -60, -30, 0,  10, 30, 60, 90,
                         120, 90, 60, 30, 0,  -20, -40, -60, -40, -20, 0,   30, 60, 90, 120};
  for (int b = 0; b < 31; ++b) gains[2].v[4 + b] = shape[b];
  // The 31 bands fill parameters 4 to 34; the limit type follows directly behind them.
  gains[3].v[35] = 3;
  // Bands 13 to 17 form a flat, deep cut, while bands 2 to 6 step down evenly: -60, -120, -180,
  // -240, -300.
  for (int b = 13; b <= 17; ++b) gains[3].v[4 + b] = -240;
  for (int b = 2; b <= 6; ++b) gains[3].v[4 + b] = -60 * (b - 1);
  const char* captions[4] = {"all gains 0", "band 16 at +6 dB", "a mixed setting (+/-12 dB)",
                             "limit type 3: cuts to -40 dB"};
  for (int i = 0; i < 4; ++i) {
    // Lives for one round only. The gains are declared outside the loop because the curve is
    // handed a pointer to them.
    CGEQCurve curve(nullptr, "geq");
    curve.resize(571, 81);
    curve.setBackgroundPicture(picture(QStringLiteral("13303_GEgeq_1.png"),
                                       [] { return screen(571, 81, 57, 20, -1, 40); }));
    curve.setParameters(&gains[i]);
    sheet.add(&curve, QString::fromLatin1(captions[i]));
    sheet.newRow();
  }
  return sheet.save(folder, QStringLiteral("curves_geq.png"),
                    QStringLiteral("Graphic EQ curve (571 x 81)"));
}

// ---------------------------------------------------------------- meters

// One delivery of meter data.
template <class Meter>
void feed(Meter* meter, int level, int peak) {
  // Level and peak travel as two 7-bit bytes, the high one first: 2563 is 20 * 128 + 3 and becomes
  // 20 and 3. Bits above the fourteenth are cut off, so the 65535 used for the reset arrives as
  // 127 and 127.
  const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), UINT8((peak >> 7) & 0x7F),
                      UINT8(peak & 0x7F)};
  meter->process(d, eProcessChanged, 0);
}

// The unlit look of a meter picture: every colour taken most of the way
// towards the screen colour.
QImage unlit(const QPixmap& lit) {
  QImage image = lit.toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      // One fifth of the picture's colour and four fifths of the screen's. A green part of 210
      // becomes (210 + 4 * 13) / 5 = 52, dark but still recognisable.
      image.setPixel(x, y,
                     qRgb((c.red() + 4 * kScreen.red()) / 5, (c.green() + 4 * kScreen.green()) / 5,
                          (c.blue() + 4 * kScreen.blue()) / 5));
    }
  return image;
}

// A panel of the given size whose background picture shows the meter's
// unlit slot at (x, y), as a window's background does.
std::unique_ptr<QWidget> panel(int w, int h, const QPixmap& meter, QPoint at) {
  QImage background(w, h, QImage::Format_RGB32);
  background.fill(kPanel);
  // The painter is a temporary that ends with this statement, so the image is no longer being
  // painted on when it is turned into a pixmap below.
  QPainter(&background).drawImage(at, unlit(meter));
  auto p = std::make_unique<QWidget>();
  p->resize(w, h);
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(background)));
  p->setPalette(pal);
  return p;
}

QString metersPage(const QString& folder) {
  Sheet sheet;
  const QPixmap level = picture(QStringLiteral("Meter_Small_Vertical.png"),
                                [] { return segmentBar(7, 72, 12, false); });
  const QPixmap reduction =
      picture(QStringLiteral("Meter_SampleGreen.png"), [] { return segmentBar(7, 72, 12, true); });
  const QPixmap horizontal =
      picture(QStringLiteral("Meter_Horiz2.png"), [] { return segmentBar(320, 7, 32, false); });

  const struct {
    int level, peak;
    bool reduction;
    const char* caption;
  } verticals[] = {{0, 0, false, "silent"},
                   {2563, 0, false, "2563"},
                   {2563, 3074, false, "2563, peak 3074"},
                   {3840, 4095, false, "3840, peak 4095"},
                   {8191, 8191, false, "over"},
                   {65535, 0, true, "GR reset"},
                   {3800, 0, true, "GR 3800"},
                   {3330, 0, true, "GR 3330"}};
  for (const auto& v : verticals) {
    // The panel leaves 8 pixels beside and 4 above and below the 7 x 72 meter. The position given
    // here must match the move() below, or the lit segments would not cover their unlit slots.
    auto p = panel(23, 80, v.reduction ? reduction : level, QPoint(8, 4));
    auto* m = new CMeter(p.get(), "meter");
    m->setMeterImage(level);
    m->setReductionImage(reduction);
    // Both pictures are set for each meter; the mode chooses between them, and the panel's slot is
    // chosen by the same flag.
    m->setReductionMode(v.reduction);
    m->move(8, 4);
    feed(m, v.level, v.peak);
    sheet.add(p.get(), QString::fromLatin1(v.caption));
  }
  sheet.newRow();
  for (int lvl : {1031, 2563, 3840}) {
    auto p = panel(336, 15, horizontal, QPoint(8, 4));
    auto* m = new CMeter(p.get(), "stereo");
    m->setMeterImage(horizontal);
    m->move(8, 4);
    feed(m, lvl, lvl == 2563 ? 3585 : 0);
    sheet.add(p.get(), lvl == 2563 ? QStringLiteral("320 x 7: 2563, peak 3585")
                                   : QStringLiteral("320 x 7: %1").arg(lvl));
  }
  sheet.newRow();

  // Gate indicators: off, green (no reduction), red (reducing).
  const QPixmap lamps[3] = {
      picture(QStringLiteral("CS_GTOff.png"), [] { return lamp(QColor(0x30, 0x34, 0x38)); }),
      picture(QStringLiteral("CS_GTGreen.png"), [] { return lamp(kGreen); }),
      picture(QStringLiteral("CS_GTRed.png"), [] { return lamp(kRed); })};
  const char* lampCaptions[3] = {"gate off", "gate open", "gate reducing"};
  for (int s = 0; s < 3; ++s) sheet.addPicture(lamps[s], QString::fromLatin1(lampCaptions[s]));

  // Image-strip meter: 12 frames of 11 x 75 in a column (the effect editors'
  // bar meters; drawn here, their strips come with the effect editors).
  QTemporaryDir strips;
  // Saved to disk because the meter takes its picture by folder and file name. The temporary
  // folder is removed when the function returns, after the last grab.
  barStrip(11, 75, 12).save(strips.filePath(QStringLiteral("bar.png")));
  for (int level : {0, 2900, 3500, 4095}) {
    CPixmapMeter m(nullptr, "strip");
    // Twelve frames need the eleven bounds listed below. The caption prints the frame the meter
    // itself reports, so the sheet shows which one a level picked.
    m.setnSubImages(12);
    m.setBoundList(QStringLiteral("B02;B5D;C02;C6C;D01;D6D;DA5;E00;F00;F6A;FFF"));
    m.setPathPrefix(strips.path() + QLatin1Char('/'));
    m.setImageList(QStringLiteral("bar.png"));
    feed(&m, level, 0);
    sheet.add(&m, QStringLiteral("strip: %1 (frame %2)").arg(level).arg(m.currentFrame()));
  }
  return sheet.save(folder, QStringLiteral("meters.png"),
                    QStringLiteral("Segment meters, gate indicators and image-strip meters"));
}

}  // namespace

QStringList renderCurvesGallery(const QString& folder) {
  QDir().mkpath(folder);
  // Declared before the pages run and destroyed after they have freed their curves, so no curve
  // outlives the server it is assigned to.
  TMemAPI server(nullptr);
  QStringList files;
  files << dynamicsPage(server, folder) << eqPage(server, folder) << geqPage(folder)
        << metersPage(folder);
  // Takes out the pages that could not be saved, so a result of fewer than four files means that a
  // write failed.
  files.removeAll(QString());
  return files;
}
