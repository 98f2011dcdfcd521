#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/NameTable.h"

namespace {

using NS_LookupUtility::element_s;

// Lookups run on several threads while others take and drop the last
// reference over and over: a lookup never fails and never meets a table
// being torn down; a reverse lookup made under a reference always succeeds.
TEST(NameTableConcurrency, LookupsNeverRaceReferenceChanges) {
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        NS_LookupUtility::AddRef();
        NS_LookupUtility::Release();
      }
    });
  }
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      const char* names[3][2] = {{"kInputFader", "kFadeTime"},
                                 {"kAutomixEditParameter", "kEditAUX12On"},
                                 {"kOrrMgrWindow", nullptr}};
      int i = 0;
      while (!stop.load()) {
        element_s r;
        const auto& n = names[(i++ + t) % 3];
        if (!NS_LookupUtility::lookup(r, n[0], n[1])) ++failures;
        QString e, p;
        if (NS_LookupUtility::reverselookup(r, e, p) && e != QLatin1String(n[0])) ++failures;
      }
    });
  }
  // A holder of a reference sees reverse lookups succeed throughout.
  threads.emplace_back([&] {
    NS_LookupUtility::AddRef();
    for (int i = 0; i < 2000; ++i) {
      element_s a;
      a.kind = 1;
      a.index = 27;
      a.param = 0;
      QString e, p;
      if (!NS_LookupUtility::reverselookup(a, e, p) || p != QLatin1String("kFader")) ++failures;
    }
    NS_LookupUtility::Release();
  });

  threads[0].join();
  threads[1].join();
  threads.back().join();
  stop = true;
  for (size_t i = 2; i + 1 < threads.size(); ++i) threads[i].join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(NS_LookupUtility::refCount(), 0);
  element_s r;
  EXPECT_TRUE(NS_LookupUtility::lookup(r, "kInputFader", nullptr));
}

}  // namespace
