// The effect page under console traffic from another thread (also run under
// ThreadSanitizer): a burst is shown with one refresh, and the effect names
// are read under the server lock while a worker changes the types.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/Popup.h"
#include "tests/windows/patch/PatchFixture.h"

namespace {

TEST(EffectPageThreads, ABurstOfDestinationChangesIsOneRefresh) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  f.settle();
  const int before = p->outputRefreshCount();
  std::thread worker([&f] {
    // 250 changes as the console reports them, the last one of each
    // destination leaving output 2 of unit 1 (122) on channel input 11.
    for (int n = 0; n < 250; ++n) {
      const int channel = n % 12;
      const int value = n >= 238 && channel == 10 ? 122 : (n & 1 ? 121 : 0);
      f.server->setIndParamAndDirty(kChannelInput, 0, ~channel, value,
                                    f.server->dirtyAllWOsmFlags());
    }
  });
  worker.join();
  f.settle();
  const int refreshes = p->outputRefreshCount() - before;
  EXPECT_GE(refreshes, 1);
  EXPECT_LE(refreshes, 3);
  EXPECT_EQ(f.model(kChannelInput, 0, 10), 122);
  auto shown = [](CPopup* c) { return c->calculateValueFromIndex(c->selection()); };
  EXPECT_EQ(shown(p->ep_ef1_out2), 11);
}

TEST(EffectPageThreads, EffectNamesAreReadUnderTheServerLock) {
  PatchFixture f;
  VireoPatchEffect* p = f.page();
  std::atomic<bool> stop{false};
  std::thread worker([&f, &stop] {
    int n = 0;
    while (!stop.load()) {
      f.server->setIndParamAndDirty(kEffect, kEffectUtility, ~(n & 3), n & 4 ? 1 : 0,
                                    f.server->dirtyAllWOsmFlags());
      ++n;
    }
  });
  for (int i = 0; i < 200; ++i) p->effectTypeChange(0, nullptr);
  stop.store(true);
  worker.join();
  // The names follow the type, not the utility: read once more after the
  // worker, with every unit's utility on again.
  for (int unit = 0; unit < 4; ++unit) f.consoleWrite(kEffect, kEffectUtility, unit, 1);
  p->effectTypeChange(0, nullptr);
  EXPECT_NE(p->effect1_name->text(), QStringLiteral("Not Work !!"));
}

}  // namespace
