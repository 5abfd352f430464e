/*
 * Exercises a multicast event whose subscriber list changes while an invoke is running: ids and
 * owners remove subscribers, an addition waits for the next invoke, and a clear ends the invokes
 * in progress. The callbacks write to captured locals, so the tests can read back which ones ran
 * and in what order.
 */
#include "engine/events/Multicast.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbix {
namespace {

TEST(Multicast, SubscribersByIdAndOwnerWithTheBusReentrancyRules) {
  Multicast<int, bool> event;
  EXPECT_FALSE(event.HasSubscribers());
  std::vector<int> seen;
  int owner = 0;
  uint64_t first = 0;
  first = event.Subscribe([&](int v, bool) {
    seen.push_back(v);
    event.Unsubscribe(first);  // removes itself mid-invoke
    event.Subscribe(&owner, [&](int v2, bool flag) { seen.push_back(flag ? v2 * 100 : -v2); });
  });
  event.Subscribe(&owner, [&](int v, bool) { seen.push_back(v * 10); });
  EXPECT_TRUE(event.HasSubscribers());

  event.Invoke(1, true);
  EXPECT_EQ(seen, (std::vector<int>{1, 10})) << "the one added during Invoke waits for the next";
  event.Invoke(2, true);
  // The owner's older subscriber runs first with 2 * 10 = 20, then the one added during the first
  // invoke gives 2 * 100 = 200.
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20, 200}));
  EXPECT_FALSE(event.Unsubscribe(first));

  EXPECT_EQ(event.UnsubscribeOwner(&owner), 2u);
  EXPECT_FALSE(event.HasSubscribers());
  event.Invoke(3, false);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(Multicast, NestedInvokeAndClear) {
  Multicast<> event;
  int depth = 0, calls = 0;
  event.Subscribe([&] {
    ++calls;
    if (depth++ == 0) event.Invoke();
  });
  event.Subscribe([&] {
    ++calls;
    event.Clear();  // the rest of every running invoke stops here
  });
  event.Subscribe([&] { calls += 100; });
  event.Invoke();
  EXPECT_EQ(calls, 3) << "outer first, nested first and second; the nested Clear stops the outer second";
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace orbix
