// The curve displays through the real server (the graphic EQ on stand-in
// units): what they draw, what they write and what they copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <algorithm>
#include <map>

#include "graphs/CompCurve.h"
#include "graphs/EqCurve.h"
#include "graphs/GEQCurve.h"
#include "graphs/GateCurve.h"
#include "model/ElementIds.h"
#include "server/ParamInfo.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

const QColor kCurve(139, 183, 212);
const QColor kFill(50, 74, 113);
const QString kCompAddress = QStringLiteral(
    "FEkInputComp/kCompThreshold;08FEkBusComp/kCompThreshold;0CFEkAUXComp/kCompThreshold;"
    "08FEkMatrixComp/kCompThreshold;02FEkStereoComp/kCompThreshold");
const QString kEqAddress =
    QStringLiteral("FEkInputEQ;08FEkBusEQ;0CFEkAUXEQ;08FEkMatrixEQ;02FEkStereoEQ");
enum { kComp = elem::kInputComp, kGate = elem::kInputGate, kEq = elem::kInputEQ };

bool lit(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) == kCurve; }

int litIn(const QImage& image, int x0, int x1) {
  int n = 0;
  for (int x = x0; x <= x1; ++x)
    for (int y = 0; y < image.height(); ++y) n += lit(image, x, y);
  return n;
}

class Curves : public ::testing::Test {
 protected:
  template <class Curve>
  Curve* bound(const QString& address, int size, int strip, int height = -1) {
    auto* c = new Curve(f.window.get(), "curve");
    c->resize(size, height < 0 ? size : height);
    c->setNamedAddress(address);
    f.server->assignServerChannel(c, strip);
    return c;
  }
  // Compressor settings of one channel, as the console would send them.
  void comp(int ch, int type, int threshold, int ratio, int knee, int gain) {
    const int values[][2] = {{3, type}, {9, threshold}, {6, ratio}, {8, knee}, {7, gain}};
    for (const auto& v : values) f.consoleWrite(kComp, v[0], ch, v[1]);
  }
  ControlsFixture f;
};

TEST_F(Curves, CompressorTransferCurve) {
  auto* big = bound<CCompCurve>(kCompAddress, 91, 0);
  auto* small = bound<CCompCurve>(kCompAddress, 27, 0);
  comp(0, 0, -200, 5, 0, 0);
  QImage image = big->picture().toImage();
  for (QPoint p : {QPoint(0, 90), QPoint(52, 38), QPoint(72, 28), QPoint(89, 19)})
    EXPECT_TRUE(lit(image, p.x(), p.y())) << p.x() << "," << p.y();
  EXPECT_EQ(litIn(image, 90, 90), 0);

  f.consoleWrite(kComp, 8, 0, 5);  // knee 5
  image = big->picture().toImage();
  EXPECT_FALSE(lit(image, 52, 38));
  EXPECT_TRUE(lit(image, 52, 41));

  comp(0, 2, -200, 5, 0, 0);  // COMPANDER(H)
  image = big->picture().toImage();
  for (QPoint p : {QPoint(72, 34), QPoint(52, 45), QPoint(47, 65)})
    EXPECT_TRUE(lit(image, p.x(), p.y())) << p.x() << "," << p.y();

  // Ratio 1:1 lifted by 6 dB leaves the window after +12 dB input: the
  // last segment is one point, plotted.
  comp(0, 0, -200, 0, 0, 60);
  image = big->picture().toImage();
  EXPECT_TRUE(lit(image, 84, 0));
  EXPECT_EQ(litIn(image, 85, 90), 0);
  image = small->picture().toImage();
  EXPECT_TRUE(lit(image, 24, 0));
  EXPECT_EQ(litIn(image, 25, 26), 0);
  // The curves follow their parameters and never write.
  EXPECT_EQ(big->values().gain, 60);
  EXPECT_TRUE(f.midi->messages().isEmpty());
}

TEST_F(Curves, CompressorRedrawsOnlyForChanges) {
  auto* c = bound<CCompCurve>(kCompAddress, 91, 1);
  comp(1, 0, -200, 5, 0, 0);
  c->picture();
  const int drawings = c->rebuildCount();
  c->reloadMemoryAPIValues();
  c->picture();
  EXPECT_EQ(c->rebuildCount(), drawings);
  // Several changes between two paints make one drawing.
  f.consoleWrite(kComp, 9, 1, -300);
  f.consoleWrite(kComp, 7, 1, 20);
  c->picture();
  EXPECT_EQ(c->rebuildCount(), drawings + 1);
  // A background set by the window is drawn under the curve.
  c->setBackgroundPicture(solid(91, 91, Qt::darkGreen));
  EXPECT_EQ(QColor(c->picture().toImage().pixel(90, 0)), QColor(Qt::darkGreen));
  // Operations other than 0 change nothing.
  const NS_Curves::TCompValues before = c->values();
  c->reset2defaults(0);
  EXPECT_EQ(f.model(kComp, 9, 1), -300);
  EXPECT_TRUE(c->values() == before);
}

TEST_F(Curves, GateTransferCurve) {
  auto* g = bound<CGateCurve>(QStringLiteral("FEkInputGate/kGateThreshold"), 91, 2);
  f.consoleWrite(kGate, 10, 2, -400);
  f.consoleWrite(kGate, 7, 2, -30);
  f.consoleWrite(kGate, 5, 2, 0);
  QImage image = g->grab().toImage();
  for (int y = 58; y <= 88; ++y) EXPECT_TRUE(lit(image, 32, y)) << y;
  EXPECT_TRUE(lit(image, 33, 57));
  EXPECT_FALSE(lit(image, 32, 57));

  f.consoleWrite(kGate, 5, 2, 1);  // DUCKING
  image = g->grab().toImage();
  for (int y = 58; y <= 86; ++y) EXPECT_TRUE(lit(image, 32, y)) << y;
  EXPECT_TRUE(lit(image, 33, 87));
  EXPECT_FALSE(lit(image, 32, 87));

  f.consoleWrite(kGate, 7, 2, 0);  // range 0: the diagonal
  image = g->grab().toImage();
  int onDiagonal = 0;
  for (int x = 0; x <= 90; ++x) onDiagonal += lit(image, x, 90 - x);
  EXPECT_EQ(onDiagonal, 91);
  EXPECT_EQ(litIn(image, 0, 90), 91);
}

class EqCurves : public Curves {
 protected:
  CEqCurve* eq(int strip, int w = 206, int h = 103) {
    auto* c = bound<CEqCurve>(kEqAddress, w, strip, h);
    settle();
    return c;
  }
  void settle() {
    f.settle();
    QCoreApplication::sendPostedEvents();
  }
  // Gains 0, bell shapes, frequencies 64, 72, 96 and 112.
  void bells(int ch) {
    const int f0[4] = {64, 72, 96, 112};
    for (int b = 0; b < 4; ++b) {
      f.consoleWrite(kEq, CEqCurve::qParam(b), ch, 20);
      f.consoleWrite(kEq, CEqCurve::fParam(b), ch, f0[b]);
      f.consoleWrite(kEq, CEqCurve::gParam(b), ch, 0);
    }
    settle();
  }
};

TEST_F(EqCurves, ResponsesFromTheModel) {
  CEqCurve* c = eq(0);
  bells(0);
  for (int j = 0; j < 128; ++j) ASSERT_EQ(c->display()[j], 0) << j;
  QImage image = c->picture().toImage();
  int filled = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) filled += QColor(image.pixel(x, y)) == kFill;
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(QColor(image.pixel(103, 51)), kCurve);

  f.consoleWrite(kEq, 3, 0, 180);  // low band +18 dB at point 64
  settle();
  EXPECT_EQ(c->display()[64], 18);
  EXPECT_EQ(c->display()[60], c->display()[68]);
  image = c->picture().toImage();
  EXPECT_EQ(QColor(image.pixel(103, 30)), kFill);

  f.consoleWrite(kEq, 3, 0, 60);  // two bells of +6 dB at one frequency
  f.consoleWrite(kEq, CEqCurve::fParam(1), 0, 64);
  f.consoleWrite(kEq, CEqCurve::gParam(1), 0, 60);
  settle();
  EXPECT_EQ(c->display()[64], 12);
  f.consoleWrite(kEq, 0, 0, 1);
  settle();
  EXPECT_EQ(c->display()[64], 10);

  // High-pass on the low band: the low end at -25 dB whatever the gain.
  f.consoleWrite(kEq, 0, 0, 0);
  f.consoleWrite(kEq, CEqCurve::gParam(1), 0, 0);
  f.consoleWrite(kEq, 1, 0, 44);
  f.consoleWrite(kEq, CEqCurve::kHighPassOn, 0, 1);
  settle();
  EXPECT_EQ(c->display()[0], -25);
  f.consoleWrite(kEq, CEqCurve::kHighPassOn, 0, 0);
  settle();
  EXPECT_EQ(c->display()[0], 0);
}

TEST_F(EqCurves, DraggingWritesFrequencyAndGain) {
  CEqCurve* c = eq(1);
  bells(1);
  sendMouse(c, QEvent::MouseButtonPress, QPoint(103, 51));
  EXPECT_EQ(c->selectedBand(), 0);
  const struct {
    QPoint to;
    int f, g;
  } moves[] = {{{103, 30}, 64, 95}, {{103, -1}, 64, 180}, {{119, 51}, 73, -5}};
  for (const auto& m : moves) {
    sendMouse(c, QEvent::MouseMove, m.to, Qt::NoButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model(kEq, 2, 1), m.f) << m.to.x() << "," << m.to.y();
    EXPECT_EQ(f.model(kEq, 3, 1), m.g) << m.to.x() << "," << m.to.y();
  }
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(119, 51), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(c->isDragging());
  sendMouse(c, QEvent::MouseMove, QPoint(150, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(f.model(kEq, 2, 1), 73);

  // A press halfway between two bands' frequencies picks the lower band.
  f.consoleWrite(kEq, 2, 1, 60);
  f.consoleWrite(kEq, 6, 1, 68);
  settle();
  sendMouse(c, QEvent::MouseButtonPress, QPoint(103, 51));
  EXPECT_EQ(c->selectedBand(), 0);
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(103, 51), Qt::LeftButton, Qt::NoButton);
}

TEST_F(EqCurves, CopyPasteAndResetTheFifteenParameters) {
  CEqCurve* from = eq(2);
  CEqCurve* to = eq(3);
  const int values[15] = {1, 20, 30, 60, 0, 10, 50, -40, 30, 80, 120, 42, 110, -20, 0};
  for (int p = 0; p < 15; ++p) f.consoleWrite(kEq, p, 2, values[p]);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  from->copyParameters(out, 0);
  EXPECT_EQ(buffer.size(), 15 * 12);
  buffer.seek(0);
  QDataStream in(&buffer);
  for (int p = 0; p < 15; ++p) {
    TParamInfoReader r(&in);
    EXPECT_EQ(r.param, p);
    EXPECT_EQ(r.value, values[p]);
  }

  settle();
  const int drawings = to->rebuildCount();
  buffer.seek(0);
  to->pasteParameters(in, 0);
  for (int p = 0; p < 15; ++p) EXPECT_EQ(f.model(kEq, p, 3), values[p]) << p;
  // Fifteen writes and the paste's own refresh: one redraw pending.
  EXPECT_TRUE(to->refreshPending());
  EXPECT_EQ(to->rebuildCount(), drawings);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(to->rebuildCount(), drawings + 1);
  // The memory task may still post the writes' changes: once it is quiet, nothing waits.
  settle();
  EXPECT_FALSE(to->refreshPending());

  to->reset2defaults(0);
  for (int p = 0; p < 15; ++p)
    EXPECT_EQ(f.model(kEq, p, 3), f.server->getIndParamDefault(kEq, unsigned(p), 3)) << p;

  // A cut-short stream ends the paste; records of other parameters are skipped.
  QBuffer partial;
  partial.open(QIODevice::ReadWrite);
  QDataStream w(&partial);
  TParamInfo other;
  other.element = qint16(kEq);
  other.kind = 1;
  other.param = 9;
  other.value = 100;
  TParamInfoWriter(other, &w);  // read for parameter 0: another parameter
  TParamInfo low = other;
  low.param = 1;
  low.value = 33;
  TParamInfoWriter(low, &w);
  partial.write("\x01\x02", 2);
  partial.seek(0);
  QDataStream r(&partial);
  to->pasteParameters(r, 0);
  EXPECT_EQ(f.model(kEq, 0, 3), f.server->getIndParamDefault(kEq, 0, 3));
  EXPECT_EQ(f.model(kEq, 9, 3), f.server->getIndParamDefault(kEq, 9, 3));
  EXPECT_EQ(f.model(kEq, 1, 3), 33);
  settle();
}

// ------------------------------------------------------------- graphic EQ

// The graphic EQ on six stand-in units (this console has none), channel 2,
// through the real server: an edit or a console value reaches the curve as
// it would on a console with units.
class GraphicEq : public ::testing::Test {
 protected:
  enum { kUnit = 2 };
  CGEQCurve* curve() {
    auto* c = new CGEQCurve(f.window.get(), "geq");
    c->resize(571, 81);
    c->setBackgroundPicture(solid(571, 81, Qt::black));
    c->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain1"));
    f.server->assignServerChannel(c, kUnit);
    return c;
  }
  QImage draw(CGEQCurve* c) { return c->grab().toImage(); }
  void set(int param, int value) { f.graphicEq->store(param, kUnit, value); }
  int value(int param) const { return f.graphicEq->value(param, kUnit); }
  void clear() {
    for (int p = 0; p < GraphicEqStandIn::kParams; ++p) set(p, 0);
  }
  ControlsFixture f{true};
};

QVector<int> litRowsAt(const QImage& image, int x) {
  QVector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (QColor(image.pixel(x, y)) == kCurve) rows << y;
  return rows;
}

QVector<int> rowRange(int a, int b) {
  QVector<int> v;
  for (int i = a; i <= b; ++i) v << i;
  return v;
}

TEST_F(GraphicEq, BarsFromTheBandGains) {
  CGEQCurve* c = curve();
  QImage image = draw(c);
  EXPECT_EQ(litIn(image, 0, 570), 0);  // all gains 0: the background only

  f.consoleWrite(elem::kGEQ, 4 + 15, kUnit, 60);  // band 16, +6 dB: the curve follows
  image = draw(c);
  EXPECT_EQ(c->curve()[134], 3072);
  EXPECT_EQ(litRowsAt(image, 284), rowRange(28, 39));
  EXPECT_EQ(litRowsAt(image, 285), rowRange(28, 39));

  clear();
  set(4 + 9, 10);  // band 10, +1 dB: its tail starts at point 1
  image = draw(c);
  EXPECT_EQ(c->curve()[79], 489);
  EXPECT_EQ(c->curve()[80], 512);
  EXPECT_EQ(c->curve()[81], 489);
  EXPECT_EQ(c->curve()[0], 0);

  clear();
  set(35, 3);
  for (int b = 14; b <= 18; ++b) set(4 + b - 1, -240);
  image = draw(c);
  EXPECT_EQ(c->curve()[134], -20480);
  EXPECT_EQ(litRowsAt(image, 285), rowRange(0, 80));

  // Without a background picture the widget shows its erased rectangle only.
  c->setBackgroundPicture(QPixmap());
  EXPECT_EQ(litIn(draw(c), 0, 570), 0);
}

TEST_F(GraphicEq, CopyPasteAndFlatCoverTheThirtyOneGains) {
  CGEQCurve* c = curve();
  for (int p = 4; p <= 34; ++p) set(p, p * 3 - 60);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  c->copyParameters(out, 0);
  EXPECT_EQ(buffer.size(), 31 * 12);

  c->reset2defaults(0);
  for (int p = 4; p <= 34; ++p)
    EXPECT_EQ(value(p), f.server->getIndParamDefault(elem::kGEQ, unsigned(p), kUnit));

  buffer.seek(0);
  QDataStream in(&buffer);
  c->pasteParameters(in, 0);
  for (int p = 4; p <= 34; ++p) EXPECT_EQ(value(p), p * 3 - 60) << p;

  // A record of another element is not pasted; a short stream stops the paste.
  QBuffer mixed;
  mixed.open(QIODevice::ReadWrite);
  QDataStream w(&mixed);
  TParamInfo eq;
  eq.element = qint16(elem::kInputEQ);
  eq.kind = 1;
  eq.param = 4;
  eq.value = 99;
  TParamInfoWriter(eq, &w);
  TParamInfo band = eq;
  band.element = qint16(elem::kGEQ);
  band.param = 20;  // any band onto any band
  TParamInfoWriter(band, &w);
  mixed.seek(0);
  QDataStream r(&mixed);
  c->pasteParameters(r, 0);
  EXPECT_EQ(value(5), 99);
  EXPECT_EQ(value(4), 4 * 3 - 60);
  EXPECT_EQ(value(20), 20 * 3 - 60);
  EXPECT_EQ(c->numDefaultKind(), 0);
  EXPECT_FALSE(c->isUndoEnable());
}

// Gains at both ends of what the model stores, under any limit type: the
// curve stays within the type's limits (+-10240 below type 3, else -20480 to
// 0), reaches the limit the gains push it to, and is drawn.
TEST_F(GraphicEq, StoredGainsAnywhereInTheirRange) {
  CGEQCurve* c = curve();
  enum { kAlternate, kAllHigh, kAllLow };
  for (int pattern : {kAlternate, kAllHigh, kAllLow}) {
    for (int p = 4; p <= 34; ++p)
      set(p, pattern == kAllHigh || (pattern == kAlternate && p % 2 == 0) ? 32767 : -32768);
    for (int type : {0, 3, -7, 99, 255}) {
      SCOPED_TRACE(testing::Message() << "pattern " << pattern << " type " << type);
      set(35, type);
      const QImage image = draw(c);
      const int upper = type < 3 ? 10240 : 0, lower = type < 3 ? -10240 : -20480;
      const qint16* curve = c->curve();
      const int low = *std::min_element(curve, curve + NS_Curves::kGeqPoints);
      const int high = *std::max_element(curve, curve + NS_Curves::kGeqPoints);
      EXPECT_GE(low, lower);
      EXPECT_LE(high, upper);
      if (pattern == kAllHigh) {
        EXPECT_EQ(high, upper);
      }
      if (pattern == kAllLow) {
        EXPECT_EQ(low, lower);
      }
      // Drawn unless the curve lies flat at 0 dB (boosts in a cut-only type).
      EXPECT_EQ(litIn(image, 0, 570) > 0, low != 0 || high != 0);
    }
  }
}

}  // namespace
