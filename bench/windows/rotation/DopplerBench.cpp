// The auto-doppler editor on a real server, offscreen: the window built,
// bound, initialised and painted; the field's path sampling at 1,000 km/h
// over a 2-minute span and with the transit 20 minutes away, and over the
// whole 27-bit tick range at 3 km/h (buffer memory reported); the field and
// pitch graph repaints; the pitch computation; 1,000 changes from a worker
// thread delivered, with the paints of each view per pass counted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/AutoDopplerField.h"
#include "windows/rotation/PitchGraph.h"

namespace {

using namespace NS_WindowBench;

// One of the effect unit's parameters, written for every unit.
void fx(TMemAPI& s, int raw, int value) { write(s, kEffect, raw, ~0, value); }

void time(TMemAPI& s, int highRaw, int value) {
  fx(s, highRaw + 1, value & 0x3FFF);
  fx(s, highRaw, (value >> 14) & 0x3FFF);
}

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  forceAddOnType(*s, 63);
  const int values[][2] = {{16, 93},  {17, 1},   {20, 3200}, {21, 3350},
                           {22, 200}, {23, 110}, {42, 6400}, {43, 6550}};
  for (const auto& v : values) fx(*s, v[0], v[1]);
  time(*s, 32, 0);
  time(*s, 34, 600);
  time(*s, 36, 1200);
  QCoreApplication::sendPostedEvents();
  return s;
}

std::unique_ptr<AutoDoppler> open(TMemAPI& server) { return openWindow<AutoDoppler>(server); }

void BM_WindowOpenedAndPainted(benchmark::State& state) {
  auto server = makeServer();
  QImage target(828, 334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    auto w = open(*server);
    w->render(&target);
    deliver();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_WindowOpenedAndPainted)->Unit(benchmark::kMillisecond);

// calcFieldArea at 1,000 km/h: arg 0 a 2-minute span through the transit,
// arg 1 the transit 20 minutes after the start (and the end).
void BM_CalcFieldArea1000(benchmark::State& state) {
  auto server = makeServer();
  fx(*server, 16, 127);
  if (state.range(0) == 0) {
    time(*server, 32, 0);
    time(*server, 34, 36000);
    time(*server, 36, 72000);
  } else {
    time(*server, 32, 0);
    time(*server, 34, 720000);
    time(*server, 36, 0);
  }
  auto w = open(*server);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  for (auto _ : state) f->calcFieldArea();
  state.counters["samples"] = double(AutoDopplerHelpers::getSoundSourcePosBuffer(0).size());
}
BENCHMARK(BM_CalcFieldArea1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole tick range 0-134,217,727 at 3 km/h, with the buffer's memory.
void BM_CalcPointsWholeRange(benchmark::State& state) {
  auto server = makeServer();
  fx(*server, 16, 0);
  auto w = open(*server);
  time(*server, 32, 0);
  time(*server, 34, 0);
  time(*server, 36, 0x7FFFFFF);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  for (auto _ : state) f->calcPoints();
  const size_t n = AutoDopplerHelpers::getSoundSourcePosBuffer(0).size();
  state.counters["samples"] = double(n);
  state.counters["buffer_MB"] = double(n * sizeof(AutoDopplerHelpers::Point)) / (1 << 20);
  AutoDopplerHelpers::getSoundSourcePosBuffer(0).clear();
  AutoDopplerHelpers::getSoundSourcePosBuffer(0).shrink_to_fit();
}
BENCHMARK(BM_CalcPointsWholeRange)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Repaint(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->show();
  deliver();
  QWidget* target = state.range(0) == 0 ? static_cast<QWidget*>(w->cAutoDopplerField1)
                                        : static_cast<QWidget*>(w->PitchGraph);
  QImage image(target->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CalculatePitch(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->hide();  // the graph's own repaint is left out
  for (auto _ : state) w->PitchGraph->calculatePitch();
}
BENCHMARK(BM_CalculatePitch)->Unit(benchmark::kMicrosecond);

// 1,000 changes of the unit's parameters made on a worker thread, then the
// GUI thread's delivery of them (the time measured is the GUI side).
void BM_WorkerChangesDelivered(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->show();
  deliver();
  TPaintCounter field(w->cAutoDopplerField1), graph(w->PitchGraph);
  const int passes = deliverWorkerChanges(
      state, *server, [&server](int i) { fx(*server, 20 + i % 2, 3100 + i % 200); });
  state.counters["field_paints_per_pass"] = double(field.paints) / passes;
  state.counters["graph_paints_per_pass"] = double(graph.paints) / passes;
}
BENCHMARK(BM_WorkerChangesDelivered)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  NS_WindowBench::preferOffscreen();
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
