// The vintage-EQ graph bound to effect unit 0 holding the vintage EQ (type 56):
// scales, zoom, hit test and drags through the real server, the sampling-rate
// change, flat, default, copy, paste and reset, and console values anywhere
// in the stored range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <algorithm>

#include "graphs/VEQGraph.h"
#include "shell/Fonts.h"
#include "tests/graphs/GraphWidgetSupport.h"
#include "tests/support/EventLoopWait.h"

namespace {

constexpr int kType = 56;
// Console parameters of band b (1..6): kind (bands 1 and 6) or Q, frequency, level, switch.
int freqParam(int b) { return 17 + 4 * (b - 1); }
int levelParam(int b) { return 18 + 4 * (b - 1); }
int switchParam(int b) { return 19 + 4 * (b - 1); }

struct VEQGraph : ::testing::Test, GraphFixture {
  VEQGraph() : GraphFixture(kType) {
    graph = new CVEQGraph(window.get(), "veq");
    graph->setPixmap(QPixmap(530, 190));
    graph->resize(530, 190);
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
  }
  // Binds as the editor does and reads the console's values.
  void bind() {
    server->assignServerChannel(window.get(), 0);
    graph->InitialiseEffect(*server);
    graph->reloadMemoryAPIValues();
    sent();
  }
  // Band 2 at 1 kHz and 0 dB, the other bands far apart, all switched on.
  void spreadBands() {
    effect(16, 2);  // band-1 shelf
    effect(36, 2);  // band-6 shelf
    for (int b = 1; b <= 6; ++b) {
      effect(freqParam(b), kSpread[b]);
      effect(levelParam(b), kMidLevel);
      effect(switchParam(b), 1);
      EXPECT_EQ(model(freqParam(b)), kSpread[b]);
    }
  }
  static constexpr int kMidLevel = 36;  // 0 dB of the 0 .. 72 level rows
  static constexpr int kSpread[7] = {0, 10, 72, 100, 110, 116, 120};
  CVEQGraph* graph;
};

// The scales' labels ask for the editor's own window face by pixel size, never for a family
// the editor does not ship, which the system would substitute with whatever face its earlier
// requests left matched: the graph then looks the same whatever was drawn before.
TEST(VEQGraphFace, ScaleLabelsAreInTheEditorsOwnFaceByPixels) {
  const QFont face = CVEQGraph::scaleFont();
  EXPECT_TRUE(EditorFonts::isDotFace(face)) << face.family().toStdString();
  EXPECT_EQ(face.pointSize(), -1);
  EXPECT_EQ(face.pixelSize(), EditorFonts::wholeDotPixels(face.pixelSize()));
  EXPECT_EQ(face.family(), QStringLiteral("Orrery Dot Font 1"));
}

TEST_F(VEQGraph, FrequencyScaleFollowsTheRate) {
  bind();
  QStringList labels;
  int oneK = -1;
  for (const auto& t : graph->frequencyLabels())
    if (!t.second.isEmpty()) {
      labels << t.second;
      if (t.second == QLatin1String("1k")) oneK = t.first;
    }
  EXPECT_EQ(labels.join(' '), QStringLiteral("20 50 100 200 500 1k 2k 5k 10k 20k"));
  EXPECT_EQ(oneK, 296);

  effect(49, kType);
  consoleWrite(293, 0, 0, 3);  // 96 kHz
  labels.clear();
  for (const auto& t : graph->frequencyLabels())
    if (!t.second.isEmpty()) {
      labels << t.second;
      if (t.second == QLatin1String("1k")) oneK = t.first;
    }
  EXPECT_EQ(labels.last(), QStringLiteral("40k"));
  EXPECT_EQ(oneK, 271);
  EXPECT_EQ(graph->model().sampleRate(), 96000.0);
}

// At the form's width the last frequency label (40k at 96 kHz, at the graph's right end) stands
// clear of the frame line in the widget's last column, as its neighbours stand clear of theirs:
// three clear columns, not the one or two that read as touching.
TEST_F(VEQGraph, TheLastFrequencyLabelStaysClearOfTheFrame) {
  QPixmap ground(512, 179);
  ground.fill(Qt::black);
  graph->setPixmap(ground);
  graph->resize(512, 179);
  bind();
  effect(49, kType);
  consoleWrite(293, 0, 0, 3);  // 96 kHz
  const QImage shot = graph->grab().toImage();
  const int y2 = graph->graphRect().bottom();
  int inked = -1;
  for (int y = y2 + 6; y <= y2 + 15; ++y)
    for (int x = 480; x < shot.width(); ++x)
      if (QColor(shot.pixel(x, y)).lightness() > 60) inked = qMax(inked, x);
  ASSERT_GE(inked, 0) << "no label at the right end";
  EXPECT_LE(inked, shot.width() - 5);
}

TEST_F(VEQGraph, LevelScaleAndZoom) {
  EXPECT_EQ(graph->levelLabels().join(' '), QStringLiteral("+18 +14 +9 +5 0dB -5 -9 -14 -18"));
  graph->doZoomIn();
  graph->doZoomIn();
  graph->doZoomIn();
  EXPECT_EQ(graph->levelTop(), 2.25);
  EXPECT_EQ(graph->levelLabels().join(' '),
            QStringLiteral("+2.2 +1.7 +1.1 +0.6 0dB -0.6 -1.1 -1.7 -2.2"));
  for (int i = 0; i < 5; ++i) graph->ZoomIn();
  EXPECT_EQ(graph->levelTop(), 1.125);
  for (int i = 0; i < 9; ++i) graph->doZoomOut();
  EXPECT_EQ(graph->levelTop(), 72.0);
  EXPECT_EQ(graph->levelBottom(), -72.0);
  graph->ShiftDown();
  EXPECT_EQ(graph->levelTop(), 90.0);
  graph->ShiftUp();
  graph->ShiftUp();
  EXPECT_EQ(graph->levelBottom(), -90.0);
}

TEST_F(VEQGraph, BindingReadsTheMappingsFromTheServer) {
  spreadBands();
  bind();
  ASSERT_EQ(graph->mappingCount(), 26);
  EXPECT_EQ(graph->mapping(2)->maxInt(), 72);
  EXPECT_EQ(graph->mapping(4)->maxInt(), 60);
  EXPECT_EQ(graph->mapping(4)->kind(), VEQParam::kLog);
  EXPECT_EQ(graph->mapping(1)->kind(), VEQParam::kFreqTable);
  EXPECT_EQ(graph->model().GetEqFreqValue(2), 1000.0);
  EXPECT_EQ(graph->model().GetEqLevValue(2), 0.0);
  // A console change reaches the model through the observer.
  effect(levelParam(3), 54);
  EXPECT_FLOAT_EQ(float(graph->model().GetEqLevValue(3)), 9.0f);
}

TEST_F(VEQGraph, DragsWritePixelStepsThroughTheServer) {
  spreadBands();
  bind();
  const QPoint press(296, 91);
  sendMouse(graph, QEvent::MouseButtonPress, press);
  EXPECT_EQ(graph->selectedBand(), 2);
  long id;
  float v;
  graph->GetVolatileData(id, v);
  EXPECT_EQ(id, 10);  // band 2's frequency
  // 10 px up (about 2.6 dB): the level becomes 41; the frequency, snapped to its column, stays.
  sendMouse(graph, QEvent::MouseMove, press + QPoint(0, -10));
  EXPECT_EQ(sent(), (QList<QPair<int, int>>{{levelParam(2), 41}}));
  // 20 px right: the frequency becomes 77.
  sendMouse(graph, QEvent::MouseMove, press + QPoint(20, -10));
  EXPECT_EQ(sent(), (QList<QPair<int, int>>{{freqParam(2), 77}}));
  sendMouse(graph, QEvent::MouseButtonRelease, press + QPoint(20, -10));
  EXPECT_EQ(graph->selectedBand(), 0);
  graph->GetVolatileData(id, v);
  EXPECT_EQ(id, -1);

  // Equally near two markers, the lower band wins.
  effect(levelParam(2), kMidLevel);
  effect(freqParam(2), 72);
  effect(freqParam(3), 77);
  sendMouse(graph, QEvent::MouseButtonPress, QPoint(306, 91));
  EXPECT_EQ(graph->selectedBand(), 2);
  sendMouse(graph, QEvent::MouseButtonRelease, QPoint(306, 91));
  EXPECT_TRUE(sent().isEmpty());

  // A press outside the graph rectangle is ignored.
  sendMouse(graph, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(graph->selectedBand(), 0);
  sendMouse(graph, QEvent::MouseMove, QPoint(50, 50));
  EXPECT_TRUE(sent().isEmpty());
}

TEST_F(VEQGraph, CutBandDragsOnlyItsFrequencyAndNoSwitchedOnBandWritesNothing) {
  spreadBands();
  effect(16, 0);  // band 1: the second-order high pass
  bind();
  graph->setG1Status(0);
  EXPECT_FALSE(graph->bandHasGain(1));
  // Band 1's marker sits on the 0 dB line: row 91.
  const int x = 28 + CVEQGraph::FreqToBin(graph->model().GetEqFreqValue(1), 20, 20000, 474);
  drag(graph, QPoint(x, 91), {QPoint(0, -30), QPoint(10, -30)});
  const auto writes = sent();
  ASSERT_FALSE(writes.isEmpty());
  for (const auto& w : writes) EXPECT_EQ(w.first, freqParam(1));

  for (int b = 1; b <= 6; ++b) effect(switchParam(b), 0);
  drag(graph, QPoint(296, 91), {QPoint(0, -10), QPoint(20, 0)});
  EXPECT_TRUE(sent().isEmpty());
}

TEST_F(VEQGraph, RateChangeWritesEveryBandFrequencyTwiceWithOneConnection) {
  spreadBands();
  consoleWrite(293, 0, 0, 1);  // 48 kHz
  bind();
  // Bound again and again: the rate notifier stays connected once.
  server->assignServerChannel(window.get(), 0);
  server->assignServerChannel(window.get(), 0);
  // The server's own rate notifier, the one the shell empties undo with.
  EXPECT_EQ(graph->rateNotifier(), server->fsNotifier());
  sent();
  consoleWrite(293, 0, 0, 3);
  const auto writes = sent();
  // One step lower and back: two messages per band, the second with the value.
  // (The server sends the value current when its message goes out, so the
  // first may already carry the restored value, and the memory task may send
  // one band's messages between another band's two.)
  ASSERT_EQ(writes.size(), 12);
  for (int b = 1; b <= 6; ++b) {
    const int v = model(freqParam(b));
    EXPECT_EQ(v, kSpread[b]);
    QList<int> values;
    for (const auto& w : writes)
      if (w.first == freqParam(b)) values << w.second;
    ASSERT_EQ(values.size(), 2) << "band " << b;
    EXPECT_GE(values[0], v - 1);
    EXPECT_EQ(values[1], v);
  }
  EXPECT_EQ(graph->model().sampleRate(), 96000.0);
  EXPECT_EQ(graph->maxFrequency(), 40000.0);
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(VEQGraph, BurstOfConsoleChangesGivesOnePaint) {
  spreadBands();
  bind();
  window->show();
  ASSERT_TRUE(waitFor([&] { return graph->isVisible(); }));
  QCoreApplication::processEvents();
  PaintCounter counter;
  graph->installEventFilter(&counter);
  for (int p = 16; p <= 41; ++p) effect(p, model(p) == 0 ? 1 : model(p) - 1);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
}

TEST_F(VEQGraph, FlatAndDefault) {
  spreadBands();
  effect(16, 1);  // band 1 a cut filter
  effect(36, 3);  // band 6 a shelf
  effect(levelParam(2), 40);
  effect(levelParam(6), 3);
  const int type = server->getIndParamDefault(87, 42, 0) == 0 ? 1 : 0;
  effect(42, type);  // the drive/clean type away from its default
  bind();
  graph->doFlat();
  EXPECT_EQ(model(switchParam(1)), 0);
  EXPECT_EQ(model(switchParam(6)), 1);
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(model(levelParam(b)), kMidLevel) << b;

  ASSERT_EQ(model(42), type);
  graph->doDefault();
  for (int p = 16; p <= 42; ++p)
    EXPECT_EQ(model(p), server->getIndParamDefault(87, unsigned(p), 0)) << p;
}

TEST_F(VEQGraph, CopyPasteAndResetActOnTheTwelveFrequenciesAndLevels) {
  spreadBands();
  bind();
  EXPECT_EQ(graph->realMemoryProxy(nullptr), graph);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    graph->copyParameters(s, 0);
  }
  EXPECT_EQ(bytes.size(), 12 * 12);

  // Changed, then pasted back.
  for (int p : CVEQGraph::kEditedParams) effect(p, 5);
  effect(20, 33);  // a Q: not part of the record set
  {
    QDataStream s(bytes);
    graph->pasteParameters(s, 0);
  }
  for (int b = 1; b <= 6; ++b) {
    EXPECT_EQ(model(freqParam(b)), kSpread[b]);
    EXPECT_EQ(model(levelParam(b)), kMidLevel);
  }
  EXPECT_EQ(model(20), 33);

  // A stream cut short, or one of another element, changes nothing.
  for (int p : CVEQGraph::kEditedParams) effect(p, 5);
  sent();
  {
    QDataStream s(bytes.left(12 * 11 + 5));
    graph->pasteParameters(s, 0);
  }
  QByteArray foreign;
  {
    QBuffer buffer(&foreign);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setVersion(6);
    for (int i = 0; i < 12; ++i) s << qint32(0) << qint8(1) << qint16(27) << qint8(0) << qint32(9);
  }
  {
    QDataStream s(foreign);
    graph->pasteParameters(s, 0);
  }
  EXPECT_TRUE(sent().isEmpty());

  // Reset writes the server's default of each of the twelve, and nothing else.
  // Each message names its own parameter, and the memory task sends them in
  // the order its scans find them: compared as a set.
  graph->reset2defaults(0);
  QList<int> written;
  for (const auto& w : sent()) written << w.first;
  QList<int> twelve(std::begin(CVEQGraph::kEditedParams), std::end(CVEQGraph::kEditedParams));
  std::sort(written.begin(), written.end());
  std::sort(twelve.begin(), twelve.end());
  EXPECT_EQ(written, twelve);
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(model(levelParam(b)), kMidLevel);
  EXPECT_EQ(model(20), 33);
}

TEST_F(VEQGraph, StaleValuesOfAnotherTypeAreClampedAndEveryValueDraws) {
  bind();
  // A reverb's initial delay left in band 1's frequency by a type change.
  effect(17, 5000);
  EXPECT_EQ(graph->model().GetEqFreqValue(1), float(NS_VEQ::freqTable(136)));
  // Every parameter through the stored range: the model takes the clamped
  // value and the picture draws (the sanitizers watch every conversion).
  const int values[] = {0, 1, 2, 3, 24, 48, 60, 136, 137, 1000, 8191, 16383, 32767, 65535, -1};
  for (int p = 16; p <= 41; ++p) {
    for (int v : values) {
      effect(p, v);
      render(graph);
    }
    effect(p, server->getIndParamDefault(87, unsigned(p), 0));
  }
  for (int v = 0; v <= 16383; v += 97) {
    for (int p = 16; p <= 41; ++p) effect(p, v);
    render(graph);
  }
  for (int b = 1; b <= 6; ++b) {
    EXPECT_GE(graph->model().GetEqFreqValue(short(b)), NS_VEQ::freqTable(0) - 1e-3);
    EXPECT_LE(graph->model().GetEqFreqValue(short(b)), NS_VEQ::freqTable(136) + 1e-2);
  }
}

TEST_F(VEQGraph, DrawsCurvesMarkersAndSelection) {
  spreadBands();
  effect(levelParam(2), 40);
  bind();
  graph->setMarkerPixmap(colourStrip(10, 10, 12));
  // Without a background picture only the erased rectangle is drawn.
  CVEQGraph bare(nullptr, "bare");
  bare.resize(100, 60);
  const QImage empty = render(&bare);
  EXPECT_EQ(empty.pixelColor(50, 30), bare.palette().color(QPalette::Window));

  QImage image = render(graph);
  // Band 2's marker (frame 1, green) at its point.
  const int x = 29 + CVEQGraph::FreqToBin(1000, 20, 20000, 473);
  const int y = 22 + CVEQGraph::LevToBin(graph->model().GetEqLevValue(2), 18, -18, 139);
  EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::green));
  // Selected: the frame of the selected band (frame 7).
  sendMouse(graph, QEvent::MouseButtonPress, QPoint(x - 1, y - 1));
  ASSERT_EQ(graph->selectedBand(), 2);
  image = render(graph);
  EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::gray));
  sendMouse(graph, QEvent::MouseButtonRelease, QPoint(x - 1, y - 1));
  // The whole-EQ curve is white at 1 kHz.
  const int row = 22 + CVEQGraph::LevToBin(graph->model().filterPower(0, 1000), 18, -18, 139);
  bool white = false;
  for (int dy = -2; dy <= 2; ++dy)
    white |= render(graph).pixelColor(x + 8, row + dy) == QColor(Qt::white);
  EXPECT_TRUE(white);
}

}  // namespace
