// The graphs' speed: the vintage-EQ model's seven curves, a full repaint and
// a drag move through the server; the reverb shape's construction, a full
// recomputation, a repaint with its ten knob texts and a knob drag move.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "graphs/ReverbGraph.h"
#include "graphs/VEQGraph.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "server/MemAPITask.h"

namespace {

// Times two graph widgets against a real server whose transport discards outgoing bytes and only
// adds up their number. A rig writes an effect type and its parameters into the server, then
// builds the graph inside a plain window and gives it an address and a server channel. The
// benchmarks drive that graph through direct calls, synthetic mouse events and renders into a
// rig-owned image, so nothing has to be shown on screen. The application object must exist before
// a rig is built, because the rigs create widgets and pixmaps and pump events.
class NullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int length, const void*) override {
    bytes += length;
    return true;
  }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
  long long bytes = 0;
};

std::unique_ptr<TMemAPI> makeServer(int type) {
  std::unique_ptr<TMemAPI> s(MemAPIBasicInstance(nullptr, CoreServices()));
  s->assignTransport(new NullTransport());
  QElapsedTimer t;
  // The loop below pumps events until the memory task exists, but gives up after three seconds so
  // that a run cannot hang here.
  t.start();
  while (!s->memTask() && t.elapsed() < 3000) QCoreApplication::processEvents();
  // The effect type goes in before any console() call, so the parameters that follow are written
  // with that type already in place.
  s->setIndParam(87, 49, 0, type, s->dirtyAllWOsmFlags(), ePostNone);
  return s;
}

void console(TMemAPI& s, int param, int value) {
  s.setIndParamAndDirty(87, unsigned(param), ~0, value, s.dirtyAllWOsmFlags());
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& pos) {
  // Qt's convention for mouse events: a move names no causing button but still reports the left
  // one as held, while a release names the left button and reports none held.
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers synchronously, so the widget's handler has finished when this returns and
  // its cost falls inside the timed loop.
  QApplication::sendEvent(w, &e);
}

// Every band switched on and shaped.
void shapeVEQ(TMemAPI& s) {
  // Entry 0 only pads the arrays so that they can be indexed by band number; the loop starts at 1.
  const int freq[7] = {0, 20, 72, 100, 110, 116, 120}, level[7] = {0, 33, 36, 10, 30, 14, 30};
  console(s, 16, 2);
  console(s, 36, 3);
  for (int b = 1; b <= 6; ++b) {
    // Bands lie four parameters apart: band 1 uses 17, 18 and 19, band 6 uses 37, 38 and 39.
    console(s, 17 + 4 * (b - 1), freq[b]);
    console(s, 18 + 4 * (b - 1), level[b]);
    console(s, 19 + 4 * (b - 1), 1);
  }
}

struct VEQRig {
  VEQRig() : server(makeServer(56)), image(530, 185, QImage::Format_RGB32) {
    shapeVEQ(*server);
    graph = new CVEQGraph(&window, "veq");
    QPixmap back(530, 185);
    back.fill(Qt::black);
    graph->setPixmap(back);
    graph->resize(530, 185);
    graph->setMarkerPixmap(QPixmap(11, 132));
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    server->assignServerChannel(&window, 0);
    graph->InitialiseEffect(*server);
    graph->reloadMemoryAPIValues();
  }
  // Declared before the window so that it is destroyed after it; the window is assigned to a
  // channel of this server.
  std::unique_ptr<TMemAPI> server;
  QWidget window;
  CVEQGraph* graph;
  QImage image;
};

void BM_VEQSevenCurvesModel(benchmark::State& state) {
  VEQRig rig;
  const CVEQ& m = rig.graph->model();
  const int w = 473;
  // Decades per step: log10(1000) / 473 is about 0.00634, so j = 0 gives 20 Hz and j = 472 about
  // 19.7 kHz. One iteration makes 7 * 473 = 3311 model calls.
  const double span = std::log10(20000.0 / 20.0) / w;
  double sum = 0;
  for (auto _ : state)
    for (short type = 0; type <= 6; ++type)
      for (int j = 0; j < w; ++j) sum += m.filterPower(type, 20.0 * std::pow(10.0, j * span));
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_VEQSevenCurvesModel)->Unit(benchmark::kMicrosecond);

void BM_VEQRepaint(benchmark::State& state) {
  VEQRig rig;
  for (auto _ : state) rig.graph->render(&rig.image);
}
BENCHMARK(BM_VEQRepaint)->Unit(benchmark::kMicrosecond);

// One move of a held band: a level and a frequency write, each processed at
// once by the graph, then one paint.
void BM_VEQDragMove(benchmark::State& state) {
  VEQRig rig;
  const QPoint press(296, 91);
  mouse(rig.graph, QEvent::MouseButtonPress, press);
  int i = 0;
  for (auto _ : state) {
    // Odd passes move to the offset point and even ones back to the press point, so each event
    // differs in position from the one before.
    const QPoint d = (++i & 1) ? QPoint(12, -12) : QPoint(0, 0);
    mouse(rig.graph, QEvent::MouseMove, press + d);
    rig.graph->render(&rig.image);
  }
  // Press and release stay outside the timed loop, which therefore measures moves of a band
  // already held.
  mouse(rig.graph, QEvent::MouseButtonRelease, press);
}
BENCHMARK(BM_VEQDragMove)->Unit(benchmark::kMicrosecond);

void BM_ReverbShapeConstruction(benchmark::State& state) {
  for (auto _ : state) {
    RevShape shape;
    // Reading a result from the new shape keeps the compiler from dropping the construction.
    benchmark::DoNotOptimize(shape.line().decayPoint());
  }
}
BENCHMARK(BM_ReverbShapeConstruction)->Unit(benchmark::kMicrosecond);

struct ReverbRig {
  ReverbRig() : server(makeServer(58)), image(530, 450, QImage::Format_RGB32) {
    const int values[10] = {26, 800, 7, 11, 10, 30, 51, 31, 0, 9};
    // Entry i goes to parameter 16 + i, so 800 lands in 17 and the last value, 9, in 25.
    for (int i = 0; i < 10; ++i) console(*server, 16 + i, values[i]);
    graph = new CReverbGraph(&window, "reverb");
    graph->setGeometry(0, 0, 530, 450);
    QPixmap back(530, 450);
    back.fill(Qt::black);
    QPalette pal = graph->palette();
    pal.setBrush(QPalette::All, graph->backgroundRole(), QBrush(back));
    graph->setPalette(pal);
    for (ReverbKnob* k : graph->knobs()) {
      // The strip's height follows the knob's own frame count at 11 pixels a frame, so a change in
      // the number of frames needs no edit here.
      QPixmap strip(60, 11 * k->frames());
      strip.fill(Qt::gray);
      k->setImage(strip);
    }
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    server->assignServerChannel(&window, 0);
  }
  std::unique_ptr<TMemAPI> server;
  QWidget window;
  CReverbGraph* graph;
  QImage image;
};

void BM_ReverbFullRecompute(benchmark::State& state) {
  ReverbRig rig;
  for (auto _ : state) {
    // Marked again on each pass, so that later iterations start from the same request as the
    // first.
    rig.graph->markAll();
    rig.graph->recompute();
  }
}
BENCHMARK(BM_ReverbFullRecompute)->Unit(benchmark::kMicrosecond);

void BM_ReverbRepaint(benchmark::State& state) {
  ReverbRig rig;
  for (auto _ : state) {
    rig.graph->markAll();
    rig.graph->render(&rig.image);
  }
}
BENCHMARK(BM_ReverbRepaint)->Unit(benchmark::kMicrosecond);

// One move of the held reverb-time knob: a write through the server, the
// knob's process and the graph's recomputation, then one paint.
void BM_ReverbKnobDragMove(benchmark::State& state) {
  ReverbRig rig;
  const QPoint press = rig.graph->knob(CReverbGraph::kTime)->knobRect().center();
  mouse(rig.graph, QEvent::MouseButtonPress, press);
  int i = 0;
  for (auto _ : state) {
    // Alternates between 28 pixels right of the knob's centre and the centre itself, so the
    // pointer never stays in place between two moves.
    mouse(rig.graph, QEvent::MouseMove, press + QPoint((++i & 1) ? 28 : 0, 0));
    rig.graph->render(&rig.image);
  }
  mouse(rig.graph, QEvent::MouseButtonRelease, press);
}
BENCHMARK(BM_ReverbKnobDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin while being constructed. A
  // non-empty setting from the environment is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  CAppServer::Instance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
