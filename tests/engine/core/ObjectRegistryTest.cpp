#include "engine/core/ObjectRegistry.h"

#include <gtest/gtest.h>

namespace orbix {

TEST(ObjectRegistry, ReleasedIdNeverResolvesEvenWhenSlotIsReused) {
  ObjectRegistry registry;
  int a = 1, b = 2;
  ObjectId first = registry.Register(&a);
  ASSERT_EQ(registry.Resolve(first), &a);
  registry.Release(first);
  EXPECT_FALSE(registry.IsAlive(first));
  ObjectId second = registry.Register(&b);
  EXPECT_EQ(second.index, first.index) << "freed slots are reused";
  EXPECT_EQ(registry.Resolve(first), nullptr) << "an old id must not see the new occupant";
  EXPECT_EQ(registry.Resolve(second), &b);
  EXPECT_FALSE(registry.IsAlive(kNoObject));
  EXPECT_EQ(registry.LiveCount(), 1u);
}

}  // namespace orbix
