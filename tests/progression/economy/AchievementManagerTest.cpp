/*
 * Checks how achievement progress turns into levels, unlock dates and a queue of items waiting to
 * be shown. Progress is added per type and compared with thresholds from a template table, which
 * the fixture writes to temporary files and loads before each of its tests. Progress, dates and
 * the queue have different lifetimes: showing empties the queue, a relaunch drops it but keeps
 * progress, and clearing a type resets its level but leaves its dates.
 */
#include "progression/economy/AchievementManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app/GameEvents.h"
#include "engine/events/EventBus.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateFiles.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

using testing_text::TableText;
using testing_text::TempResources;

class AchievementManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _files.WriteEmptyTables();
    // The second column lists the thresholds in rising order: 10 gives level 1, 50 level 2 and 100
    // level 3.
    _files.Write("AchievementTemplate", TableText("Complete|10,50,100|stages\r\n"));
    TemplateService::Instance().Init(_files.Res());
  }
  AchievementManager& achievements() { return AchievementManager::Instance(); }

  testing::TestEngine env;  // 2026-03-10
  TempResources _files;
};

TEST(AchievementBelongLevel, CountsThresholdsReached) {
  const std::vector<float> levels{10, 50, 100};
  struct Case {
    float value;
    int level;
  } cases[] = {{-1, 0}, {0, 0}, {9.99f, 0}, {10, 1}, {49, 1}, {50, 2}, {100, 3}, {1e6f, 3}};
  // The level is the number of thresholds at or below the value. 9.99 reaches none, exactly 10
  // reaches one, and anything from 100 up stays at 3. An empty list gives 0.
  for (const Case& c : cases) EXPECT_EQ(AchievementManager::BelongLevel(levels, c.value), c.level) << c.value;
  EXPECT_EQ(AchievementManager::BelongLevel({}, 5.0f), 0);
}

TEST_F(AchievementManagerTest, OneBigStepRecordsEveryLevelInOrder) {
  achievements().Achievement(AchievementType::Complete, 5.0f);
  EXPECT_TRUE(achievements().ShowList().empty());
  // The call adds to the stored progress and returns the new total: 5 + 115 = 120. That passes all
  // three thresholds in one step, and each level must still get its own queue entry and date.
  EXPECT_EQ(achievements().Achievement(AchievementType::Complete, 115.0f), 120.0f);

  const std::vector<AchievementItem> expected{
      {AchievementType::Complete, 1}, {AchievementType::Complete, 2}, {AchievementType::Complete, 3}};
  EXPECT_EQ(achievements().ShowList(), expected);
  for (int level = 1; level <= 3; ++level)
    EXPECT_EQ(achievements().AchievementUnlockDate(AchievementType::Complete, level), "2026-03-10");
  EXPECT_EQ(achievements().AchievementLevel(AchievementType::Complete), 3);
}

TEST_F(AchievementManagerTest, PastTheLastLevelOnlyProgressIsStored) {
  achievements().Achievement(AchievementType::Complete, 100.0f);
  // Empties the queue of the three levels just reached, so an entry found later could only come
  // from the next step. A null callback is accepted.
  achievements().ShowAchievement(nullptr);
  env.Clock().Advance(TimeSpan::FromDays(2));
  achievements().Achievement(AchievementType::Complete, 400.0f);
  EXPECT_TRUE(achievements().ShowList().empty());
  EXPECT_EQ(achievements().Progress(AchievementType::Complete), 500.0f);
  // The clock has moved on two days, so an unchanged date proves that further progress does not
  // stamp the last level again.
  EXPECT_EQ(achievements().AchievementUnlockDate(AchievementType::Complete, 3), "2026-03-10");
}

TEST_F(AchievementManagerTest, TypeWithoutRowStoresProgressAtLevelMinusOne) {
  achievements().Achievement(AchievementType::RichMan, 5000.0f);
  EXPECT_EQ(achievements().Progress(AchievementType::RichMan), 5000.0f);
  // -1 sets a type without a table row apart from level 0, which means that a row exists but no
  // threshold is reached yet.
  EXPECT_EQ(achievements().AchievementLevel(AchievementType::RichMan), -1);
  EXPECT_TRUE(achievements().AchievementLevelArray(AchievementType::RichMan).empty());
  EXPECT_TRUE(achievements().ShowList().empty());
}

TEST_F(AchievementManagerTest, ClearKeepsDatesAndProgressSurvivesRelaunch) {
  achievements().Achievement(AchievementType::Complete, 60.0f);
  env.Relaunch();
  // The table has to be loaded again after the relaunch, before levels are asked for.
  TemplateService::Instance().Init(_files.Res());
  EXPECT_EQ(achievements().Progress(AchievementType::Complete), 60.0f);
  EXPECT_TRUE(achievements().ShowList().empty()) << "the queue is not persistent";
  achievements().ClearAchievement(AchievementType::Complete);
  EXPECT_EQ(achievements().AchievementLevel(AchievementType::Complete), 0);
  // 60 had passed the thresholds 10 and 50, so level 2 keeps its date through the clear. Level 3
  // was never reached and gives an empty string.
  EXPECT_EQ(achievements().AchievementUnlockDate(AchievementType::Complete, 2), "2026-03-10");
  EXPECT_EQ(achievements().AchievementUnlockDate(AchievementType::Complete, 3), "");
}

TEST_F(AchievementManagerTest, ShowTakesOnlyTheAskedTypesAndAlwaysCallsBack) {
  _files.Write("AchievementTemplate", TableText("Complete|1,2|s\r\nRichMan|100|c\r\n"));
  TemplateService::Instance().Init(_files.Res());
  achievements().Achievement(AchievementType::Complete, 2.0f);
  achievements().Achievement(AchievementType::RichMan, 100.0f);
  int calls = 0;
  achievements().ShowAchievement([&] { ++calls; }, std::vector{AchievementType::RichMan});
  EXPECT_EQ(calls, 1);
  // Three items were queued, Complete 1 and 2 and RichMan 1. Only the RichMan item was asked for,
  // so the two Complete items stay in order.
  ASSERT_EQ(achievements().ShowList().size(), 2u);
  EXPECT_EQ(achievements().ShowList()[0].Type, AchievementType::Complete);
  achievements().DeleteInAchievementList([](const AchievementItem& item) { return item.Level == 1; });
  EXPECT_EQ(achievements().ShowList(), (std::vector<AchievementItem>{{AchievementType::Complete, 2}}));
  achievements().ShowAchievement([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(achievements().ShowList().empty());
}

TEST_F(AchievementManagerTest, WinsAndTheHighestCoinBalanceFeedProgress) {
  _files.Write("AchievementTemplate", TableText("Complete|2|s\r\nRichMan|1000,5000|c\r\n"));
  TemplateService::Instance().Init(_files.Res());
  achievements().OnLevelWon();
  achievements().OnLevelWon();
  EXPECT_EQ(achievements().AchievementLevel(AchievementType::Complete), 1);

  StatusUtil::Coins.Set(1200);
  // The event is sent without an amount, so the balance has to be set before it.
  env.Get().Events().Send(GameCoinCntChangeEvent{});
  StatusUtil::Coins.Set(300);  // spending never lowers the record
  env.Get().Events().Send(GameCoinCntChangeEvent{});
  // The record follows the highest balance: 1200 passes the threshold of 1000, and the later 300
  // changes nothing.
  EXPECT_EQ(achievements().Progress(AchievementType::RichMan), 1200.0f);
  EXPECT_EQ(achievements().AchievementLevel(AchievementType::RichMan), 1);
  EXPECT_TRUE(achievements().ShowList().empty()) << "fed levels are shown at once";
}

TEST_F(AchievementManagerTest, TextsAndIconNamesUseTheLowerCaseType) {
  const AchievementItem item{AchievementType::Complete, 2};
  EXPECT_EQ(AchievementManager::AchievementIconName(item), "img_complete_2");
  EXPECT_EQ(achievements().AchievementTitle(item), "achievement_complete_2_title") << "unknown keys come back as keys";
}

}  // namespace
}  // namespace orbix
