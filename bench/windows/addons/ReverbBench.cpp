// The reverb editors on a real server, offscreen: opening an editor as the
// window manager does (bind, postInitialize, fonts, show, check, opening
// auto zoom) to its first paint, with the graph's own drawing and without it;
// the opening auto zoom alone, once with a new step and once keeping it;
// the drawer's jump from a saved layout and the room-size re-read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "bench/support/WindowBench.h"
#include "controls/AnimMenu.h"
#include "graphs/ReverbGraph.h"
#include "server/MemAPI.h"
#include "windows/addons/ReverbHelpers.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  enableAddOns(*s, {58, 59, 60});
  deliver();
  return s;
}

template <typename T>
std::unique_ptr<T> openEditor(TMemAPI& server, int type, void (T::*openingZoom)()) {
  auto w = openAddOn<T>(server, type);
  (w.get()->*openingZoom)();
  return w;
}

template <typename T>
void openLoop(benchmark::State& state, int type, void (T::*openingZoom)(), bool withGraph) {
  auto server = makeServer();
  openEditor(*server, type, openingZoom);
  deliver();
  for (auto _ : state) {
    auto w = openEditor(*server, type, openingZoom);
    if (!withGraph) w->parts().graph->hide();
    paint(w.get());
  }
}

void BM_ReverbOpenHall(benchmark::State& state) {
  openLoop(state, 58, &reverbEffect::HallOpeningAutoZoom, state.range(0) != 0);
}
BENCHMARK(BM_ReverbOpenHall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReverbOpenRoom(benchmark::State& state) {
  openLoop(state, 59, &reverbRoomEffect::RoomOpeningAutoZoom, state.range(0) != 0);
}
BENCHMARK(BM_ReverbOpenRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReverbOpenPlate(benchmark::State& state) {
  openLoop(state, 60, &reverbPlateEffect::PlateOpeningAutoZoom, state.range(0) != 0);
}
BENCHMARK(BM_ReverbOpenPlate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The slot alone. Arg 1: every call finds another step (the reverb time
// alternates between 0.4 s and 30 s between calls); arg 0: the step holds.
void BM_OpeningAutoZoom(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 58, &reverbEffect::HallOpeningAutoZoom);
  deliver();
  const bool alternate = state.range(0) != 0;
  int round = 0;
  for (auto _ : state) {
    if (alternate) {
      state.PauseTiming();
      write(*server, kEffect, kParam1, 0, (++round & 1) ? 69 : 1);
      state.ResumeTiming();
    }
    w->HallOpeningAutoZoom();
  }
}
BENCHMARK(BM_OpeningAutoZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A saved layout's menu status: the drawer jumps closed and open again.
void BM_DrawerJump(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 58, &reverbEffect::HallOpeningAutoZoom);
  deliver();
  for (auto _ : state) {
    w->setMenuStatus(0);
    w->setMenuStatus(1);
  }
}
BENCHMARK(BM_DrawerJump)->Unit(benchmark::kMicrosecond);

// The room-size slot: the Reverb Time field reads its value again.
void BM_RoomSizeReRead(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 58, &reverbEffect::HallOpeningAutoZoom);
  deliver();
  for (auto _ : state) w->HallRSizeChanged(0);
}
BENCHMARK(BM_RoomSizeReRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithArtwork();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
