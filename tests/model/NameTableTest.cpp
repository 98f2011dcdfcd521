#include <gtest/gtest.h>

#include "model/NameTable.h"

namespace {

using NS_LookupUtility::element_s;

struct Lookup {
  const char* element;
  const char* param;
  uint8_t kind;
  uint16_t index;
  uint8_t paramIndex;
};

TEST(NameTable, LookupsByName) {
  const Lookup cases[] = {
      {"kInputFader", nullptr, 1, 27, 0},
      {"kInputFader", "kFadeTime", 1, 27, 1},
      {"kBackupKeySelect", "kKeySelectEffUnit", 4, 8, 5},
      {"kOrrMgrWindow", nullptr, 5, 0, 0},
      {"kSetupPreference", "kPreference", 3, 0, 0},
      {"kEffectInput", "kEffectIn8", 2, 2, 7},
      // Names listed past the parameter count resolve to indexes the element lacks.
      {"kOperationLock", "kLockSafeAutomix", 4, 77, 21},
      // The number sits inside the name.
      {"kAutomixEditParameter", "kEditAUX1On", 3, 65, 19},
      {"kAutomixEditParameter", "kEditAUX12On", 3, 65, 30},
      {"kAutomixEditParameter", "kEditMtrx1", 3, 65, 31},
      {"kSetupDIOParam", "kDIOSRC2TrD3In", 3, 34, 3},
      {"kSetupSurrMonitor", "kMonitorMatrix2ATT5", 3, 47, 8},
  };
  for (const Lookup& c : cases) {
    element_s r;
    ASSERT_TRUE(NS_LookupUtility::lookup(r, c.element, c.param))
        << c.element << "/" << (c.param ? c.param : "");
    EXPECT_EQ(r.kind, c.kind) << c.element;
    EXPECT_EQ(r.index, c.index) << c.element;
    EXPECT_EQ(r.param, c.paramIndex) << c.element << "/" << (c.param ? c.param : "");
  }
  element_s r;
  EXPECT_TRUE(
      NS_LookupUtility::lookup(r, QStringLiteral("kInputAUX"), QStringLiteral("kAUX12Level")));
  EXPECT_EQ(r.param, 35);
}

TEST(NameTable, UnknownNamesLeaveTheResultAlone) {
  element_s r;
  r.index = 7;
  r.param = 8;
  r.kind = 9;
  EXPECT_FALSE(NS_LookupUtility::lookup(r, "kInputfader", nullptr));
  EXPECT_FALSE(NS_LookupUtility::lookup(r, "kInputFader", "kPan"));
  EXPECT_FALSE(NS_LookupUtility::lookup(r, nullptr, nullptr));
  EXPECT_FALSE(NS_LookupUtility::lookup(r, QString(), QString()));
  EXPECT_FALSE(NS_LookupUtility::lookup(r, "kEditAUX1On..kEditAUX12On", nullptr));
  EXPECT_EQ(r.index, 7);
  EXPECT_EQ(r.param, 8);
  EXPECT_EQ(r.kind, 9);
}

TEST(NameTable, ReverseLookupAndTheInUseState) {
  ASSERT_EQ(NS_LookupUtility::refCount(), 0);
  element_s address;
  address.kind = 1;
  address.index = 27;
  address.param = 1;
  QString element = "x", param = "y";
  EXPECT_FALSE(NS_LookupUtility::reverselookup(address, element, param));  // not in use yet

  EXPECT_EQ(NS_LookupUtility::AddRef(), 1);
  EXPECT_EQ(NS_LookupUtility::AddRef(), 2);
  ASSERT_TRUE(NS_LookupUtility::reverselookup(address, element, param));
  EXPECT_EQ(element, "kInputFader");
  EXPECT_EQ(param, "kFadeTime");
  address.param = 2;
  EXPECT_FALSE(NS_LookupUtility::reverselookup(address, element, param));
  EXPECT_EQ(param, "kFadeTime");
  address.kind = 6;
  EXPECT_FALSE(NS_LookupUtility::reverselookup(address, element, param));
  address.kind = 2;
  address.index = 23;
  address.param = 0;  // past the patch kind
  EXPECT_FALSE(NS_LookupUtility::reverselookup(address, element, param));

  EXPECT_EQ(NS_LookupUtility::Release(), 1);
  EXPECT_EQ(NS_LookupUtility::Release(), 0);
  EXPECT_FALSE(NS_LookupUtility::inUse());

  // The table survives the last release: a new reference brings it back whole,
  // as when a second parameter server starts in the same process.
  element_s r;
  EXPECT_TRUE(NS_LookupUtility::lookup(r, "kInputFader", "kFadeTime"));
  EXPECT_EQ(NS_LookupUtility::AddRef(), 1);
  address.kind = 5;
  address.index = 0;
  address.param = 11;
  ASSERT_TRUE(NS_LookupUtility::reverselookup(address, element, param));
  EXPECT_EQ(element, "kOrrMgrWindow");
  EXPECT_EQ(param, "kOrrMgrWinCloseAll");
  NS_LookupUtility::terminateLookup();
  EXPECT_FALSE(NS_LookupUtility::reverselookup(address, element, param));
  NS_LookupUtility::initializeLookup();
  EXPECT_TRUE(NS_LookupUtility::reverselookup(address, element, param));
  EXPECT_EQ(NS_LookupUtility::Release(), 0);
  EXPECT_EQ(NS_LookupUtility::Release(), 0);  // never below zero
}

}  // namespace
