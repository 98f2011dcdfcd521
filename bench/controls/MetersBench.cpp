// Meters: a delivery to one meter (unchanged and changed), a row of 16, the
// meter window's 76 meters on the real server through their repaint, and
// binding the window's meter rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "bench/controls/BenchFixture.h"
#include "controls/Meter.h"
#include "model/ElementIds.h"
#include "protocol/MeterHub.h"
#include "protocol/SysExProtocol.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "tests/support/CoreComposition.h"

namespace {

using namespace NS_ControlsBench;

// Delivers level and peak values to meters and times the delivery with or without the paint that
// follows. The small cases call process() on a meter with four bytes made by bytes(). The window
// cases use MeterWindow, which builds and binds five pages: messages go in through the server's
// read(), the hub's updateMeter() passes them on, and then the pages are rendered. The read has to
// come before the hub's update.
QPixmap meterPicture(int w, int h) {
  QPixmap p(w, h);
  p.fill(QColor(60, 210, 90));
  return p;
}

// Splits both values into 7-bit halves, high part first, which limits them to 16383. 2600 becomes
// 20 and 40, since 20 x 128 + 40 = 2600.
void bytes(int level, int peak, UINT8 out[4]) {
  out[0] = UINT8((level >> 7) & 0x7F);
  out[1] = UINT8(level & 0x7F);
  out[2] = UINT8((peak >> 7) & 0x7F);
  out[3] = UINT8(peak & 0x7F);
}

// A delivery whose level and peak light as many segments as before.
void BM_MeterDeliveryNoChange(benchmark::State& state) {
  QWidget window;
  auto* m = new CMeter(&window, "meter");
  m->setMeterImage(meterPicture(7, 72));
  UINT8 a[4], b[4];
  bytes(2600, 3100, a);
  bytes(2700, 3100, b);  // the same segment, the same peak
  // Sets the state before timing starts, so that even the first delivery of the loop, which is a
  // again, finds nothing to change.
  m->process(a, eProcessChanged, 0);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    m->process(flip ? a : b, eProcessChanged, 0);
  }
  // Both levels must end at 2. The check turns a run that measured nothing into an error instead
  // of a very fast result.
  if (m->value() != 2) state.SkipWithError("the delivery did not reach the meter");
}
BENCHMARK(BM_MeterDeliveryNoChange)->Unit(benchmark::kNanosecond);

// A delivery that changes a 7 x 72 meter, with the meter's repaint.
void BM_MeterDeliveryChange(benchmark::State& state) {
  QWidget window;
  auto* m = new CMeter(&window, "meter");
  m->setMeterImage(meterPicture(7, 72));
  QImage image(7, 72, QImage::Format_ARGB32_Premultiplied);
  UINT8 a[4], b[4];
  bytes(2600, 3600, a);
  bytes(3900, 4095, b);
  bool flip = false;
  for (auto _ : state) {
    // The first pass delivers a and later ones alternate, so each delivery from the second on
    // moves both level and peak.
    flip = !flip;
    m->process(flip ? a : b, eProcessChanged, 0);
    m->render(&image);
  }
  // flip still tells which delivery was last: 2 is expected after a, 9 after b.
  if (m->value() != (flip ? 2 : 9)) state.SkipWithError("the delivery did not reach the meter");
}
BENCHMARK(BM_MeterDeliveryChange)->Unit(benchmark::kMicrosecond);

// A row of 16 meters each changed by one delivery, repainted as one row.
void BM_MeterRow16(benchmark::State& state) {
  QWidget row;
  row.resize(16 * 13 + 20, 80);
  std::vector<CMeter*> meters;
  for (int i = 0; i < 16; ++i) {
    auto* m = new CMeter(&row, nullptr);
    m->setMeterImage(meterPicture(7, 72));
    // A 6 pixel gap separates the two groups of eight: meter 7 stands at 95, meter 8 at 114. The
    // last one ends at 212, within the 228 pixel row.
    m->move(4 + 13 * i + 6 * (i / 8), 4);
    meters.push_back(m);
  }
  QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 16; ++i) {
      UINT8 d[4];
      // Neighbours are in opposite phase and each meter swaps by 1500 every round: meter 3 gets
      // 2060 in round 1 and 3560 in round 2.
      bytes(2000 + ((round + i) % 2) * 1500 + i * 20, 0, d);
      meters[size_t(i)]->process(d, eProcessChanged, 0);
    }
    // The row is rendered once after all 16 deliveries, so their paints share one pass.
    row.render(&image);
  }
}
BENCHMARK(BM_MeterRow16)->Unit(benchmark::kMicrosecond);

// The adjacent literals join into one string, so a break may fall inside an address. This list and
// the next name the same five elements in the same order and differ only in the digits before the
// AUX and matrix entries.
const QString kLevel = QStringLiteral(
    "FEkMeterInputRaw/kMeterChannel;08FEkMeterBusRaw/kMeterChannel;08FEkMeterAUXRaw/"
    "kMeterChannel;00FEkMeterMatrixRaw/kMeterChannel;02FEkMeterStereoRaw/kMeterChannel");
const QString kStereo = QStringLiteral(
    "FEkMeterInputRaw/kMeterChannel;08FEkMeterBusRaw/kMeterChannel;0CFEkMeterAUXRaw/"
    "kMeterChannel;08FEkMeterMatrixRaw/kMeterChannel;02FEkMeterStereoRaw/kMeterChannel");

// The meter window's five pages with their 76 meters, bound as the window
// binds them.
struct MeterWindow {
  explicit MeterWindow(TMemAPI* server) {
    for (int i = 0; i < 5; ++i) {
      // The pages have no parent, so the unique_ptr is their only owner. They are filled by fixed
      // index, with page 4 before page 3.
      pages.emplace_back(new QWidget);
      pages.back()->resize(422, 300);
    }
    // Makes a fully set up meter, with pictures, position and address, that is handed to a helper
    // as the pattern for a whole row.
    auto vertical = [&](QWidget* page, int x, int y, const QString& address) {
      auto* m = new CMeter(page, "template");
      m->setMeterImage(meterPicture(7, 72));
      m->setReductionImage(meterPicture(7, 72));
      m->move(x, y);
      m->setNamedAddress(address);
      return m;
    };
    QWidget* input = pages[0].get();
    // The meters add up as 32 + 8 on the input pages, 8 + 8 + 1 + 1 on the master page, 2 on the
    // stereo page and 4 x 4 on the effect page: 76.
    NS_MeterCommon::input_helper(input, server, vertical(input, 62, 57, kLevel), 0, 16);
    NS_MeterCommon::input_helper(input, server, vertical(input, 62, 181, kLevel), 16, 16);
    QWidget* stIn = pages[1].get();
    NS_MeterCommon::input_helper(stIn, server, vertical(stIn, 62, 57, kLevel), 32, 8);
    QWidget* master = pages[2].get();
    NS_MeterCommon::master_helper(master, server, vertical(master, 62, 181, kLevel), 40, 8, 4);
    NS_MeterCommon::master_helper(master, server, vertical(master, 62, 58, kLevel), 48, 8, 4);
    NS_MeterCommon::master_helper(master, server, vertical(master, 364, 181, kLevel), 56, 1, 4);
    NS_MeterCommon::master_helper(master, server, vertical(master, 374, 181, kLevel), 57, 1, 4);
    QWidget* stereo = pages[4].get();
    // Channels 56 and 57 also have a meter on the master page, so each of them is shown twice.
    for (int ch : {56, 57}) {
      auto* m = new CMeter(stereo, "stereo");
      m->setMeterImage(meterPicture(320, 7));
      m->move(41, ch == 56 ? 101 : 114);
      m->setNamedAddress(kStereo);
      server->assignServerChannel(m, ch);
    }
    QWidget* effect = pages[3].get();
    const struct {
      int x, y;
      const char* address;
    } effects[] = {{62, 58, "FEkMeterEffectRaw/kMeterIn1"},
                   {76, 58, "FEkMeterEffectRaw/kMeterIn2"},
                   {62, 182, "FEkMeterEffectRaw/kMeterOut1"},
                   {76, 182, "FEkMeterEffectRaw/kMeterOut2"}};
    for (const auto& e : effects)
      NS_MeterCommon::effect_ch_helper(
          effect, server, vertical(effect, e.x, e.y, QLatin1String(e.address)), 0, 4, 2, 0);
  }
  int meters() const {
    int n = 0;
    for (const auto& p : pages) n += p->findChildren<CMeter*>().size();
    return n;
  }
  std::vector<std::unique_ptr<QWidget>> pages;
};

// One meter message per metered row, as the console sends them.
std::vector<std::vector<UINT8>> consoleMessages(TMemAPI* server, int round) {
  std::vector<std::vector<UINT8>> out;
  // Only the low four bits of the device number fit beside the 0x10.
  const UINT8 device = UINT8(0x10 | (server->deviceNumber() & 0x0F));
  auto message = [&](int type, int row, int first, int count) {
    std::vector<UINT8> m = {0xF0, 0x43,        device,     0x3E,        0x1A,
                            0x21, UINT8(type), UINT8(row), UINT8(first)};
    for (int i = 0; i < count; ++i) {
      // The base level swaps every round, so each value differs from the one before. The largest
      // is 3900 + 39 x 3 = 4017, whose high part, 31, fits in 7 bits.
      const int level = (round % 2 ? 2600 : 3900) + i * 3;
      m.push_back(UINT8(level >> 7));
      m.push_back(UINT8(level & 0x7F));
    }
    m.push_back(0xF7);
    out.push_back(m);
  };
  // The messages carry 40 + 8 + 8 + 2 + 4 x 4 = 74 values for 76 meters, the two stereo channels
  // being shown twice.
  message(0, 0, 0, 40);                                // inputs
  message(1, 0, 0, 8);                                 // buses
  message(2, 0, 0, 8);                                 // AUX
  message(4, 0, 0, 2);                                 // stereo
  for (int row : {0, 1, 8, 9}) message(6, row, 0, 4);  // effect outputs and inputs 1-2
  return out;
}

// One delivery changing every meter of the window: the hub's cycle on the
// GUI thread and the repaint of the five pages.
void BM_MeterWindowDelivery(benchmark::State& state) {
  auto server = makeServer();
  MeterWindow window(server.get());
  TMeterObserverProxy* hub = TConsoleProtocol::of(server.get())->meterHub();
  std::vector<QImage> images;
  for (const auto& p : window.pages)
    images.emplace_back(p->size(), QImage::Format_ARGB32_Premultiplied);
  // One cycle before the loop keeps the work of the first update out of the timing.
  hub->updateMeter();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    // Building and reading the messages happens while the clock is paused; the figure covers the
    // hub's cycle and the rendering.
    for (const auto& m : consoleMessages(server.get(), round))
      server->read(int(m.size()), m.data());
    state.ResumeTiming();
    hub->updateMeter();
    for (size_t i = 0; i < window.pages.size(); ++i) window.pages[i]->render(&images[i]);
  }
  state.counters["meters"] = window.meters();
}
BENCHMARK(BM_MeterWindowDelivery)->Unit(benchmark::kMicrosecond);

// Binding the window's meter rows from scratch.
void BM_BindMeterWindow(benchmark::State& state) {
  auto server = makeServer();
  int meters = 0;
  for (auto _ : state) {
    // Creating the widgets and their pictures is timed along with the binding.
    MeterWindow window(server.get());
    state.PauseTiming();
    meters = window.meters();
    // The meters are counted before this, as they are deleted here. Clearing the pages by hand
    // while paused leaves the destructor of the window nothing to do once timing resumes.
    window.pages.clear();
    state.ResumeTiming();
  }
  state.counters["meters"] = meters;
}
BENCHMARK(BM_BindMeterWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The first server records the GUI thread, which meters and curves ask for.
  std::unique_ptr<TMemAPI> server;
  // The hook only fills a pointer that main owns, so this server lives until run() has returned,
  // beside the ones the cases make for themselves.
  return NS_ControlsBench::run(argc, argv, [&] { server = makeServer(); });
}
