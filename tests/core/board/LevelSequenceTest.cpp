// The level sequence: the stepwise rule (win, advance the counters, choose the next level)
// against the closed form of an overall level number, on a memory-only status store.

#include <gtest/gtest.h>

#include "core/board/LevelModeController.h"
#include "engine/storage/Storage.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"

namespace orbix {
namespace {

class LevelSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { StatusUtil::Bind(&_storage); }
  void TearDown() override { StatusUtil::Bind(nullptr); }
  static LevelTypeData Now() { return {StatusUtil::GetNowLevelIndex(), StatusUtil::NowLevelType.Get()}; }
  // A win below the last level, as GameComplete advances.
  static void Win() {
    LevelModeController::AdvanceLevelCounters();
    LevelModeController::GotoNextLevel();
  }

 private:
  Storage _storage{""};
};

TEST_F(LevelSequenceTest, StepwiseRuleAndClosedFormAgreeForEveryLevel) {
  int bosses = 0;
  for (int n = 1; n <= GameConfig::MaxLevel; ++n) {
    ASSERT_EQ(StatusUtil::TotalNowLevel.Get(), n);
    const LevelTypeData closed = LevelModeController::LevelOfOverall(n);
    const LevelTypeData stepwise = Now();
    ASSERT_EQ(stepwise.LevelType, closed.LevelType) << "overall level " << n;
    ASSERT_EQ(stepwise.LevelIndex, closed.LevelIndex) << "overall level " << n;
    bosses += closed.LevelType == LevelType::Boss;
    if (n < GameConfig::MaxLevel) Win();
  }
  EXPECT_EQ(bosses, 1248);
  EXPECT_EQ(StatusUtil::HighestNormalLevel.Get(), 3752);
  EXPECT_EQ(StatusUtil::HighestBossLevel.Get(), 1249) << "the boss counter already points past the last boss";
}

TEST_F(LevelSequenceTest, KnownPlacesOfTheSequence) {
  struct Row {
    int overall;
    LevelType type;
    int number;
  };
  const Row rows[] = {
      {1, LevelType::Normal, 1}, {5, LevelType::Normal, 5}, {8, LevelType::Normal, 8}, {9, LevelType::Boss, 1},
      {10, LevelType::Normal, 9}, {12, LevelType::Normal, 11}, {13, LevelType::Boss, 2}, {5000, LevelType::Normal, 3752},
  };
  for (const Row& row : rows) {
    const LevelTypeData got = LevelModeController::LevelOfOverall(row.overall);
    EXPECT_EQ(got.LevelType, row.type) << row.overall;
    EXPECT_EQ(got.LevelIndex, row.number) << row.overall;
  }
}

TEST_F(LevelSequenceTest, CountersWrapAtTheLevelCapFromTheirThresholds) {
  struct Row {
    LevelType type;
    int before;
    int after;
  };
  const Row rows[] = {
      {LevelType::Normal, 3749, 3750}, {LevelType::Normal, 3750, 3751}, {LevelType::Normal, 4999, 0},
      {LevelType::Boss, 1249, 1250},   {LevelType::Boss, 1250, 1251},   {LevelType::Boss, 4999, 0},
  };
  for (const Row& row : rows) {
    StatusUtil::TotalNowLevel.Set(100);
    StatusUtil::NowLevelType.Set(row.type);
    auto& counter = row.type == LevelType::Boss ? StatusUtil::NowBossLevel : StatusUtil::NowNormalLevel;
    counter.Set(row.before);
    LevelModeController::AdvanceLevelCounters();
    EXPECT_EQ(counter.Get(), row.after) << "boss " << (row.type == LevelType::Boss) << " from " << row.before;
  }
}

}  // namespace
}  // namespace orbix
