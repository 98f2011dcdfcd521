// The tape deck's reels: the share of one core the GUI thread spends while
// the editor is shown (offscreen) and its reel animation runs, at half and
// at full playback speed, with the old and the new reels. Each pass runs the
// event loop for two seconds of wall time; "gui_share" is the GUI thread's
// CPU time over that wall time, in per cent of one core.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMovie>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <memory>

#include "bench/support/WindowBench.h"
#include "binding/RepaintPacer.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"
#include "shell/EditorServer.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/CoreComposition.h"
#include "windows/addons/TapeTwin.h"

namespace {

using namespace NS_WindowBench;

enum : int { kTapeType = 57 };

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arguments: 0 half speed, 1 full speed; 0 old reels, 1 new reels.
void BM_ReelsCpuShare(benchmark::State& state) {
  std::unique_ptr<TMemAPI> server(makeEditorServerWithShell(nullptr, nullptr, nullptr));
  CapturingAdapter* midi = CapturingAdapter::make();
  midi->setOnline(false);  // nothing kept
  server->assignTransport(midi);
  enableAddOns(*server, {kTapeType});
  write(*server, kEffect, kType, 0, kTapeType);
  QCoreApplication::sendPostedEvents();

  TapeTwin w;
  server->assignServerChannel(&w, 0);
  w.postInitialize(*server);
  w.show();
  w.effectChanged();
  w.setPlaybackSpeed(state.range(0) != 0);
  w.tapeMovie->toggleMovie(state.range(1) != 0);
  QCoreApplication::processEvents();

  QMovie* movie = w.tapeMovie->movie();
  const int frame0 = movie ? movie->currentFrameNumber() : -1;
  int frames = 0;
  if (movie) QObject::connect(movie, &QMovie::frameChanged, movie, [&frames](int) { ++frames; });

  double share = 0;
  for (auto _ : state) {
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    const double cpu0 = threadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    loop.exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    share += (threadCpuSeconds() - cpu0) / wall;
  }
  state.counters["gui_share"] = 100.0 * share / double(state.iterations());
  // Frames shown per second: the animation really ran.
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(state.range(0) ? "full speed" : "half speed") +
                 (state.range(1) ? ", new reels" : ", old reels") +
                 (frame0 < 0 ? ", no movie" : ""));
}
BENCHMARK(BM_ReelsCpuShare)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  NS_Utilities::reservePictureCache();  // as the editor does at start-up
  NS_Utilities::paceRepaints();
  CAppServer::Instance();
  NS_Resources::initEditorArtwork();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
