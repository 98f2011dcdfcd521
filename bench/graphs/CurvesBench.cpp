// Curve displays: the GUI thread's work to rebuild and repaint a curve after
// a change of one of its parameters, and a recall that changes every EQ and
// dynamics parameter of 20 strips.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/WindowBench.h"
#include "graphs/CompCurve.h"
#include "graphs/EqCurve.h"
#include "graphs/GEQCurve.h"
#include "graphs/GateCurve.h"
#include "model/ElementIds.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "shell/EditorServer.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/GraphicEqStandIn.h"

namespace {

std::unique_ptr<TMemAPI> makeServer() {
  auto s = NS_WindowBench::newServer();
  QCoreApplication::sendPostedEvents();
  return s;
}

const QString kCompAddress = QStringLiteral(
    "FEkInputComp/kCompThreshold;08FEkBusComp/kCompThreshold;0CFEkAUXComp/kCompThreshold;"
    "08FEkMatrixComp/kCompThreshold;02FEkStereoComp/kCompThreshold");
const QString kEqAddress =
    QStringLiteral("FEkInputEQ;08FEkBusEQ;0CFEkAUXEQ;08FEkMatrixEQ;02FEkStereoEQ");

QPixmap background(int w, int h) {
  QPixmap p(w, h);
  p.fill(QColor(11, 13, 15));
  return p;
}

// A model change that no observer hears: the benchmark delivers it itself.
void quietWrite(TMemAPI* server, int element, int param, int channel, int value) {
  server->raiseTriggerSuppress();
  server->setIndParam(element, param, channel, value, server->dirtyAllFlags(), ePostNone);
  server->lowerTriggerSuppress();
}

// Rebuild plus repaint of a compressor curve after a threshold change.
void BM_CompCurveChange(benchmark::State& state) {
  const int size = int(state.range(0));
  auto server = makeServer();
  QWidget window;
  auto* curve = new CCompCurve(&window, "comp");
  curve->resize(size, size);
  curve->setBackgroundPicture(background(size, size));
  curve->setNamedAddress(kCompAddress);
  server->assignServerChannel(curve, 0);
  quietWrite(server.get(), elem::kInputComp, 6, 0, 5);
  quietWrite(server.get(), elem::kInputComp, 8, 0, 3);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  int threshold = -200;
  for (auto _ : state) {
    threshold = threshold == -200 ? -300 : -200;
    quietWrite(server.get(), elem::kInputComp, 9, 0, threshold);
    curve->reloadMemoryAPIValues();
    curve->render(&image);
  }
  state.counters["drawings"] = curve->rebuildCount();
}
BENCHMARK(BM_CompCurveChange)->Arg(91)->Arg(27)->Unit(benchmark::kMicrosecond);

void BM_GateCurveChange(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  auto* curve = new CGateCurve(&window, "gate");
  curve->resize(91, 91);
  curve->setNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
  server->assignServerChannel(curve, 0);
  quietWrite(server.get(), elem::kInputGate, 7, 0, -30);
  QImage image(91, 91, QImage::Format_ARGB32_Premultiplied);
  int threshold = -400;
  for (auto _ : state) {
    threshold = threshold == -400 ? -300 : -400;
    quietWrite(server.get(), elem::kInputGate, 10, 0, threshold);
    curve->reloadMemoryAPIValues();
    curve->render(&image);
  }
}
BENCHMARK(BM_GateCurveChange)->Unit(benchmark::kMicrosecond);

// Rebuild plus repaint of an EQ curve after a gain change, in both modes.
void BM_EqCurveChange(benchmark::State& state) {
  const int w = int(state.range(0)), h = w > 40 ? 103 : 25, mode = int(state.range(1));
  auto server = makeServer();
  QWidget window;
  auto* curve = new CEqCurve(&window, "eq");
  curve->resize(w, h);
  curve->setBackgroundPicture(background(w, h));
  curve->setNamedAddress(kEqAddress);
  server->assignServerChannel(curve, 0);
  quietWrite(server.get(), elem::kInputEQ, 0, 0, mode);
  for (int b = 0; b < 4; ++b) {
    quietWrite(server.get(), elem::kInputEQ, CEqCurve::qParam(b), 0, 10 + 8 * b);
    quietWrite(server.get(), elem::kInputEQ, CEqCurve::gParam(b), 0, 40 - 30 * b);
  }
  QCoreApplication::sendPostedEvents();
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  int gain = 60;
  for (auto _ : state) {
    gain = gain == 60 ? -60 : 60;
    quietWrite(server.get(), elem::kInputEQ, 3, 0, gain);
    curve->rebuild();
    curve->render(&image);
  }
}
BENCHMARK(BM_EqCurveChange)
    ->Args({206, 0})
    ->Args({206, 1})
    ->Args({33, 0})
    ->Args({33, 1})
    ->Unit(benchmark::kMicrosecond);

// A graphic-EQ gain change: the 31 bands summed and the bars drawn (a unit
// of the stand-in; this console has none).
void BM_GraphicEqChange(benchmark::State& state) {
  GraphicEqStandIn units;
  CoreServices services;
  services.graphicEq = &units;
  std::unique_ptr<TMemAPI> server(makeEditorServerWithShell(nullptr, nullptr, nullptr, services));
  QCoreApplication::sendPostedEvents();
  for (int b = 0; b < 31; ++b) units.store(4 + b, 0, (b * 37) % 300 - 150);
  QWidget window;
  auto* curve = new CGEQCurve(&window, "geq");
  curve->resize(571, 81);
  curve->setBackgroundPicture(background(571, 81));
  curve->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain1"));
  server->assignServerChannel(curve, 0);
  QImage image(571, 81, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    units.store(4 + 15, 0, units.value(4 + 15, 0) == 60 ? -60 : 60);
    curve->reloadMemoryAPIValues();
    curve->render(&image);
  }
}
BENCHMARK(BM_GraphicEqChange)->Unit(benchmark::kMicrosecond);

// A recall from the console changing every EQ and dynamics parameter of 20
// strips, each showing a 27-pixel compressor curve and a 33 x 25 EQ curve:
// the GUI thread's delivery of the memory task's alerts, the coalesced EQ
// redraws and the repaint of the 40 curves.
void BM_RecallTwentyStrips(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  std::vector<CCompCurve*> comps;
  std::vector<CEqCurve*> eqs;
  for (int s = 0; s < 20; ++s) {
    auto* strip = new QWidget(&window);
    auto* comp = new CCompCurve(strip, "comp");
    comp->resize(27, 27);
    comp->setBackgroundPicture(background(27, 27));
    comp->setNamedAddress(kCompAddress);
    auto* eq = new CEqCurve(strip, "eq");
    eq->resize(33, 25);
    eq->setBackgroundPicture(background(33, 25));
    eq->setNamedAddress(kEqAddress);
    server->assignServerChannel(strip, s);
    comps.push_back(comp);
    eqs.push_back(eq);
  }
  NS_WindowBench::idleTask(server.get());
  QCoreApplication::sendPostedEvents();
  QImage compImage(27, 27, QImage::Format_ARGB32_Premultiplied);
  QImage eqImage(33, 25, QImage::Format_ARGB32_Premultiplied);
  int round = 0, eqDrawings = 0;
  for (auto _ : state) {
    ++round;
    // The recall's values, as console data (written without being sent back).
    for (int ch = 0; ch < 20; ++ch) {
      for (int p = 0; p <= 14; ++p) {
        const int lo = server->getIndParamMin(elem::kInputEQ, unsigned(p), ch);
        const int hi = server->getIndParamMax(elem::kInputEQ, unsigned(p), ch);
        server->setIndParamAndDirty(elem::kInputEQ, unsigned(p), ~ch,
                                    lo + (round * 7 + p + ch) % (hi - lo + 1),
                                    server->dirtyAllWOsmFlags());
      }
      for (int p = 0; p <= 9; ++p) {
        const int lo = server->getIndParamMin(elem::kInputComp, unsigned(p), ch);
        const int hi = server->getIndParamMax(elem::kInputComp, unsigned(p), ch);
        server->setIndParamAndDirty(elem::kInputComp, unsigned(p), ~ch,
                                    lo + (round * 5 + p + ch) % (hi - lo + 1),
                                    server->dirtyAllWOsmFlags());
      }
      for (int p = 0; p <= 10; ++p) {
        const int lo = server->getIndParamMin(elem::kInputGate, unsigned(p), ch);
        const int hi = server->getIndParamMax(elem::kInputGate, unsigned(p), ch);
        server->setIndParamAndDirty(elem::kInputGate, unsigned(p), ~ch,
                                    lo + (round * 3 + p + ch) % (hi - lo + 1),
                                    server->dirtyAllWOsmFlags());
      }
    }
    NS_WindowBench::idleTask(server.get());
    int before = 0;
    for (CEqCurve* eq : eqs) before += eq->rebuildCount();
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();  // the alerts
    QCoreApplication::sendPostedEvents();  // the coalesced EQ redraws
    for (int s = 0; s < 20; ++s) {
      comps[size_t(s)]->render(&compImage);
      eqs[size_t(s)]->render(&eqImage);
    }
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    int after = 0;
    for (CEqCurve* eq : eqs) after += eq->rebuildCount();
    eqDrawings += after - before;
  }
  state.counters["eq_redraws_per_curve"] = double(eqDrawings) / (20.0 * round);
}
BENCHMARK(BM_RecallTwentyStrips)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CAppServer::Instance();
  // The first server records the GUI thread, which meters and curves ask for.
  const auto server = makeServer();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
