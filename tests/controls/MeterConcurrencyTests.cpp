// Meter data delivered on a worker thread reaches the meters on the GUI
// thread, one event at a time per meter, however fast it comes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/Meter.h"
#include "controls/PixmapMeter.h"
#include "controls/ThresholdMeter.h"
#include "tests/controls/MeterTestSupport.h"

#include <QApplication>

namespace {

// Floods a meter's process from a worker thread while the GUI thread runs
// its events; after each flood one last level must show.
template <class Meter, class Shown>
void flood(MeterFixture& f, Meter* meter, const int* finals, int rounds, Shown shown,
           const int* expected) {
  // The hub's first cycle after a subscription delivers the resting level;
  // it is run now so that only the worker's data reaches the meter.
  f.update();
  for (int r = 0; r < rounds; ++r) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      UINT8 d[4];
      for (int i = 0; i < 2000; ++i) {
        MeterFixture::bytes(1000 + (i * 37) % 7000, 0, d);
        meter->process(d, eProcessChanged, 0);
      }
      MeterFixture::bytes(finals[r], 0, d);
      meter->process(d, eProcessChanged, 0);
      done.store(true);
    });
    while (!done.load()) QCoreApplication::processEvents();
    worker.join();
    EXPECT_TRUE(waitFor([&] { return shown() == expected[r]; })) << "round " << r;
  }
}

TEST(MeterConcurrency, FloodedMetersKeepUpdating) {
  MeterFixture f;
  auto* m = new CMeter(f.window.get(), "meter");
  m->setMeterImage(solid(7, 72, Qt::red));
  m->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterChannel"));
  f.server->assignServerChannel(m, 1);
  const int levels[] = {4095, 2051, 8191, 2052};
  const int lit[] = {11, 0, 12, 1};
  flood(
      f, m, levels, 4, [&] { return m->value(); }, lit);

  auto* strip = new CPixmapMeter(f.window.get(), "strip");
  strip->setnSubImages(4);
  strip->setBoundList(QStringLiteral("400;800;C00"));
  strip->setNamedAddress(QStringLiteral("FEkMeterEffectRaw/kMeterVU1"));
  f.server->assignServerChannel(strip, 0);
  const int stripLevels[] = {1023, 3072, 1024, 0};
  const int frames[] = {0, 3, 1, 0};
  flood(
      f, strip, stripLevels, 4, [&] { return strip->currentFrame(); }, frames);

  auto* gate = new CThresholdMeter(f.window.get(), "gate");
  gate->setImageList(QStringLiteral(";;"));
  gate->setThresholdLevel(4095);
  gate->setStateNamedAddress(QStringLiteral("FEkInputGate/kGateOn"));
  gate->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterGateGR"));
  f.consoleWrite(29, 0, 2, 1);
  f.server->assignServerChannel(gate, 2);
  const int gateLevels[] = {8191, 100, 4095, 4094};
  const int states[] = {1, 2, 1, 2};
  flood(
      f, gate, gateLevels, 4, [&] { return gate->currentImage(); }, states);
}

}  // namespace
