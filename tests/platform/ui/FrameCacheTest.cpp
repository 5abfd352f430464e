/*
 * Checks the bookkeeping of a cache whose entries carry a byte size and the frame of their last
 * use. Insert and Find stamp an entry with the given frame, and Trim uses that stamp to drop idle
 * entries and then to meet a byte budget.
 */
#include "platform/desktop/ui/FrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orbix {
namespace {

// Lets Find take a string_view without building a std::string. The standard gives both the same
// hash for equal characters.
struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Cache = FrameCache<std::string, int, Hash>;

TEST(FrameCacheTest, FindByViewMarksUseAndIdleEntriesAreTrimmed) {
  Cache cache;
  cache.Insert("a", 1, 10, 1);
  cache.Insert("b", 2, 10, 1);
  ASSERT_NE(cache.Find(std::string_view("a"), 50), nullptr);  // used again at frame 50
  EXPECT_EQ(*cache.Find(std::string_view("a"), 50), 1);
  EXPECT_EQ(cache.Find(std::string_view("zz"), 50), nullptr);
  EXPECT_EQ(cache.Trim(100, 60, 1000), 1u);  // b idle for 99 frames goes, a (50) stays
  EXPECT_NE(cache.Find(std::string_view("a"), 100), nullptr);
  EXPECT_EQ(cache.Find(std::string_view("b"), 100), nullptr);
  EXPECT_EQ(cache.Bytes(), 10u);
}

TEST(FrameCacheTest, BudgetDropsTheLeastRecentlyUsedButNeverThisFrames) {
  Cache cache;
  cache.Insert("old", 1, 40, 1);
  cache.Insert("mid", 2, 40, 2);
  cache.Insert("now", 3, 40, 3);
  // 120 bytes against a budget of 50: dropping "old" leaves 80, dropping "mid" leaves 40. The idle
  // limit of 1000 plays no part.
  EXPECT_EQ(cache.Trim(3, 1000, 50), 2u);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(cache.Find(std::string_view("now"), 3), nullptr);
  // Over budget with only current entries: they all stay.
  cache.Insert("also-now", 4, 40, 3);
  EXPECT_EQ(cache.Trim(3, 1000, 10), 0u);
  EXPECT_EQ(cache.Bytes(), 80u);
}

TEST(FrameCacheTest, ReplacingAValueRecountsItsBytes) {
  Cache cache;
  cache.Insert("k", 1, 100, 1);
  cache.Insert("k", 2, 30, 2);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.Bytes(), 30u);
  EXPECT_EQ(*cache.Find(std::string_view("k"), 2), 2);
  cache.Clear();
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
}  // namespace orbix
