// Bound controls: console changes arriving on a worker thread, a fader
// change with its picture, knob, router and composite paints, and binding.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/controls/BenchFixture.h"
#include "tests/support/CoreComposition.h"
#include "controls/Aux.h"
#include "controls/CompositeAux.h"
#include "controls/CompositeRouter.h"
#include "controls/Dial.h"
#include "controls/Fader.h"
#include "controls/OnOffButton.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"

namespace {

using namespace NS_ControlsBench;

// Measures the path from a parameter change to a painted control, and the cost of binding controls
// to server channels. Strip builds the controls of one channel, and Layer puts several strips into
// one window and binds them. Changes arrive either as messages read on a worker thread, followed
// by the idle task and the posted events on the GUI thread, or directly through setIndParam.
// Strip::parameters() must be kept in step with the controls its constructor makes, since the
// message case takes its targets from there. The paint cases render into an image and need no
// visible window.
QString tempPath(const QString& name) {
  static QTemporaryDir dir;
  return dir.filePath(name);
}

QPixmap solid(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::darkGray);
  return p;
}

QPixmap knobStrip() {
  // Holds 51 square frames stacked in one column, 1377 pixels high; dials that use it must be told
  // the same number of sub-images.
  QPixmap p(27, 27 * 51);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  // A 19 pixel square at offset 4 leaves a 4 pixel border in the 27 pixel frame. The red value
  // climbs by 5 to 250 at frame 50, so no two frames look alike.
  for (int i = 0; i < 51; ++i) painter.fillRect(4, i * 27 + 4, 19, 19, QColor(i * 5, 80, 120));
  return p;
}

// One input strip: a fader, eight knobs, five buttons, the LFE bar, AUX
// sends 1-8 as two composites and the routing switches: 31 controls, 67
// bound objects with the bars' switches and the router's notifiers.
struct Strip {
  // The sum is 1 fader + 8 knobs + 5 buttons + 1 LFE bar + 2 x 4 sends + 8 routing switches. It is
  // kept by hand and only feeds a counter, so update it when the constructor changes.
  static constexpr int kControls = 31;
  // All controls are children of widget, and widget is a child of parent, so Qt deletes them. A
  // Strip holds just a plain pointer: copies share the same widget, and it is valid only while the
  // parent lives.
  Strip(QWidget* parent, const QString& knobFile) : widget(new QWidget(parent)) {
    auto* fader = new CFader(widget, "fader");
    fader->setThumbImage(solid(20, 39));
    fader->setFixedSize(20, 150);
    fader->setFlipValues(true);
    fader->setNamedAddress(QStringLiteral("FEkInputFader"));
    const char* knobs[] = {"kEQLowQ",    "kEQLowF",    "kEQLowG",   "kEQLowMidQ",
                           "kEQLowMidF", "kEQLowMidG", "kEQHiMidF", "kEQHiMidG"};
    for (const char* k : knobs) {
      auto* d = new CDial(widget, "knob");
      d->setImageLookup(true);
      d->setnSubImages(51);
      d->setnImageCategories(1);
      d->setImageList(knobFile);
      d->setNamedAddress(QStringLiteral("FEkInputEQ/") + QLatin1String(k));
    }
    const char* buttons[] = {"FEkInputEQ/kEQOn", "FEkInputEQ/kEQHPFOn", "FEkInputEQ/kEQLPFOn",
                             "FEkInputChannelOn/kChannelOn", "FEkInputDelay/kInDelayOn"};
    for (const char* b : buttons) {
      auto* button = new COnOffButton(widget, "button");
      button->setOffState(solid(20, 12));
      button->setOnState(solid(20, 12));
      button->setNamedAddress(QLatin1String(b));
    }
    auto* lfe = new CAux(widget, "lfe");
    lfe->setThumbImage(solid(32, 4));
    lfe->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundLFE"));
    // Two composites of four children each, starting at 1 and 5, cover sends 1 to 4 and 5 to 8.
    // The %1 in the addresses stands for the send number.
    for (int start : {1, 5}) {
      auto* c = new CCompositeAux(widget, "aux");
      c->resize(40, 32);
      c->setNumChildren(4);
      c->setChildIndexStart(start);
      c->setAltNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On"));
      c->setHeaderSpace(1);
      c->setSeparation(7);
      c->setThumbImage(solid(25, 4));
      c->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1Level"));
    }
    auto* r = new CCompositeRouter(widget, "routing");
    r->setNumChildren(8);
    r->setNumColumns(2);
    r->setChildNamedAddressPrefix(QStringLiteral("kRoutingBus%1"));
    // The address ends at the slash because the parameter name comes from the child prefix set
    // above it.
    r->setNamedAddress(QStringLiteral("FEkInputRouting/"));
  }
  // The parameters the strip's controls show: (element, parameter, range).
  static std::vector<std::array<int, 3>> parameters() {
    std::vector<std::array<int, 3>> p{{27, 0, 1024}};
    // One entry per knob, eight in all, so that a round of messages reaches each of them.
    for (int k : {1, 2, 3, 5, 6, 7, 9, 10}) p.push_back({31, k, 30});
    // The first element spells out its type so that the loop can deduce the list; the others
    // convert to it.
    for (auto b : {std::array<int, 2>{31, 15}, {31, 4}, {31, 14}, {25, 0}, {32, 0}})
      p.push_back({b[0], b[1], 2});
    p.push_back({36, 3, 256});
    // The AUX levels lie three parameters apart: send 1 is parameter 2 and send 8 is parameter 23.
    for (int n = 0; n < 8; ++n) p.push_back({34, 3 * n + 2, 1024});
    for (int bus = 0; bus < 8; ++bus) p.push_back({33, 3 + bus, 2});
    return p;
  }
  QWidget* widget;
};

struct Layer {
  explicit Layer(TMemAPI* server, int strips) : window(new QWidget) {
    // The picture has to be on disk before the strips are built, because their dials are given its
    // name in the constructor.
    knobFile = tempPath(QStringLiteral("bench_knob_strip.png"));
    knobStrip().save(knobFile);
    // this-> is required here: the int argument of the same name hides the vector.
    for (int i = 0; i < strips; ++i) this->strips.emplace_back(window.get(), knobFile);
    // Binding comes last, when the controls and their addresses exist.
    bind(server, 0);
  }
  // Channels wrap at 32: with first = 16, strip 15 gets channel 31 and strip 16 gets channel 0.
  // Calling it again moves the same widgets to other channels without rebuilding them.
  void bind(TMemAPI* server, int first) {
    for (size_t i = 0; i < strips.size(); ++i)
      server->assignServerChannel(strips[i].widget, int((first + i) % 32));
  }
  // Owns all the widgets of the layer; the strips only point into it.
  std::unique_ptr<QWidget> window;
  std::vector<Strip> strips;
  QString knobFile;
};

// 10,000 console changes through the read entry on a worker thread, touching
// the 992 controls of 32 strips; the GUI thread then delivers them.
void BM_WorkerChangesToStrips(benchmark::State& state) {
  auto server = makeServer();
  Layer layer(server.get(), 32);
  std::vector<std::vector<unsigned char>> messages;
  const auto params = Strip::parameters();
  for (int i = 0; i < 10000; ++i) {
    const auto& p = params[size_t(i) % params.size()];
    // The channel moves on after all 31 parameters, so 992 messages reach each control once. The
    // 10,000 messages make ten full passes plus 80 more.
    const int channel = (i / int(params.size())) % 32;
    std::vector<unsigned char> m(32);
    const int n = server->buildParamChangeMsg(m.data(), p[0], p[1], channel, (i / 7) % p[2]);
    m.resize(size_t(n));
    messages.push_back(std::move(m));
  }
  std::vector<quint32> keys;
  // Builds the keys of the same 992 parameters, used below to count the observers waiting for
  // delivery.
  for (int channel = 0; channel < 32; ++channel)
    for (const auto& p : params)
      keys.push_back(buildUniqueKey(unsigned(p[0]), p[1], unsigned(channel)));
  // Clears what binding left behind: posted events, then the idle task, then whatever that posted.
  // Otherwise the first round would be charged for it.
  QCoreApplication::sendPostedEvents();
  idleTask(server.get());
  QCoreApplication::sendPostedEvents();
  double readSeconds = 0, guiSeconds = 0, pendingObservers = 0;
  int round = 0;
  for (auto _ : state) {
    // Vary the values from round to round so every message changes something.
    for (auto& m : messages)
      m[m.size() - 2] = (unsigned char)((m[m.size() - 2] + 1 + round) & 0x01);
    ++round;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
      for (const auto& m : messages) server->read(int(m.size()), m.data());
    });
    worker.join();
    // This span includes starting and joining the thread, spread over 10,000 messages. It goes
    // into the rate counter and not into the iteration time.
    readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    idleTask(server.get());
    // The count is taken between the idle task and the delivery, while observers are still
    // pending, and outside both clocks. A key counts once however many messages hit it, so 992 is
    // the ceiling.
    int pending = 0;
    for (const auto& key : keys)
      if (TObserverProxy* o = server->findObserver(key)) pending += o->isPending() ? 1 : 0;
    pendingObservers += pending;
    const auto gui = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    const double g = std::chrono::duration<double>(std::chrono::steady_clock::now() - gui).count();
    guiSeconds += g;
    // Only the delivery on the GUI thread is reported as the time of the iteration.
    state.SetIterationTime(g);
  }
  state.counters["observers_delivered"] =
      benchmark::Counter(pendingObservers, benchmark::Counter::kAvgIterations);
  state.counters["gui_ms"] =
      benchmark::Counter(guiSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  // Total messages over total reading time: ten rounds read in 0.5 s would give 200,000 per
  // second.
  state.counters["read_changes_per_s"] =
      benchmark::Counter(10000.0 * double(state.iterations()) / readSeconds);
}
BENCHMARK(BM_WorkerChangesToStrips)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FaderChangeWithPicture(benchmark::State& state) {
  auto server = makeServer();
  QWidget parent;
  auto* fader = new CFader(&parent, "fader");
  fader->setThumbImage(solid(20, 39));
  fader->setFixedSize(38, 291);
  fader->setFlipValues(true);
  fader->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(&parent, 3);
  int v = 0;
  for (auto _ : state) {
    // 37 is odd, so the sequence visits all 1024 values before it repeats, and no step sets the
    // value already there. After 999 comes 1036 & 1023 = 12.
    v = (v + 37) & 1023;
    // The change is made on the benchmark's own thread, with no message to parse and no worker
    // involved.
    server->setIndParam(27, 0, 3, v, server->dirtyAllFlags(), ePostNone);
  }
  benchmark::DoNotOptimize(fader->thumbPosition());
}
BENCHMARK(BM_FaderChangeWithPicture)->Unit(benchmark::kMicrosecond);

// The callback is a template argument and is called on every iteration, so a caller with nothing
// to change passes an empty lambda.
template <class Setup>
void paintLoop(benchmark::State& state, QWidget* w, Setup change) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    change(i++);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  }
}

void BM_KnobFrame(benchmark::State& state) {
  const QString file = tempPath(QStringLiteral("bench_knob_strip.png"));
  knobStrip().save(file);
  CDial knob(nullptr, "knob");
  knob.setImageLookup(true);
  knob.setnSubImages(51);
  knob.setnImageCategories(1);
  knob.setImageList(file);
  knob.setRange(0, 100);
  // The dial is unbound and driven directly. 101 values share 51 pictures, so some neighbouring
  // values must show the same frame.
  paintLoop(state, &knob, [&](int i) { knob.setValue(i % 101); });
}
BENCHMARK(BM_KnobFrame)->Unit(benchmark::kMicrosecond);

void BM_RouterPaint(benchmark::State& state) {
  auto server = makeServer();
  QWidget parent;
  auto* r = new CCompositeRouter(&parent, "routing");
  r->setNumChildren(8);
  r->setNumColumns(2);
  r->setHeaderSpace(1);
  r->setMargin(5);
  r->setPaddingH(9);
  r->setPaddingV(1);
  QStringList on, off;
  for (int i = 0; i < 8; ++i) {
    const QString path = tempPath(QStringLiteral("bench_route_%1.png").arg(i));
    solid(9, 8).save(path);
    // The on and off lists name the same files, so the state of a switch has no effect on which
    // picture is drawn.
    on << path;
    off << path;
  }
  r->setOnImageList(on.join(';'));
  r->setOffImageList(off.join(';'));
  r->setOnImageList2(on.join(';'));
  r->setOffImageList2(off.join(';'));
  r->setChildNamedAddressPrefix(QStringLiteral("kRoutingBus%1"));
  r->setNamedAddress(QStringLiteral("FEkInputRouting/"));
  server->assignServerChannel(&parent, 2);
  server->setIndParam(19, 0, 0, 2, server->dirtyAllFlags(), ePostNone);  // 5.1: role lookups
  paintLoop(state, r, [](int) {});
}
BENCHMARK(BM_RouterPaint)->Unit(benchmark::kMicrosecond);

void BM_CompositeAuxPaint(benchmark::State& state) {
  auto server = makeServer();
  QWidget parent;
  auto* c = new CCompositeAux(&parent, "aux");
  c->resize(40, 32);
  c->setNumChildren(4);
  c->setAltNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On"));
  c->setHeaderSpace(1);
  c->setSeparation(7);
  c->setThumbImage(solid(25, 4));
  c->setOffPreFader(solid(25, 4));
  c->setOnPreFader(solid(25, 4));
  c->setOffPostFader(solid(25, 4));
  c->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1Level"));
  server->assignServerChannel(&parent, 2);
  // Gives the four sends different levels, 300, 500, 700 and 900, all below the range of 1024,
  // after the binding and before the first paint.
  for (int n = 0; n < 4; ++n)
    server->setIndParam(34, 3 * n + 2, 2, 300 + 200 * n, server->dirtyAllFlags(), ePostNone);
  paintLoop(state, c, [](int) {});
}
BENCHMARK(BM_CompositeAuxPaint)->Unit(benchmark::kMicrosecond);

// Binding a layer of 32 strips (992 controls) from scratch.
void BM_Bind1000Controls(benchmark::State& state) {
  auto server = makeServer();
  const QString file = tempPath(QStringLiteral("bench_knob_strip.png"));
  knobStrip().save(file);
  std::unique_ptr<QWidget> window;
  std::vector<Strip> strips;
  for (auto _ : state) {
    state.PauseTiming();
    // The strips go first because replacing the window deletes the widgets they point to. Tearing
    // down and rebuilding both happen while the clock is paused.
    strips.clear();
    window = std::make_unique<QWidget>();
    for (int i = 0; i < 32; ++i) strips.emplace_back(window.get(), file);
    state.ResumeTiming();
    // This loop is the only timed part: it binds new controls that have had no channel before.
    for (int i = 0; i < 32; ++i) server->assignServerChannel(strips[size_t(i)].widget, i);
  }
  state.counters["controls"] = 32 * Strip::kControls;
}
BENCHMARK(BM_Bind1000Controls)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebindStrip(benchmark::State& state) {
  auto server = makeServer();
  Layer layer(server.get(), 1);
  int channel = 0;
  for (auto _ : state) {
    // The layer starts on channel 0 and the loop on 1, so an iteration never binds the strip to
    // the channel it already has.
    channel = (channel + 1) % 32;
    server->assignServerChannel(layer.strips[0].widget, channel);
  }
}
BENCHMARK(BM_RebindStrip)->Unit(benchmark::kMicrosecond);

void BM_LayerSwitch20Strips(benchmark::State& state) {
  auto server = makeServer();
  Layer layer(server.get(), 20);
  int first = 0;
  for (auto _ : state) {
    // Alternates between 16 and 0. As the layer starts at 0, all 20 strips change channel on every
    // switch.
    first = (first + 16) % 32;
    layer.bind(server.get(), first);
  }
  int objects = 0;
  // The search covers all descendants, not just widgets, so bound helper objects are counted as
  // well. One strip is enough, as all are built alike.
  for (QObject* o : layer.strips[0].widget->findChildren<QObject*>())
    if (dynamic_cast<TMemProxy*>(o)) ++objects;
  state.counters["bound_objects_per_strip"] = objects;
}
BENCHMARK(BM_LayerSwitch20Strips)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return NS_ControlsBench::run(argc, argv); }
