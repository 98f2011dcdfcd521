// The modulation pedal editors on a real server, offscreen: opening each
// pedal to its first paint (pictures cached), one knob step with its value
// pop-up's text and paint, and the vintage phaser's colour-knob artwork swap
// caused by a stage step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "bench/support/WindowBench.h"
#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/Indicator.h"
#include "server/MemAPI.h"
#include "windows/addons/Phasers.h"
#include "windows/addons/Zud100.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  enableAddOns(*s, {65, 66, 67});
  deliver();
  return s;
}

template <typename T, int Type>
void BM_OpenPedal(benchmark::State& state) {
  auto server = makeServer();
  openToFirstPaint<T>(state, *server, Type);
}
BENCHMARK_TEMPLATE(BM_OpenPedal, Zud100, 65)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenPedal, VintagePhaser, 66)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenPedal, DualPhaser, 67)->Unit(benchmark::kMillisecond);

// One step of a knob as a drag makes it: the value written to the model, the
// pop-up's value and text, and the pop-up painted. Arg 0: the vintage
// phaser's manual knob (two-decimal table), 1: the Zud100 speed knob (rates).
void BM_KnobStepWithPopupText(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<PedalEditorFrame> w;
  const char* knobName;
  const char* popName;
  if (state.range(0) == 0) {
    w = openAddOn<VintagePhaser>(*server, 66);
    knobName = "cDialHighPrecision_MANUAL";
    popName = "cIndicator_MANUAL";
  } else {
    w = openAddOn<Zud100>(*server, 65);
    knobName = "cDialSwitch_SPEED";
    popName = "cIndicator_SPEED";
  }
  deliver();
  auto* knob = w->findChild<CDialHighPrecision*>(QLatin1String(knobName));
  auto* pop = w->findChild<CIndicator*>(QLatin1String(popName));
  pop->absDisplayBegin();  // held under the pointer: no timer per step
  QImage image(pop->size(), QImage::Format_ARGB32_Premultiplied);
  int v = 1;
  for (auto _ : state) {
    v = v >= 250 ? 1 : v + 1;
    knob->setValue(v);
    pop->render(&image);
  }
  state.SetLabel(pop->displayText().toStdString());
}
BENCHMARK(BM_KnobStepWithPopupText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A stage step that switches the colour knob between its active and inactive
// strips (48 x 2805 each), the colour knob painted after it.
void BM_ColourKnobSwap(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<VintagePhaser>(*server, 66);
  deliver();
  auto* stage = w->findChild<CDialHighPrecision*>(QLatin1String("cDialHighPrecision_STAGE"));
  auto* colour = w->findChild<CDialHighPrecision*>(QLatin1String("cDialHighPrecision_COLOR"));
  QImage image(colour->size(), QImage::Format_ARGB32_Premultiplied);
  int s = 0;
  for (auto _ : state) {
    s = s == 3 ? 0 : 3;  // mode off: 3 active, 0 inactive
    stage->setValue(s);
    colour->render(&image);
  }
  state.SetLabel(colour->imageList().toStdString());
}
BENCHMARK(BM_ColourKnobSwap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithArtwork();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
