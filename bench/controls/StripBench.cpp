// The image-strip controls: one repaint of each at form size (button, knob of
// 101 frames, panel, pop-up, fader, edit fields), a knob, fader and edit drag
// step and 1,000 digit-display values.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <vector>

#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/FaderImages.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/OnOffButtonImages.h"
#include "controls/strip/ShowDigit.h"
#include "controls/strip/SurroundPanel2.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"

namespace {

QPixmap strip(int w, int h, int n, bool sideBySide = false) {
  QPixmap p(sideBySide ? w * n : w, sideBySide ? h : h * n);
  QPainter painter(&p);
  for (int i = 0; i < n; ++i)
    painter.fillRect(sideBySide ? QRect(i * w, 0, w, h) : QRect(0, i * h, w, h),
                     QColor::fromHsv((i * 7) % 360, 200, 200));
  return p;
}

void repaintLoop(benchmark::State& state, QWidget* w, const std::function<void(int)>& change = {}) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    if (change) change(i++);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  state.counters["width"] = w->width();
  state.counters["height"] = w->height();
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, p, w->mapToGlobal(p),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(w, &e);
}

void BM_ButtonRepaint(benchmark::State& state) {
  COnOffButtonImages b(nullptr, "button");
  b.setImage(strip(31, 18, 3));
  repaintLoop(state, &b, [&](int i) { b.setChecked(i % 2 != 0); });
}
BENCHMARK(BM_ButtonRepaint)->Unit(benchmark::kMicrosecond);

void BM_Knob101Repaint(benchmark::State& state) {
  const QString path = QDir::temp().filePath(QStringLiteral("vireo_strip_bench_knob.png"));
  strip(23, 23, 101).save(path);
  CDialHighPrecision k(nullptr, "knob");
  k.setImageLookup(true);
  k.setnSubImages(101);
  k.setImageList(path);
  k.setRange(0, 100);
  repaintLoop(state, &k, [&](int i) { k.setValue(i % 101); });
}
BENCHMARK(BM_Knob101Repaint)->Unit(benchmark::kMicrosecond);

void BM_PanelRepaint(benchmark::State& state) {
  CSurroundPanel2 p(nullptr, "panel");
  p.setImage(strip(118, 125, 3));
  repaintLoop(state, &p, [&](int i) { p.changeSurroundMode(i % 4); });
}
BENCHMARK(BM_PanelRepaint)->Unit(benchmark::kMicrosecond);

void BM_PopUpRepaint(benchmark::State& state) {
  CIndicator pop(nullptr, "pop");
  pop.setGeometry(0, 0, 44, 13);
  pop.setFontImage(strip(5, 9, 20));
  pop.setFontBackPixmap(strip(44, 13, 1));
  pop.setValueDiv(25);
  pop.setValueFormat(QStringLiteral("%5.2f"));
  repaintLoop(state, &pop, [&](int i) { pop.setValue(i % 500); });
}
BENCHMARK(BM_PopUpRepaint)->Unit(benchmark::kMicrosecond);

void BM_FaderRepaint(benchmark::State& state) {
  CFaderImages f(nullptr, "fader");
  f.setOrientation(Qt::Horizontal);
  f.resize(174, 25);
  f.setThumbImage(strip(174, 25, 142));
  f.setSliderRange(QRect(0, 0, 174, 25));
  f.setRange(0, 127);
  repaintLoop(state, &f, [&](int i) { f.setValue(i % 128); });
}
BENCHMARK(BM_FaderRepaint)->Unit(benchmark::kMicrosecond);

void BM_EditFieldsRepaint(benchmark::State& state) {
  QWidget host;
  host.resize(60, 50);
  auto* e = new CEditSlider(&host, "edit");
  e->setGeometry(0, 0, 52, 14);
  e->setRange(0, 1000);
  auto* p = new CEditPan(&host, "pan");
  p->setGeometry(0, 16, 52, 14);
  auto* d = new CEditDigit(&host, "digit");
  d->setGeometry(0, 32, 52, 14);
  d->setDigits(3);
  d->setDigitImage(strip(6, 9, 10));
  host.show();
  QApplication::processEvents();
  QImage image(52, 14, QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    ++i;
    e->setValue(i % 1000);
    e->render(&image);
    p->setValue(i % 127);
    p->render(&image);
    d->setValue(i % 1000);
    d->render(&image);
  }
  state.counters["per field"] = 1.0 / 3;
}
BENCHMARK(BM_EditFieldsRepaint)->Unit(benchmark::kMicrosecond);

void BM_KnobDragStep(benchmark::State& state) {
  const QString path = QDir::temp().filePath(QStringLiteral("vireo_strip_bench_knob.png"));
  strip(23, 23, 101).save(path);
  CDialHighPrecision k(nullptr, "knob");
  k.setImageLookup(true);
  k.setnSubImages(101);
  k.setImageList(path);
  k.setRange(0, 1000);
  k.setValue(500);
  mouse(&k, QEvent::MouseButtonPress, QPoint(11, -200), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    const double a = ((i++ % 60) - 30) * M_PI / 180;
    mouse(&k, QEvent::MouseMove, QPoint(11 + int(300 * std::sin(a)), 11 - int(300 * std::cos(a))),
          Qt::LeftButton);
    k.repaint();
  }
}
BENCHMARK(BM_KnobDragStep)->Unit(benchmark::kMicrosecond);

void BM_FaderDragStep(benchmark::State& state) {
  CFaderImages f(nullptr, "fader");
  f.setOrientation(Qt::Horizontal);
  f.resize(174, 25);
  f.setThumbImage(strip(174, 25, 142));
  f.setSliderRange(QRect(0, 0, 174, 25));
  f.setRange(0, 127);
  f.show();
  mouse(&f, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    mouse(&f, QEvent::MouseMove, QPoint(5 + (i++ % 140), 5), Qt::LeftButton);
    f.repaint();
  }
}
BENCHMARK(BM_FaderDragStep)->Unit(benchmark::kMicrosecond);

void BM_EditDragStep(benchmark::State& state) {
  CEditSlider e(nullptr, "edit");
  e.resize(52, 14);
  e.setRange(0, 100000);
  e.setValue(50000);
  e.show();
  mouse(&e, QEvent::MouseButtonPress, QPoint(5, 7), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    mouse(&e, QEvent::MouseMove, QPoint(5, 7 - (i++ % 200)), Qt::LeftButton);
    e.repaint();
  }
}
BENCHMARK(BM_EditDragStep)->Unit(benchmark::kMicrosecond);

// Counts paint events per object while installed on the application.
class PaintTally : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints[o];
    return false;
  }
  QHash<QObject*, int> paints;
};

void BM_DigitThousandValues(benchmark::State& state) {
  CShowDigit d(nullptr, "digits");
  d.resize(40, 12);
  d.setDigitImage(strip(10, 9, 10));
  d.setUpdateInterval(1000000);
  d.show();
  QApplication::processEvents();
  PaintTally tally;
  qApp->installEventFilter(&tally);
  int total = 0;
  for (auto _ : state) {
    tally.paints.clear();
    for (int i = 1; i <= 1000; ++i) d.setValue(total + i);
    total += 1000;
    d.timerUpdate();
    QApplication::processEvents();
  }
  qApp->removeEventFilter(&tally);
  state.counters["paints per 1000 values"] = tally.paints.value(&d);
}
BENCHMARK(BM_DigitThousandValues)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CAppServer::Instance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
