// The reverb editors on a real server, offscreen: opening an editor as the
// window manager does (bind, postInitialize, fonts, show, check, opening
// auto zoom) to its first paint, with the graph's own drawing and without it;
// the opening auto zoom alone, once with a new step and once keeping it;
// the drawer's jump from a saved layout and the room-size re-read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "controls/AnimMenu.h"
#include "graphs/ReverbGraph.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"
#include "tests/support/CoreComposition.h"
#include "windows/addons/ReverbHelpers.h"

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
  for (int type : {58, 59, 60}) write(*s, kAddOn, 0, type, 1);
  write(*s, kEffect, kUtility, 0, 1);
  deliver();
  return s;
}

template <typename T>
std::unique_ptr<T> openEditor(TMemAPI& server, int type, void (T::*openingZoom)()) {
  write(server, kEffect, kType, 0, type);
  auto w = std::make_unique<T>();
  server.assignServerChannel(w.get(), 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w.get());
  w->show();
  w->effectChanged();
  (w.get()->*openingZoom)();
  return w;
}

void paint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  w->render(&image);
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
  NS_Utilities::reservePictureCache();  // as the editor does at start-up
  CAppServer::Instance();
  NS_Resources::initEditorArtwork();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
