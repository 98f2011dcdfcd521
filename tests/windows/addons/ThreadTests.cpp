// effectChanged reached on a worker thread: nothing is read there; the
// editor posts one event to itself per call and checks on the GUI thread.
#include <gtest/gtest.h>

#include <thread>

#include "shell/EffectChangedEvent.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/Rede260.h"

TEST(AddOnFrameThreads, EachWorkerCallRunsOnceOnTheGuiThread) {
  AddonsFixture f;
  f.loadType(2, 55);
  auto* rede = f.open<Rede260s>(2);
  ASSERT_TRUE(rede);
  f.settle();
  const int before = rede->checkRuns();
  std::thread worker([rede] { rede->effectChanged(); });
  worker.join();
  EXPECT_EQ(rede->checkRuns(), before);
  QCoreApplication::sendPostedEvents(rede, EffectChangedEvent::kType);
  EXPECT_EQ(rede->checkRuns(), before + 1);
  QCoreApplication::sendPostedEvents(rede, EffectChangedEvent::kType);
  EXPECT_EQ(rede->checkRuns(), before + 1);

  // Posted events are not merged: two calls, two runs.
  std::thread twice([rede] {
    rede->effectChanged();
    rede->effectChanged();
  });
  twice.join();
  QCoreApplication::sendPostedEvents(rede, EffectChangedEvent::kType);
  EXPECT_EQ(rede->checkRuns(), before + 3);
}
