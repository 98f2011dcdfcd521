// The patch matrix and the grid popup: a full repaint of the largest grid,
// a title canvas, building and binding one matrix to its first paint, a
// 251-choice popup from press to first paint, a burst changing every
// destination of the five patch-editor tables, and one second of console
// changes at the wire's full rate on one matrix.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/controls/BenchFixture.h"
#include "controls/MatrixCanvas.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchTitles.h"
#include "controls/Popup.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "tests/support/CoreComposition.h"

namespace {

using namespace NS_ControlsBench;

TMemAPI* server() {
  static std::unique_ptr<TMemAPI> s = makeServer();
  return s.get();
}

struct TTables {
  int rows, cols, table;
  CPatchMatrix::ConnectDirection direction;
};
const TTables kInput = {140, 150, 160, CPatchMatrix::ColToRow};
const TTables kAll[] = {kInput,
                        {141, 151, 161, CPatchMatrix::RowToCol},
                        {142, 152, 162, CPatchMatrix::RowToCol},
                        {142, 153, 163, CPatchMatrix::ColToRow},
                        {144, 151, 164, CPatchMatrix::ColToRow}};

QPixmap ball() {
  QPixmap p(9, 9);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setBrush(Qt::blue);
  painter.drawEllipse(0, 0, 8, 8);
  return p;
}

std::unique_ptr<CPatchMatrix> makeMatrix(const TTables& t, TMemAPI* on = server()) {
  auto m = std::make_unique<CPatchMatrix>(nullptr, "cPatchMatrix1");
  m->setSignalDirection(t.direction);
  m->setRowTitlesTableId(t.rows);
  m->setColTitlesTableId(t.cols);
  m->setMatrixTableId(t.table);
  m->setBallImg(ball());
  m->setNamedAddress(QStringLiteral("FEkChannelInput/kChannelIn"));
  on->assignServerChannel(m.get(), 0);
  return m;
}

// Patches every destination of the matrix to one source (spread over the
// sources, the next cell that shows a ball where a grey one stands or the
// model keeps another value), written to the model as the console would;
// returns the balls the canvas then shows.
int connectAll(CPatchMatrix* m) {
  CMatrixCanvas* canvas = m->canvas();
  const CPatchCommon* c = m->common();
  const bool vertical = canvas->vertical();
  const int n = vertical ? c->columns : c->rows, sources = vertical ? c->rows : c->columns;
  int balls = 0;
  for (int d = 0; d < n; ++d) {
    for (int k = 0; k < sources; ++k) {
      const int s = (d * 7 + k) % sources;
      const int column = vertical ? d : s, row = vertical ? s : d;
      if (!c->isEnablePatch(column, row)) continue;
      canvas->setConnectValueAt(d, canvas->table().positionToValue(column, row, vertical));
      if (canvas->ballPosition(d) >= 0) break;
    }
    balls += canvas->ballPosition(d) >= 0;
  }
  return balls;
}

void render(QWidget* w, QImage& image) {
  QPainter painter(&image);
  w->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
}

void BM_LargestGridFullRepaint(benchmark::State& state) {
  auto m = makeMatrix(kInput);
  const int balls = connectAll(m.get());
  CMatrixCanvas* canvas = m->canvas();
  QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) render(canvas, image);
  state.counters["columns"] = m->common()->columns;
  state.counters["rows"] = m->common()->rows;
  state.counters["grey"] = m->common()->disabled.size();
  state.counters["balls"] = balls;
}
BENCHMARK(BM_LargestGridFullRepaint)->Unit(benchmark::kMillisecond);

void BM_TitleCanvasRepaint(benchmark::State& state) {
  auto m = makeMatrix(kInput);
  const bool rows = state.range(0) == 0;
  QWidget* canvas = rows ? static_cast<QWidget*>(m->rowTitleCanvas())
                         : static_cast<QWidget*>(m->colTitleCanvas());
  // The whole canvas is visible.
  canvas->parentWidget()->resize(canvas->size());
  QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) render(canvas, image);
}
BENCHMARK(BM_TitleCanvasRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each matrix is the first on its server, so every observer key is new.
void BM_BuildBindFirstPaint(benchmark::State& state) {
  QImage image(1200, 1100, QImage::Format_ARGB32_Premultiplied);
  int keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = makeServer();
    const int before = fresh->observerCount();
    state.ResumeTiming();
    auto m = makeMatrix(kInput, fresh.get());
    m->resize(1200, 1100);
    render(m.get(), image);
    state.PauseTiming();
    keys = fresh->observerCount() - before;
    m.reset();
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["new observer keys"] = keys;
}
BENCHMARK(BM_BuildBindFirstPaint)->Unit(benchmark::kMillisecond);

void BM_Popup251PressToFirstPaint(benchmark::State& state) {
  QWidget host;
  auto* popup = new CPopup(&host, "popup");
  popup->assignServer(server(), 0);
  popup->setTableId(2100);
  popup->setSelection(3);
  QImage image;
  for (auto _ : state) {
    popup->dynamicPopup();
    CPopupItem* item = popup->popupWindow();
    if (image.size() != item->size())
      image = QImage(item->size(), QImage::Format_ARGB32_Premultiplied);
    render(item, image);
    state.PauseTiming();
    delete item;
    state.ResumeTiming();
  }
  state.counters["choices"] = popup->count();
}
BENCHMARK(BM_Popup251PressToFirstPaint)->Unit(benchmark::kMillisecond);

// Every destination of the five tables changes; each canvas then repaints
// once (what its coalescing timer does).
void BM_BurstEveryDestination(benchmark::State& state) {
  std::vector<std::unique_ptr<CPatchMatrix>> matrices;
  for (const TTables& t : kAll) matrices.push_back(makeMatrix(t));
  std::vector<QImage> images;
  for (auto& m : matrices) images.emplace_back(m->canvas()->size(), QImage::Format_RGB32);
  int changes = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    changes = 0;
    for (auto& m : matrices) {
      CPatchCommon* c = m->common();
      const bool vertical = c->signalDirection == CPatchMatrix::RowToCol;
      const int n = vertical ? c->columns : c->rows, sources = vertical ? c->rows : c->columns;
      for (int d = 0; d < n; ++d, ++changes) {
        const int s = (d + round) % sources;
        m->canvas()->connectionChange(vertical ? d : s, vertical ? s : d);
      }
    }
    for (size_t i = 0; i < matrices.size(); ++i) render(matrices[i]->canvas(), images[i]);
  }
  state.counters["changes"] = changes;
}
BENCHMARK(BM_BurstEveryDestination)->Unit(benchmark::kMillisecond);

// One second of the wire: 223 changes to one matrix's destinations, observed
// by its canvas, with a repaint per coalescing period (50 in a second).
void BM_WireRateOneSecond(benchmark::State& state) {
  auto m = makeMatrix(kInput);
  CMatrixCanvas* canvas = m->canvas();
  QImage image(canvas->size(), QImage::Format_RGB32);
  const int rows = m->common()->rows;
  int v = 0;
  for (auto _ : state) {
    for (int i = 0; i < 223; ++i) {
      server()->setIndParam(105, 0, i % qMin(rows, 40), 1 + (v++ % 16), server()->dirtyAllFlags(),
                            ePostNone);
      if ((i + 1) * 50 / 223 != i * 50 / 223) {
        // The coalescing timer fires: one repaint.
        render(canvas, image);
      }
    }
  }
  state.counters["changes"] = 223;
}
BENCHMARK(BM_WireRateOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return NS_ControlsBench::run(argc, argv); }
