#include "tools/levelgen/LevelPlan.h"

#include <gtest/gtest.h>

namespace orbix::levelgen {
namespace {

// The level counters' stepwise rule: after a boss comes a normal level; after a normal
// level, overall level n >= 6 with (n - 1) a multiple of 4 is a boss level.
TEST(LevelPlanTest, ClosedFormMatchesTheStepwiseRuleForEveryLevel) {
  int normal = 1, boss = 1;
  bool lastWasBoss = false;
  for (int n = 1; n <= 5000; ++n) {
    if (n > 1) {
      bool nextBoss = !lastWasBoss && n >= 6 && (n - 1) % 4 == 0;
      lastWasBoss = nextBoss;
    }
    LevelSlot slot = LevelPlan::ForOverall(n);
    ASSERT_EQ(slot.folder == LevelFolder::Boss, lastWasBoss) << n;
    if (lastWasBoss) {
      ASSERT_EQ(slot.file, boss) << n;
      ASSERT_EQ(LevelPlan::OverallOfBoss(boss), n);
      ++boss;
    } else {
      ASSERT_EQ(slot.folder, normal <= 5 ? LevelFolder::Newer : LevelFolder::Normal) << n;
      ASSERT_EQ(slot.file, normal <= 5 ? normal : normal - 5) << n;
      ASSERT_EQ(LevelPlan::OverallOfNormal(normal), n);
      ++normal;
    }
  }
  // 5000 overall levels: 5 introductory, 3747 more normal and 1248 boss levels.
  LevelPlan plan(5000);
  EXPECT_EQ(normal - 1, 5 + plan.NormalFileCount());
  EXPECT_EQ(boss - 1, plan.BossFileCount());
  EXPECT_EQ(plan.NormalFileCount(), 3747);
  EXPECT_EQ(plan.BossFileCount(), 1248);
  EXPECT_EQ(plan.Slots().size(), 5000u);
}

TEST(LevelPlanTest, PathsFollowTheFolderRules) {
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(5)), "newer_lv/lv00005");
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(6)), "normal_lv/lv00001");
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(9)), "boss_lv/lv00001");
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(13)), "boss_lv/lv00002");
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(5000)), "normal_lv/lv03747");
  EXPECT_EQ(LevelPlan::Path(LevelPlan::ForOverall(4997)), "boss_lv/lv01248");
}

}  // namespace
}  // namespace orbix::levelgen
