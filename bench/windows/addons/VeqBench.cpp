// The vintage EQ editor on a real server, offscreen: opening to its first paint with the
// pictures cached and with the picture cache cleared (the response graph hidden: its drawing
// is timed on its own), folding or unfolding the bar in a sub-window, a flat press (undo
// snapshot of the 27 parameters and the flattening writes) and one pass of defaults.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"
#include "tests/support/CoreComposition.h"
#include "windows/addons/VeQ.h"

namespace {

class NullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
};

enum : int { kEffect = 87, kParam1 = 16, kType = 49, kUtility = 53, kAddOn = 346 };

void write(TMemAPI& s, int element, int param, int channel, int value) {
  s.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value, s.dirtyAllWOsmFlags());
}

void deliver() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

std::unique_ptr<TMemAPI> makeServer() {
  auto s = std::make_unique<TMemAPI>(nullptr, withCoreParts());
  s->assignTransport(new NullTransport());
  write(*s, kAddOn, 0, 56, 1);
  write(*s, kEffect, kUtility, 0, 1);
  write(*s, kEffect, kType, 0, 56);
  deliver();
  return s;
}

VeqHelper* openEditor(TMemAPI& server, QWidget* parent = nullptr) {
  auto* w = new VeqHelper(parent);
  server.assignServerChannel(w, 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w);
  w->show();
  w->effectChanged();
  return w;
}

void paint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  w->render(&image);
}

// Every EQ parameter away from its default (from the console: nothing is sent).
void spread(TMemAPI& s, int round) {
  for (int p = kParam1; p < kParam1 + 27; ++p) {
    const int lo = s.getIndParamMin(kEffect, unsigned(p), 0);
    const int hi = s.getIndParamMax(kEffect, unsigned(p), 0);
    const int span = hi - lo + 1;
    write(s, kEffect, p, ~0, lo + (p * 7 + round) % (span > 0 ? span : 1));
  }
}

void BM_VeqOpen(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  auto server = makeServer();
  { std::unique_ptr<VeqHelper> warm(openEditor(*server)); }
  deliver();
  for (auto _ : state) {
    if (cold) QPixmapCache::clear();
    std::unique_ptr<VeqHelper> w(openEditor(*server));
    w->VEQGraphBG->hide();
    paint(w.get());
  }
  state.SetLabel(cold ? "pictures cleared" : "pictures cached");
}
BENCHMARK(BM_VeqOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VeqGraphPaint(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  spread(*server, 0);
  deliver();
  for (auto _ : state) paint(w->VEQGraphBG);
}
BENCHMARK(BM_VeqGraphPaint)->Unit(benchmark::kMillisecond);

void BM_VeqFoldBar(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  VeqHelper* w = openEditor(*server);
  QMdiSubWindow* sub = area.addSubWindow(w);
  sub->show();
  deliver();
  for (auto _ : state) {
    w->handleCloseBar();
    deliver();
  }
}
BENCHMARK(BM_VeqFoldBar)->Unit(benchmark::kMicrosecond);

void BM_VeqFlatPress(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  deliver();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    spread(*server, ++round);
    deliver();
    state.ResumeTiming();
    w->startFlatSeq();
    w->resetFlatTimer();
    deliver();
  }
}
BENCHMARK(BM_VeqFlatPress)->Unit(benchmark::kMicrosecond);

void BM_VeqDefaultPass(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  deliver();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    spread(*server, ++round);
    deliver();
    state.ResumeTiming();
    w->VEQGraphBG->doDefault();
    deliver();
  }
}
BENCHMARK(BM_VeqDefaultPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_Utilities::reservePictureCache();  // as the editor does at start-up
  CAppServer::Instance();
  NS_Resources::initEditorArtwork();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
