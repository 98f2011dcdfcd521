// The second control set: one repaint of each control at form size, a burst
// of console changes over 200 bound controls, a time-code message on the
// MIDI thread, a pad drag step and a name-editor keystroke.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/controls/BenchFixture.h"
#include "controls/AnimMenu.h"
#include "controls/DecorationPanel.h"
#include "controls/NameEditor.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchEffect.h"
#include "controls/PixmapSwitcher.h"
#include "controls/PullDownMenu.h"
#include "controls/RadioButton.h"
#include "controls/StateDisplayWidget.h"
#include "controls/Surround.h"
#include "controls/TextSlider.h"
#include "controls/TimeDisplay.h"
#include "controls/ToggleControl.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "tests/support/CoreComposition.h"

namespace {

using namespace NS_ControlsBench;

// Runs Google Benchmark cases that drive Qt widgets in three ways: rendering into an image through
// repaintLoop, feeding parameter or time-code messages to a server from a worker thread, and
// sending synthetic mouse and key events. A case builds its widgets and pictures before it enters
// the timing loop, so the setup stays out of the result. Where controls are bound, the named
// address is set first and the server channel is assigned afterwards. Picture lists are written as
// files to one temporary directory that lasts for the whole process, because the controls take
// file names.
QString tempPath(const QString& name) {
  // Being static, the directory is created on the first call and removed with its files at process
  // exit, so paths handed to controls stay valid through all the cases.
  static QTemporaryDir dir;
  return dir.filePath(name);
}

// A newly made QPixmap has undefined pixels; the fill gives the same picture on every run. QPixmap
// needs the QApplication to exist, so this can't be used for static data.
QPixmap solid(int w, int h, QColor c = Qt::darkGray) {
  QPixmap p(w, h);
  p.fill(c);
  return p;
}

// Saves n pictures of one size; returns their names joined with ";".
QString pictureList(const char* stem, int n, int w, int h) {
  QStringList names;
  for (int i = 0; i < n; ++i) {
    // The stem and index form the file name, so a second list with the same stem overwrites the
    // first. That is why the burst case uses stems of its own.
    const QString path = tempPath(QStringLiteral("%1_%2.png").arg(QLatin1String(stem)).arg(i));
    // Hues are 30 degrees apart: the longest list here has 9 pictures and ends at 240. With 13
    // pictures the hue would reach 360, outside the 0 to 359 that QColor accepts.
    solid(w, h, QColor::fromHsv(i * 30, 200, 200)).save(path);
    names << path;
  }
  return names.join(QLatin1Char(';'));
}

// One repaint: the widget renders itself into an image of its size.
void repaintLoop(benchmark::State& state, QWidget* w, const std::function<void(int)>& change = {}) {
  // The image takes the widget's size once, before the loop, so callers must finish sizing the
  // widget first and the change callback must not resize it.
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    // An empty std::function tests false, so callers without a callback measure rendering alone.
    // With one, the cost of the change is part of the timed iteration. The index starts at 0 on
    // each call.
    if (change) change(i++);
    // render() paints synchronously and works on a widget that was never shown. Leaving out
    // DrawWindowBackground keeps the background fill out of the measurement.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  state.counters["width"] = w->width();
  state.counters["height"] = w->height();
}

// ------------------------------------------------------------ repaints

void BM_StateDisplayRepaint(benchmark::State& state) {
  StateDisplayWidget w(nullptr, "state");
  w.setImageList(pictureList("lamp", 9, 15, 15));
  w.resize(15, 15);
  // The modulus matches the nine pictures, and consecutive values differ, so no two frames in a
  // row ask for the same state.
  repaintLoop(state, &w, [&](int i) { w.setValue(i % 9); });
}
BENCHMARK(BM_StateDisplayRepaint)->Unit(benchmark::kMicrosecond);

void BM_SwitcherRepaint(benchmark::State& state) {
  CPixmapSwitcher w(nullptr, "switcher");
  w.setImageList(pictureList("deck", 8, 128, 64));
  // Starting at 1 makes the first index of the loop, 0, a real change. After that the loop cycles
  // through 0 to 3, the first four of the eight pictures.
  w.setCurrentImage(1);
  repaintLoop(state, &w, [&](int i) { w.setCurrentImage(i % 4); });
}
BENCHMARK(BM_SwitcherRepaint)->Unit(benchmark::kMicrosecond);

void BM_ToggleRepaint(benchmark::State& state) {
  CToggleControl w(nullptr, "toggle");
  w.setImageList(pictureList("switch", 5, 40, 16));
  // Alternates false and true, so from the second iteration on every frame follows a change of
  // state.
  repaintLoop(state, &w, [&](int i) { w.setState(i % 2 != 0); });
}
BENCHMARK(BM_ToggleRepaint)->Unit(benchmark::kMicrosecond);

void BM_RadioRepaint(benchmark::State& state) {
  CRadioButton w(nullptr, "radio");
  w.setOffState(solid(33, 11));
  w.setOnState(solid(33, 11, Qt::yellow));
  repaintLoop(state, &w, [&](int i) { w.setChecked(i % 2 != 0); });
}
BENCHMARK(BM_RadioRepaint)->Unit(benchmark::kMicrosecond);

void BM_PullDownRepaint(benchmark::State& state) {
  CPullDownMenu w(nullptr, "pulldown");
  w.setImageList(pictureList("tape", 4, 74, 18));
  w.setMenuItemList(QStringLiteral("Swiss 70;Swiss 78;Swiss 85;America 70"));
  w.resize(74, 18);
  // The index goes straight to the control without a mouse or a popup; 0 to 3 covers the four
  // pictures and the four menu items.
  repaintLoop(state, &w, [&](int i) { w.indexChanged(i % 4); });
}
BENCHMARK(BM_PullDownRepaint)->Unit(benchmark::kMicrosecond);

void BM_PadRepaint(benchmark::State& state) {
  CSurround w(nullptr, "pad");
  w.setPixmapBgnd(solid(268, 268));
  w.setPixmapMain(solid(13, 13, Qt::yellow));
  repaintLoop(state, &w);
}
BENCHMARK(BM_PadRepaint)->Unit(benchmark::kMicrosecond);

void BM_DrawerStep(benchmark::State& state) {
  CAnimMenu w(nullptr, "drawer");
  w.setOpenImage(solid(298, 92, Qt::green));
  w.setMoveImage(solid(298, 92, Qt::red));
  w.setCloseImage(solid(298, 92, Qt::blue));
  // The animation has to be running before the loop, because the callback steps first and only
  // then looks at whether it has ended.
  w.startAnimation();
  repaintLoop(state, &w, [&](int) {
    // The step is made by hand, so the pace doesn't depend on a timer. Once a run ends it is
    // started again at once; otherwise the remaining iterations would render a drawer at rest.
    w.animProc();
    if (!w.isAnimating()) w.startAnimation();
  });
}
BENCHMARK(BM_DrawerStep)->Unit(benchmark::kMicrosecond);

void BM_TextSliderRepaint(benchmark::State& state) {
  CTextSlider w(nullptr, "slider");
  w.resize(33, 14);
  w.setRange(0, 20000);
  // Values run from 0 to 19999, so consecutive frames hold different numbers and the upper end of
  // the range itself is not reached.
  repaintLoop(state, &w, [&](int i) { w.setValue(i % 20000); });
}
BENCHMARK(BM_TextSliderRepaint)->Unit(benchmark::kMicrosecond);

void BM_EightTabStripRepaint(benchmark::State& state) {
  QWidget parent;
  parent.resize(1080, 500);
  // The parent owns the tab widget and deletes it when the function returns, so it must not be
  // deleted here.
  auto* w = new COrrTabWidget(&parent, "tabs");
  w->setTitleString(QStringLiteral("SCENE;CHANNEL;GATE;COMP;EQ;EFFECT;IN PATCH;OUT PATCH"));
  w->setGeometry(0, 0, 1060, 480);
  w->changeTab(3);
  repaintLoop(state, w);
}
BENCHMARK(BM_EightTabStripRepaint)->Unit(benchmark::kMicrosecond);

void BM_ItemListRepaint(benchmark::State& state) {
  CPatchEffect w(nullptr, "items");
  w.resize(120, 92);
  repaintLoop(state, &w);
}
BENCHMARK(BM_ItemListRepaint)->Unit(benchmark::kMicrosecond);

void BM_SurroundPanelRepaint(benchmark::State& state) {
  CSurroundPanel w(nullptr, "panel");
  w.setImage51(solid(430, 482));
  w.changeSurroundMode(2);
  repaintLoop(state, &w);
}
BENCHMARK(BM_SurroundPanelRepaint)->Unit(benchmark::kMicrosecond);

void BM_DecorationPanelRepaint(benchmark::State& state) {
  QWidget parent;
  parent.resize(800, 650);
  auto* w = new CDecorationPanel(&parent, "panel");
  w->setStoreSwVisible(true);
  w->setAlignClient(true);
  repaintLoop(state, w);
}
BENCHMARK(BM_DecorationPanelRepaint)->Unit(benchmark::kMicrosecond);

void BM_TimeDisplay60ptRepaint(benchmark::State& state) {
  // Declared before the display, so that the display, which is bound to it, is destroyed first.
  auto server = makeServer();
  CTimeDisplay w(nullptr, "timeDisplay");
  QFont f(QStringLiteral("Orrery Dot Font 3"));
  f.setPointSize(60);
  w.setFont(f);
  server->assignServerChannel(&w, 0);
  // The hint is asked for after the font is set, so that it can take the 60 point size into
  // account; repaintLoop then sizes its image from the result.
  w.resize(w.sizeHint());
  quint8 m[12] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0, 1, 2, 3, 4, 0xF7};
  repaintLoop(state, &w, [&](int i) {
    // Only the last byte before the closing 0xF7 changes. It stays between 0 and 29, below the
    // 0x80 limit for data bytes inside a SysEx message.
    m[10] = quint8(i % 30);
    // The bytes go directly to the display, so the server's read path is not part of this figure.
    w.process(m, 0, 0);
  });
}
BENCHMARK(BM_TimeDisplay60ptRepaint)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------- console burst

// 200 bound controls of this set on 40 strips: a state display (fader), a
// toggle (channel on), a text slider (delay time), a pull-down (surround
// direction) and a pad (surround X and Y) each.
void BM_ConsoleBurstOver200Controls(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  window.resize(1200, 900);
  // The pictures are written once and their names shared by all 40 strips, which avoids saving the
  // same files 40 times.
  const QString lamps = pictureList("burst_lamp", 9, 15, 15);
  const QString toggles = pictureList("burst_toggle", 2, 30, 14);
  const QString tapes = pictureList("burst_tape", 7, 40, 14);
  std::vector<QWidget*> controls;
  for (int ch = 0; ch < 40; ++ch) {
    auto* strip = new QWidget(&window);
    // Two rows of 20 strips, 60 pixels apart, fill the 1200 pixel width. Strip 25 lands in column
    // 5 of the second row, at x 300 and y 420.
    strip->setGeometry((ch % 20) * 60, (ch / 20) * 420, 58, 410);
    auto* s = new StateDisplayWidget(strip, "state");
    s->setImageList(lamps);
    s->setGeometry(2, 2, 15, 15);
    s->setNamedAddress(QStringLiteral("FEkInputFader"));
    auto* t = new CToggleControl(strip, "toggle");
    t->setImageList(toggles);
    t->move(2, 20);
    t->setNamedAddress(QStringLiteral("FEkInputChannelOn"));
    auto* d = new CTextSlider(strip, "delay");
    d->setGeometry(2, 40, 33, 14);
    d->setNamedAddress(QStringLiteral("FEkInputDelay/kInDelayTime"));
    auto* m = new CPullDownMenu(strip, "direction");
    m->setImageList(tapes);
    m->setMenuItemList(QStringLiteral("a;b;c;d;e;f;g"));
    m->setGeometry(2, 60, 40, 14);
    m->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundDirection"));
    auto* p = new CSurround(strip, "pad");
    p->setPixmapBgnd(solid(54, 54));
    p->setPixmapMain(solid(7, 7, Qt::yellow));
    p->move(2, 80);
    p->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
    // Assigning the strip takes in the controls below it, so this comes after all five exist and
    // have their addresses.
    server->assignServerChannel(strip, ch);
    // The casts give the braced list a single element type; five different pointer types would not
    // deduce.
    for (QWidget* c : {static_cast<QWidget*>(s), static_cast<QWidget*>(t), static_cast<QWidget*>(d),
                       static_cast<QWidget*>(m), static_cast<QWidget*>(p)})
      controls.push_back(c);
  }
  // Showing the window and draining the events gets the first layout and paint done before the
  // burst is measured.
  window.show();
  QApplication::processEvents();
  // 1,000 changes: five parameters of each strip, five rounds.
  const int params[][3] = {{27, 0, 1024}, {25, 0, 2}, {32, 3, 2000}, {36, 0, 7}, {36, 5, 127}};
  auto messages = [&](int round) {
    TMessages out;
    for (int i = 0; i < 1000; ++i) {
      const int* p = params[i % 5];
      // Five consecutive messages go to one strip, then the next strip follows. Message 200 is
      // back at strip 0, so a round passes over all strips five times.
      const int ch = (i / 5) % 40;
      // Successive passes raise the value by one: round 0 gives 1 to 5, or 1, 0, 1, 0, 1 for a
      // range of 2. Round 1 starts at 4, again one away from the 5 before it, so a parameter
      // differs from its previous value even across rounds.
      int v = (round * 3 + i / 200 + 1) % p[2];
      // This parameter is signed: the 127 values 0 to 126 are shifted to -63 to 63.
      if (p[0] == 36 && p[1] == 5) v -= 63;
      std::vector<unsigned char> m(32);
      // The call returns the length it wrote into the 32 byte buffer, and the vector is then cut
      // to it so that no padding is sent.
      const int n = server->buildParamChangeMsg(m.data(), p[0], p[1], ch, v);
      m.resize(size_t(n));
      out.push_back(std::move(m));
    }
    return out;
  };
  runWorkerBursts(state, server.get(), controls, messages);
}
BENCHMARK(BM_ConsoleBurstOver200Controls)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------- MIDI thread

void BM_TimeCodeMessageOnMidiThread(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  auto* d = new CTimeDisplay(&window, "timeDisplay");
  server->assignServerChannel(d, 0);
  window.show();
  QApplication::processEvents();
  // The device byte is built from the server's own number, so the messages are addressed to this
  // server; device 0 gives 0x10.
  const quint8 dev = quint8(0x10 | server->deviceNumber());
  const int kMessages = 10000;
  double seconds = 0;
  for (auto _ : state) {
    std::thread midi([&] {
      // The clock starts inside the thread, which leaves thread creation and the join out of the
      // time.
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kMessages; ++i) {
        const quint8 k = quint8(i % 100);
        // Two bytes follow the counter, so neighbouring messages differ: i = 65 gives 2 and 65.
        // The highest k is 99, which still fits a 7-bit data byte.
        const quint8 m[12] = {0xF0, 0x43, dev, 0x3E, 0x1A, 0x22, 0, 1, 2, quint8(k / 30), k, 0xF7};
        server->read(12, m);
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    // The join must come before seconds is read; it is what makes the plain double written by the
    // other thread visible here.
    midi.join();
    // Dividing by the message count makes the reported time that of one message, not of the batch
    // of 10,000.
    state.SetIterationTime(seconds / kMessages);
    // Events posted to the GUI thread are delivered after the clock has stopped, so they neither
    // count nor pile up for the next iteration.
    QCoreApplication::sendPostedEvents();
  }
}
// A fixed count is needed: with such small manual times the library would otherwise add iterations
// for very long to reach its minimum run time.
BENCHMARK(BM_TimeCodeMessageOnMidiThread)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ user input

void BM_PadDragStep(benchmark::State& state) {
  auto server = makeServer();
  QWidget window;
  auto* pad = new CSurround(&window, "pad");
  pad->setPixmapBgnd(solid(268, 268));
  pad->setPixmapMain(solid(13, 13, Qt::yellow));
  pad->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
  QString text;
  QObject::connect(pad, &CSurround::textualPositionChange, [&](const QString& t) { text = t; });
  server->assignServerChannel(pad, 3);
  window.show();
  QApplication::processEvents();
  // Offset 6 is the middle pixel of the 13 by 13 picture. The press is sent once and never
  // released, so the whole loop is a single drag.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pad->calcOrigin(0) + QPoint(6, 6)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pad, &press);
  int i = 0;
  for (auto _ : state) {
    // x runs from 40 to 219 and y from 60 to 209, within the 268 pixel background. The periods of
    // 180 and 150 differ, so a position comes back only after 900 steps.
    const QPointF at(40 + (i % 180), 60 + ((i + 1) % 150));
    ++i;
    // As in a real drag, a move names no button of its own but reports the left one as held.
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &move);
    // repaint() paints at once where update() would only queue it, so the paint belongs to the
    // step that caused it.
    pad->repaint();
  }
  benchmark::DoNotOptimize(text);
}
BENCHMARK(BM_PadDragStep)->Unit(benchmark::kMicrosecond);

void BM_NameEditorKeystroke(benchmark::State& state) {
  QWidget window;
  auto* editor = new CNameEditor(&window, "name");
  editor->setGeometry(0, 0, 120, 18);
  editor->setMaxLength(16);
  window.show();
  QApplication::processEvents();
  int i = 0;
  for (auto _ : state) {
    // Typing stops at 15 characters, one short of the limit. After that the loop alternates
    // between a backspace to 14 and a letter back to 15, so the limit never blocks a keystroke.
    const bool erase = editor->text().size() >= 15;
    QKeyEvent key(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
                  erase ? QString() : QString(QChar('a' + i++ % 26)));
    // The event is sent directly to the editor and handled before the call returns, so the case
    // doesn't depend on keyboard focus.
    QApplication::sendEvent(editor, &key);
    editor->repaint();
  }
}
BENCHMARK(BM_NameEditorKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return NS_ControlsBench::run(argc, argv); }
