// The image-strip controls: one repaint of each at form size (button, knob of
// 101 frames, panel, pop-up, fader, edit fields), a knob, fader and edit drag
// step, 1,000 digit-display values, 1,000 console changes from a worker
// thread over 100 bound controls, and a 70-control form built, bound and
// painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "bench/controls/BenchFixture.h"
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

using namespace NS_ControlsBench;

// Times image-strip controls as they paint into a QImage, follow a synthetic drag or take changes
// through a server. strip() generates coloured frames, so only the knob needs a picture file,
// which knobFile() writes. The single-control repaint benchmarks hand repaintLoop() a function
// that sets a new value before each painting, while the drag benchmarks send one press and then a
// move per iteration through mouse(). The bound benchmarks build TBoundStrip groups, whose
// controls get their addresses before assignServerChannel() gives the group's widget a channel.
QPixmap strip(int w, int h, int n, bool sideBySide = false) {
  QPixmap p(sideBySide ? w * n : w, sideBySide ? h : h * n);
  QPainter painter(&p);
  for (int i = 0; i < n; ++i)
    painter.fillRect(sideBySide ? QRect(i * w, 0, w, h) : QRect(0, i * h, w, h),
                     QColor::fromHsv((i * 7) % 360, 200, 200));
  return p;
}

// The static directory lasts until the process ends, so the first call draws and saves the PNG, 23
// wide and 23 * 101 = 2323 high, and later calls only return its path. It draws on a QPixmap, so
// the application must exist by then.
QString knobFile() {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("strip_bench_knob.png"));
  if (!QFile::exists(path)) strip(23, 23, 101).save(path);
  return path;
}

// A 23 x 23 knob of 101 frames read from the knob strip's file.
void setUpKnob(CDialHighPrecision& k, const QString& file) {
  k.setImageLookup(true);
  k.setnSubImages(101);
  k.setImageList(file);
}

// change(i) runs inside the timed loop with i = 0, 1, 2 and so on, so the setter's cost counts
// along with the painting. The image takes the widget's size once, on entry: callers must set
// pictures and geometry first. With an empty change the same state is painted again.
void repaintLoop(benchmark::State& state, QWidget* w, const std::function<void(int)>& change = {}) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    if (change) change(i++);
    // Without DrawWindowBackground the window background is left out. The image is not cleared
    // between passes, so where a control paints nothing the earlier pixels stay.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  state.counters["width"] = w->width();
  state.counters["height"] = w->height();
}

// sendEvent() delivers at once, so the handler has run when this returns. A move names no button
// of its own, only the held ones in buttons, as Qt defines it.
void mouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, p, w->mapToGlobal(p),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(w, &e);
}

void BM_ButtonRepaint(benchmark::State& state) {
  COnOffButtonImages b(nullptr, "button");
  b.setImage(strip(31, 18, 3));
  // Odd passes check the button and even ones uncheck it, so no two successive passes ask for the
  // same state.
  repaintLoop(state, &b, [&](int i) { b.setChecked(i % 2 != 0); });
}
BENCHMARK(BM_ButtonRepaint)->Unit(benchmark::kMicrosecond);

void BM_Knob101Repaint(benchmark::State& state) {
  CDialHighPrecision k(nullptr, "knob");
  setUpKnob(k, knobFile());
  k.setRange(0, 100);
  // There are as many values as frames: 0 to 100, then back to 0.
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
  // One image serves the three fields in turn because each is 52 x 14; a field of another size
  // would need its own.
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
  // An iteration paints three fields, so its time times this factor is the mean per field: 30 us
  // becomes 10 us.
  state.counters["per field"] = 1.0 / 3;
}
BENCHMARK(BM_EditFieldsRepaint)->Unit(benchmark::kMicrosecond);

void BM_KnobDragStep(benchmark::State& state) {
  CDialHighPrecision k(nullptr, "knob");
  setUpKnob(k, knobFile());
  k.setRange(0, 1000);
  k.setValue(500);
  mouse(&k, QEvent::MouseButtonPress, QPoint(11, -200), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    // The angle goes from -30 to 29 degrees, one degree a step, then jumps back. Zero is straight
    // up: i = 30 gives the point (11, 11 - 300) = (11, -289). At a radius of 300 a degree is about
    // 5 pixels, so truncation to int does not swallow a step.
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
  // The fader must be visible, since repaint() does nothing on a hidden widget.
  f.show();
  mouse(&f, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    // The pointer moves right one pixel a step, from x = 5 to 144, then jumps back to 5.
    mouse(&f, QEvent::MouseMove, QPoint(5 + (i++ % 140), 5), Qt::LeftButton);
    f.repaint();
  }
}
BENCHMARK(BM_FaderDragStep)->Unit(benchmark::kMicrosecond);

void BM_EditDragStep(benchmark::State& state) {
  CEditSlider e(nullptr, "edit");
  e.resize(52, 14);
  e.setRange(0, 100000);
  // Starting halfway leaves the drag equal room towards both ends of the range.
  e.setValue(50000);
  e.show();
  mouse(&e, QEvent::MouseButtonPress, QPoint(5, 7), Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    // The pointer climbs from y = 7 to -192, far outside the 14-pixel field, then returns to the
    // press point.
    mouse(&e, QEvent::MouseMove, QPoint(5, 7 - (i++ % 200)), Qt::LeftButton);
    e.repaint();
  }
}
BENCHMARK(BM_EditDragStep)->Unit(benchmark::kMicrosecond);

void BM_DigitThousandValues(benchmark::State& state) {
  CShowDigit d(nullptr, "digits");
  d.resize(40, 12);
  d.setDigitImage(strip(10, 9, 10));
  // The interval is meant to outlast the measurement, so that the explicit timerUpdate() below,
  // once per 1,000 values, takes the place of the control's own timer.
  d.setUpdateInterval(1000000);
  d.show();
  QApplication::processEvents();
  TPaintTally tally;
  qApp->installEventFilter(&tally);
  int total = 0;
  for (auto _ : state) {
    // Cleared on each pass, so the counter reported at the end holds the paints of the last 1,000
    // values, not a running sum.
    tally.paints.clear();
    // Values go on from the previous pass, 1 to 1000 and then 1001 to 2000, so each one differs
    // from the one before.
    for (int i = 1; i <= 1000; ++i) d.setValue(total + i);
    total += 1000;
    d.timerUpdate();
    QApplication::processEvents();
  }
  qApp->removeEventFilter(&tally);
  state.counters["paints per 1000 values"] = tally.paints.value(&d);
}
BENCHMARK(BM_DigitThousandValues)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------- bound strips

// One input strip of image-strip controls: a fader, two knobs, the channel
// on button and the delay-time edit field, 5 controls.
struct TBoundStrip {
  // Must equal the number of controls the constructor adds: the message generator and the control
  // counter both rely on it.
  static constexpr int kControls = 5;
  // The parameters they show: (element, parameter, values).
  static constexpr int kParams[kControls][3] = {
      {27, 0, 1024}, {31, 3, 37}, {31, 10, 37}, {25, 0, 2}, {32, 3, 2000}};

  // The struct owns nothing: the parent owns widget, and widget owns the controls. Copies made
  // when a vector of strips grows therefore leave the widgets alone, and deleting the parent frees
  // them all.
  TBoundStrip(QWidget* parent, const QString& knobs, int x) : widget(new QWidget(parent)) {
    widget->setGeometry(x, 0, 60, 300);
    auto* fader = new CFaderImages(widget, "fader");
    fader->setGeometry(20, 120, 25, 174);
    fader->setThumbImage(strip(25, 174, 1));
    fader->setSliderRange(QRect(0, 0, 25, 174));
    fader->setNamedAddress(QStringLiteral("FEkInputFader"));
    controls.push_back(fader);
    int y = 0;
    for (const char* k : {"kEQLowG", "kEQHiMidG"}) {
      auto* knob = new CDialHighPrecision(widget, "knob");
      setUpKnob(*knob, knobs);
      knob->move(4, y);
      knob->setNamedAddress(QStringLiteral("FEkInputEQ/") + QLatin1String(k));
      controls.push_back(knob);
      y += 26;
    }
    auto* on = new COnOffButtonImages(widget, "on");
    on->setImage(strip(31, 18, 3));
    on->move(4, 56);
    on->setNamedAddress(QStringLiteral("FEkInputChannelOn/kChannelOn"));
    controls.push_back(on);
    auto* delay = new CEditSlider(widget, "delay");
    delay->setGeometry(4, 80, 52, 14);
    delay->setNamedAddress(QStringLiteral("FEkInputDelay/kInDelayTime"));
    controls.push_back(delay);
  }
  QWidget* widget;
  std::vector<QWidget*> controls;
};

// 1,000 console changes through the read entry on a worker thread over 100
// bound controls (20 strips), ten to each; the GUI thread then delivers them
// and paints. Measured: the GUI thread's part.
void BM_WorkerChangesOver100Controls(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  window.resize(20 * 60, 300);
  const QString knobs = knobFile();
  std::vector<TBoundStrip> strips;
  std::vector<QWidget*> controls;
  for (int ch = 0; ch < 20; ++ch) {
    strips.emplace_back(&window, knobs, ch * 60);
    // Only the strip's container is passed. The addresses of the controls inside were set by the
    // constructor, so they are in place before the channel is.
    server->assignServerChannel(strips.back().widget, ch);
    controls.insert(controls.end(), strips.back().controls.begin(), strips.back().controls.end());
  }
  window.show();
  QApplication::processEvents();
  auto messages = [&](int round) {
    TMessages out;
    for (int i = 0; i < 1000; ++i) {
      const int* p = TBoundStrip::kParams[i % TBoundStrip::kControls];
      const int ch = (i / TBoundStrip::kControls) % 20;
      // i % 5 picks the parameter, i / 5 the strip, and i / 100 counts the passes over all 100
      // controls. In round 0 a control thus gets 1, 2, up to 10, and in round 1 it gets 12 to 21,
      // each modulo its number of values. Within a burst no change repeats the control's previous
      // value, even for the on button with its two values.
      const int v = (round * 11 + i / 100 + 1) % p[2];
      std::vector<unsigned char> m(32);
      // The returned length trims the buffer to the message, which must fit in the 32 bytes.
      m.resize(size_t(server->buildParamChangeMsg(m.data(), p[0], p[1], ch, v)));
      out.push_back(std::move(m));
    }
    return out;
  };
  runWorkerBursts(state, server.get(), controls, messages);
}
// With manual time the result is what runWorkerBursts() reports for each iteration, not the wall
// time of the loop, which would include the worker's part.
BENCHMARK(BM_WorkerChangesOver100Controls)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A form of 70 image-strip controls (14 strips) built, bound to the server
// and painted once. Arg 1 empties the picture caches first (a first load:
// the knob strip is read from its file by every knob in both cases).
void BM_Form70BuildBindPaint(benchmark::State& state) {
  auto server = makeServer();
  const QString knobs = knobFile();
  QImage image(14 * 60, 300, QImage::Format_ARGB32_Premultiplied);
  int controls = 0;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.PauseTiming();
      QPixmapCache::clear();
      state.ResumeTiming();
    }
    // Drawing the fader and button pictures in the TBoundStrip constructor is part of the measured
    // build. The form is never shown; render() paints it straight into the image.
    auto form = std::make_unique<QWidget>();
    form->resize(image.size());
    std::vector<TBoundStrip> strips;
    for (int ch = 0; ch < 14; ++ch) {
      strips.emplace_back(form.get(), knobs, ch * 60);
      server->assignServerChannel(strips.back().widget, ch);
    }
    form->render(&image);
    controls = int(strips.size()) * TBoundStrip::kControls;
    state.PauseTiming();
    // Deleting the form destroys the 70 controls outside the timing. The pointers left in strips
    // dangle from here on and must not be used.
    form.reset();
    state.ResumeTiming();
  }
  state.counters["controls"] = controls;
}
BENCHMARK(BM_Form70BuildBindPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return NS_ControlsBench::run(argc, argv); }
