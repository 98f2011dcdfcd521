// Bound widgets: the binding base shows a control whose address binds and
// hides one whose address does not.
#include <gtest/gtest.h>

#include <QWidget>

#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "server/MemProxy.h"

namespace {

struct BoundWidget : QWidget, TMemProxy {
  void connectMemAPI() override { ++connects; }
  void process(const UINT8*, int, UInt32) override {}
  int connects = 0;
};

TEST(BoundWidget, UnresolvedAddressesHideAndBoundOnesShow) {
  std::unique_ptr<TMemAPI> made(MemAPIBasicInstance(nullptr, CoreServices()));
  TMemAPI& server = *made;
  // An unresolved address hides; an empty one stays visible.
  BoundWidget w, empty, bound;
  w.setNamedAddress(QStringLiteral("FEkNoSuchElement"));
  w.show();
  w.assignServer(&server, 3);
  EXPECT_TRUE(w.isHidden());
  empty.show();
  empty.assignServer(&server, 3);
  EXPECT_FALSE(empty.isHidden());
  // A hidden control whose address binds is shown and connected.
  bound.setNamedAddress(QStringLiteral("FEkInputFader"));
  bound.hide();
  bound.assignServer(&server, 3);
  EXPECT_FALSE(bound.isHidden());
  EXPECT_EQ(bound.connects, 1);
}

}  // namespace
