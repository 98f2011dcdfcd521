// The curve displays and meters, real widgets over the generated artwork: compressor curves
// at 91 and 27 pixels in every type, gate curves, EQ curves at both sizes, the graphic EQ in
// four settings, segment meters with peaks and gain reduction, gate indicators and an
// image-strip meter.
#include <QPainter>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/Meter.h"
#include "controls/PixmapMeter.h"
#include "controls/ThresholdMeter.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "graphs/CompCurve.h"
#include "graphs/EqCurve.h"
#include "graphs/GEQCurve.h"
#include "graphs/GateCurve.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"
#include "tests/support/GraphicEqStandIn.h"

namespace gallery {

namespace {

const QColor kPanel(0x2a, 0x2d, 0x31);

// Callers pass the bare file name; the resource folder is put in front here, so
// image("Meter_Horiz2.png") loads :/images/Meter_Horiz2.png.
QPixmap image(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

// QWidget::grab() renders a widget that was never shown, so the samples need no window on screen.
// The returned image is a copy and outlives the widget, which the loops below destroy at the end
// of each pass.
QImage grabbed(QWidget* w) { return w->grab().toImage(); }

// The parameter number comes before the channel. Both are plain ints, so swapped arguments would
// compile and set some other value.
void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParam(element, param, channel, value, server.dirtyAllFlags(), ePostNone);
}

// One delivery of meter data: level and held peak.
template <class Meter>
void feed(Meter* meter, int level, int peak) {
  // Each value travels as two 7-bit bytes, high part first, level before peak: 2563 is 20 * 128 +
  // 3 and goes out as 20, 3. Bits above the fourteenth are dropped, so 65535 arrives as 127, 127,
  // which is 16383.
  const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), UINT8((peak >> 7) & 0x7F),
                      UINT8(peak & 0x7F)};
  // The data goes straight into the meter's own handler, not through a server, so a meter can be
  // fed without being bound to a channel.
  meter->process(d, eProcessChanged, 0);
}

const QString kCompAddress = QStringLiteral(
    "FEkInputComp/kCompThreshold;08FEkBusComp/kCompThreshold;0CFEkAUXComp/kCompThreshold;"
    "08FEkMatrixComp/kCompThreshold;02FEkStereoComp/kCompThreshold");
const QString kEqAddress =
    QStringLiteral("FEkInputEQ;08FEkBusEQ;0CFEkAUXEQ;08FEkMatrixEQ;02FEkStereoEQ");

// Every compressor sample gets a channel of its own, seven settings at two sizes filling channels
// 0 to 13. Settings stay in the server after a sample is grabbed, so a shared channel would mix
// one sample's values with the next.
void dynamics(TMemAPI& server, ContactSheet& sheet) {
  // Threshold and gain are in tenths of a dB: -200 is captioned -20 dB and 60 is +6 dB. The ratio
  // is a step number, not the ratio itself: 0 stands for 1:1, 5 for 2:1, 10 for 5:1 and 15 for
  // inf:1. A caption does not follow its numbers, so change both together.
  const struct {
    int type, threshold, ratio, knee, gain;
    const char* caption;
    const char* detail;
  } comps[] = {{0, -200, 5, 0, 0, "COMP", "-20 dB, 2:1"},
               {0, -200, 5, 5, 0, "COMP, knee 5", "-20 dB, 2:1"},
               {0, -300, 15, 0, 60, "COMP", "-30 dB, inf:1, +6 dB"},
               {0, -200, 0, 0, 60, "COMP", "1:1, +6 dB"},
               {1, -300, 10, 2, 0, "EXPANDER", "-30 dB, 5:1, knee 2"},
               {2, -200, 5, 0, 0, "COMPANDER(H)", "-20 dB, 2:1"},
               {3, -200, 5, 3, 0, "COMPANDER(S)", "-20 dB, 2:1, width 3"}};
  int channel = 0;
  for (int size : {91, 27}) {
    sheet.section(QStringLiteral("Compressor curves, %1 x %1").arg(size));
    for (const auto& c : comps) {
      CCompCurve curve(nullptr, "comp");
      curve.resize(size, size);
      // The limit of 40 merely tells the two sizes apart: 91 takes the large picture, 27 the small
      // one.
      curve.setBackgroundPicture(image(size > 40 ? "14040_CHgt_1.png" : "12020_Tmc_20.png"));
      curve.setNamedAddress(kCompAddress);
      // Pairs of parameter number and value for the input compressor: 3 type, 9 threshold, 6
      // ratio, 8 knee, 7 gain.
      const int values[][2] = {
          {3, c.type}, {9, c.threshold}, {6, c.ratio}, {8, c.knee}, {7, c.gain}};
      for (const auto& v : values) write(server, elem::kInputComp, v[0], channel, v[1]);
      // The channel already holds the whole setting when the curve is bound to it. The increment
      // has to stay here, after the writes, so that the writes and the binding use the same
      // channel.
      server.assignServerChannel(&curve, channel++);
      sheet.tile(grabbed(&curve), QLatin1String(c.caption), QLatin1String(c.detail));
    }
  }
  sheet.section(QStringLiteral("Gate curves, 91 x 91"));
  // The two level columns differ in scale: the threshold is in tenths of a dB (-540 is -54 dB),
  // the range in whole dB (-30 is -30 dB).
  const struct {
    int threshold, range, type;
    const char* caption;
    const char* detail;
  } gates[] = {{-400, -30, 0, "GATE", "-40 dB, range -30"},
               {-400, -30, 1, "DUCKING", "-40 dB, range -30"},
               {-200, 0, 0, "GATE", "range 0"},
               {-540, -70, 0, "GATE", "-54 dB, range -70"}};
  // Counting can restart at 0 because the gate settings belong to another element, kInputGate, and
  // do not meet the compressor values already written to these channels.
  channel = 0;
  for (const auto& g : gates) {
    CGateCurve curve(nullptr, "gate");
    curve.resize(91, 91);
    QPalette pal = curve.palette();
    // The gate curve gets its background through the palette's Window brush, where the compressor
    // curve has setBackgroundPicture().
    pal.setBrush(QPalette::Window, QBrush(image("14040_CHgt_1.png")));
    curve.setPalette(pal);
    curve.setNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
    // Parameter 10 is the threshold, 7 the range and 5 the type, where 1 is the sample captioned
    // as ducking.
    write(server, elem::kInputGate, 10, channel, g.threshold);
    write(server, elem::kInputGate, 7, channel, g.range);
    write(server, elem::kInputGate, 5, channel, g.type);
    server.assignServerChannel(&curve, channel++);
    sheet.tile(grabbed(&curve), QLatin1String(g.caption), QLatin1String(g.detail));
  }
}

// Six settings at two sizes take channels 0 to 11, one per sample, for the same reason as in
// dynamics().
void equalisers(TMemAPI& server, ContactSheet& sheet) {
  // One entry per band in q, f and g. Gains are in tenths of a dB, so 180 is +18 dB, and f is a
  // point on the frequency scale, not a value in Hz. The q values from 41 to 44 stand in the outer
  // bands of the last two rows, which show shelves and pass filters. The two rows with two bells
  // differ in the mode alone, so that their curves can be compared.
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
    const int h = size > 40 ? 103 : 25;
    sheet.section(QStringLiteral("EQ curves, %1 x %2").arg(size).arg(h));
    for (const auto& s : states) {
      CEqCurve curve(nullptr, "eq");
      curve.resize(size, h);
      if (size > 40) {
        curve.setBackgroundPicture(image("14060_CHeq_1.png"));
      } else {
        // The channel strip's curve shows the strip's dark panel behind it.
        QPixmap strip(size, h);
        // A new QPixmap of a given size has undefined content, so it must be filled before it
        // serves as a background.
        strip.fill(QColor(0x0b, 0x0d, 0x0f));
        curve.setBackgroundPicture(strip);
      }
      curve.setNamedAddress(kEqAddress);
      write(server, elem::kInputEQ, 0, channel, s.mode);
      // The curve class itself supplies the parameter number for a band, so the page writes to the
      // same places the curve names.
      for (int b = 0; b < 4; ++b) {
        write(server, elem::kInputEQ, CEqCurve::qParam(b), channel, s.q[b]);
        write(server, elem::kInputEQ, CEqCurve::fParam(b), channel, s.f[b]);
        write(server, elem::kInputEQ, CEqCurve::gParam(b), channel, s.g[b]);
      }
      write(server, elem::kInputEQ, CEqCurve::kHighPassOn, channel, s.hpf);
      write(server, elem::kInputEQ, CEqCurve::kLowPassOn, channel, s.lpf);
      server.assignServerChannel(&curve, channel++);
      // The rebuild has to follow the last write and the binding and come before the grab, so that
      // it works on this sample's complete setting.
      curve.rebuild();
      sheet.tile(grabbed(&curve), QLatin1String(s.caption));
    }
  }
}

// Four graphic-EQ units of the stand-in (this console has none), one curve each.
void graphicEq(ContactSheet& sheet) {
  sheet.section(QStringLiteral("Graphic EQ curve, 571 x 81"));
  GraphicEqStandIn units;
  CoreServices services;
  services.graphicEq = &units;
  gallery::PageServer pageServer(services);
  TMemAPI& server = pageServer.server();
  // The arguments are parameter, unit and value. Band gains start at parameter 4, counted from
  // band 1, so 4 + 15 is band 16, and 60 is +6 dB. Unit 0 gets no value here and serves as the
  // flat sample.
  units.store(4 + 15, 1, 60);
  // One gain per band in tenths of a dB, from -90 (-9 dB) up to 120 (+12 dB).
  const int shape[31] = {0,   20, 40, 60, 40, 0,   -30, -60, -90, -60, -30, 0,  10, 30, 60, 90,
                         120, 90, 60, 30, 0,  -20, -40, -60, -40, -20, 0,   30, 60, 90, 120};
  for (int b = 0; b < 31; ++b) units.store(4 + b, 2, shape[b]);
  // The 31 band gains fill parameters 4 to 34; 35 is the next one and holds the limit type.
  units.store(35, 3, 3);
  for (int b = 13; b <= 17; ++b) units.store(4 + b, 3, -240);
  // A staircase of cuts: b = 2 gives -60 and b = 6 gives -300, that is -6 dB down to -30 dB in
  // steps of 6 dB.
  for (int b = 2; b <= 6; ++b) units.store(4 + b, 3, -60 * (b - 1));
  const char* captions[4] = {"all gains 0", "band 16 at +6 dB", "a mixed setting, up to +/-12 dB",
                             "limit type 3: cuts to -40 dB"};
  for (int i = 0; i < 4; ++i) {
    CGEQCurve curve(nullptr, "geq");
    curve.resize(571, 81);
    curve.setBackgroundPicture(image("13303_GEgeq_1.png"));
    curve.setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain1"));
    // The channel is the unit number, so i picks both the unit set up above and its caption.
    server.assignServerChannel(&curve, i);
    sheet.tile(grabbed(&curve), QLatin1String(captions[i]));
  }
}

// A panel whose background picture shows the meter's unlit slot at `at`, as a window's
// background does under its meters.
std::unique_ptr<QWidget> panel(QSize size, const QPixmap& meter, QPoint at) {
  QImage background(size, QImage::Format_RGB32);
  background.fill(kPanel);
  {
    // The inner block ends the painter before the image is turned into a pixmap below; an image
    // should not be read while a painter is still active on it.
    QPainter p(&background);
    p.drawPixmap(at, meter);
    // An almost black layer at alpha 210 of 255 lets about 18 percent of the lit meter picture
    // through, which makes it look unlit.
    p.fillRect(QRect(at, meter.size()), QColor(0x0b, 0x0d, 0x0f, 210));
  }
  auto w = std::make_unique<QWidget>();
  w->resize(size);
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  // A brush repeats its picture, but this one has the size of the widget and therefore shows once.
  pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(background)));
  w->setPalette(pal);
  return w;
}

void meters(TMemAPI& server, ContactSheet& sheet) {
  const QPixmap level = image("Meter_Small_Vertical.png");
  const QPixmap reduction = image("Meter_SampleGreen.png");
  const QPixmap horizontal = image("Meter_Horiz2.png");
  sheet.section(QStringLiteral("Segment meters, 7 x 72: level, held peak, gain reduction"));
  // A held peak stands over the level until peak hold is switched off or the meters are reset;
  // every sample that holds one names it.
  const struct {
    // The reduction flag picks the picture of the unlit slot as well as the meter's mode. The
    // value 65535 reaches the meter as 16383, since feed() keeps 14 bits.
    int level, peak;
    bool reduction;
    const char* caption;
    const char* detail;
  } verticals[] = {{0, 0, false, "silent", ""},
                   {2563, 0, false, "2563", ""},
                   {2563, 3074, false, "2563", "peak 3074"},
                   {3840, 4095, false, "3840", "peak 4095"},
                   {8191, 8191, false, "8191", "over"},
                   {65535, 0, true, "GR reset", ""},
                   {3800, 0, true, "GR 3800", ""},
                   {3330, 0, true, "GR 3330", ""}};
  for (const auto& v : verticals) {
    // The panel leaves 8 pixels beside and 4 above and below a 7 x 72 meter: 8 + 7 + 8 = 23 and 4
    // + 72 + 4 = 80.
    auto p = panel(QSize(23, 80), v.reduction ? reduction : level, QPoint(8, 4));
    // The panel is the meter's parent and deletes it at the end of the pass.
    auto* m = new CMeter(p.get(), "meter");
    m->setMeterImage(level);
    m->setReductionImage(reduction);
    m->setReductionMode(v.reduction);
    // This must be the point given to panel(), or the lit segments would not cover the unlit slot
    // drawn there.
    m->move(8, 4);
    feed(m, v.level, v.peak);
    sheet.tile(grabbed(p.get()), QLatin1String(v.caption), QLatin1String(v.detail));
  }
  sheet.section(QStringLiteral("Segment meters, 320 x 7: 32 segments"));
  for (int lvl : {1031, 2563, 3840}) {
    auto p = panel(QSize(336, 15), horizontal, QPoint(8, 4));
    auto* m = new CMeter(p.get(), "stereo");
    m->setMeterImage(horizontal);
    m->move(8, 4);
    // The middle level alone carries a held peak; the caption below tests the same value, so the
    // two must change together.
    feed(m, lvl, lvl == 2563 ? 3585 : 0);
    sheet.tile(grabbed(p.get()), QStringLiteral("level %1").arg(lvl),
               lvl == 2563 ? QStringLiteral("peak 3585") : QString());
  }

  sheet.section(QStringLiteral("Gate indicators, 21 x 5, and an image-strip meter, 12 frames"));
  const char* states[3] = {"gate off or offline", "gate open", "gate reducing"};
  for (int s = 0; s < 3; ++s) {
    CThresholdMeter lamp(nullptr, "gate");
    lamp.setPathPrefix(QStringLiteral(":/images/"));
    lamp.setImageList(QStringLiteral("CS_GTOff.png;CS_GTGreen.png;CS_GTRed.png"));
    // The lamp has no server behind it; its picture is chosen by its place in the list, which runs
    // in the same order as the captions.
    lamp.setCurrentImage(s);
    sheet.tile(grabbed(&lamp), QLatin1String(states[s]));
  }
  for (int lvl : {0, 2900, 3500, 4095}) {
    CPixmapMeter strip(nullptr, "strip");
    strip.setPathPrefix(QStringLiteral(":/images/"));
    strip.setnSubImages(12);
    strip.setImageList(QStringLiteral("VEQLevelMeter_L.png"));
    strip.setMeterTableId(1130);
    strip.setNamedAddress(QStringLiteral("FEkMeterEffectRaw/kMeterVU1"));
    server.assignServerChannel(&strip, 0);
    // Binding gives the strip its address and channel, while the level is delivered by hand. Every
    // pass makes a new strip, so no earlier level carries over.
    feed(&strip, lvl, 0);
    // The frame in the caption is read back from the meter after the feed, so it reports what was
    // chosen instead of an expected number.
    sheet.tile(grabbed(&strip), QStringLiteral("level %1").arg(lvl),
               QStringLiteral("frame %1").arg(strip.currentFrame()));
  }
}

}  // namespace

// The first two sheets share one server. They can both count channels from 0 because they write to
// different elements. Each of them ends with its block before the next sheet is opened, and the
// last one, declared after the server, is destroyed before it.
void renderCurvesPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  {
    ContactSheet sheet(context, QStringLiteral("curves-dynamics"),
                       QStringLiteral("Compressor and gate curves"));
    dynamics(server, sheet);
  }
  {
    ContactSheet sheet(context, QStringLiteral("curves-eq"),
                       QStringLiteral("EQ and graphic EQ curves"));
    equalisers(server, sheet);
    graphicEq(sheet);
  }
  ContactSheet sheet(context, QStringLiteral("meters"),
                     QStringLiteral("Segment meters, gate indicators, image-strip meter"));
  meters(server, sheet);
}

}  // namespace gallery
