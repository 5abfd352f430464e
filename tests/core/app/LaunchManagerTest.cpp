/*
 * Checks the bookkeeping done at each launch: launch counts and days, version changes, the daily
 * flags and the sign-in streak. Each test sets the clock and version, runs the launch steps and
 * reads the stored status values. Relaunching the test engine stands for a new process on the same
 * data folder, so what must survive has to be on disk. The last test covers the per-frame update
 * event.
 */
#include "core/app/LaunchManager.h"

#include <gtest/gtest.h>

#include "core/board/LevelModeController.h"
#include "engine/storage/Storage.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/BuildSettings.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class LaunchManagerTest : public ::testing::Test {
 protected:
  void SetVersion(const std::string& version) { BuildSettings::Instance().LoadFromJson({{"App", {{"Version", version}}}}); }

  // One process start's bookkeeping, as the start-up sequence runs it.
  void Launch() {
    LaunchManager::Instance().InitDate();
    LaunchManager::Instance().InitVersionInfo();
  }

  void SaveLevelInProgress() {
    SaveFile& file = env.Get().GetStorage().File(LevelModeController::SaveFileName);
    file.Set<std::string>(LevelModeController::SaveKey, "{\"level\":3}");
    // Written to disk at once, so the save is still there after a relaunch.
    ASSERT_TRUE(file.Sync());
  }
  bool HasLevelSave() {
    return env.Get().GetStorage().File(LevelModeController::SaveFileName).HasKey(LevelModeController::SaveKey);
  }

  void SetUp() override { SetVersion("1.0.0"); }
  // Every test starts at noon on a fixed day, so date sums do not depend on when the tests run.
  testing::TestEngine env{DateTime::FromCivil(2026, 3, 10, 12, 0, 0)};
};

TEST_F(LaunchManagerTest, FreshInstallRecordsFirstLaunchAndKeepsTheLevelSave) {
  SaveLevelInProgress();
  Launch();
  EXPECT_EQ(StatusUtil::LaunchTime, 1);
  EXPECT_EQ(StatusUtil::InstallDate.Get(), DateTime::FromCivil(2026, 3, 10, 12, 0, 0));
  EXPECT_EQ(StatusUtil::InstallVersion.Get(), "1.0.0");
  EXPECT_EQ(StatusUtil::CurrentVersion.Get(), "1.0.0");
  // A first install has no earlier version to record. It is not an update either, so the level
  // save stays.
  EXPECT_EQ(StatusUtil::UpdateFromVersion.Get(), "0.0.0");
  EXPECT_EQ(StatusUtil::LaunchDay, 1) << "the first launch is a new launch day";
  EXPECT_TRUE(HasLevelSave());
}

TEST_F(LaunchManagerTest, NewerVersionRecordsTheOldOneAndDropsTheLevelSaveSameVersionDoesNeither) {
  Launch();
  env.Relaunch();
  SaveLevelInProgress();
  Launch();  // same version again
  EXPECT_EQ(StatusUtil::UpdateFromVersion.Get(), "0.0.0");
  EXPECT_TRUE(HasLevelSave());

  env.Relaunch();
  SetVersion("1.1.0");
  Launch();
  EXPECT_EQ(StatusUtil::UpdateFromVersion.Get(), "1.0.0");
  EXPECT_EQ(StatusUtil::CurrentVersion.Get(), "1.1.0");
  EXPECT_EQ(StatusUtil::InstallVersion.Get(), "1.0.0") << "the install version never moves";
  EXPECT_FALSE(HasLevelSave());
  // The relaunch drops what was held in memory, so this second look reads the file.
  env.Relaunch();
  EXPECT_FALSE(HasLevelSave()) << "the deletion reached the disk";
}

TEST_F(LaunchManagerTest, LaunchDayAdvancesOnlyAfterAWholeDay) {
  Launch();
  ASSERT_EQ(StatusUtil::LaunchDay, 1);
  struct Row {
    double hoursLater;
    int launchDay;
  };
  // Each row relaunches that many hours after the previous launch.
  for (Row row : {Row{23.0, 1}, Row{1.0, 2}, Row{23.9, 2}, Row{0.2, 3}}) {
    env.Clock().Advance(TimeSpan::FromHours(row.hoursLater));
    env.Relaunch();
    Launch();
    EXPECT_EQ(StatusUtil::LaunchDay, row.launchDay) << "after " << row.hoursLater << " more hours";
  }
  // The first launch plus one for each of the four rows: this counts every start, whatever the
  // day.
  EXPECT_EQ(StatusUtil::LaunchTime, 5);
}

TEST_F(LaunchManagerTest, DailyFlagsResetOnANewCalendarDayAcrossTheYearEnd) {
  env.Clock().SetLocal(DateTime::FromCivil(2026, 12, 31, 20, 0, 0));
  Launch();
  // False means the reward has been taken; a new day sets the flag back to true.
  StatusUtil::HasFirstReward = false;
  StatusUtil::HasSigninReward = false;

  env.Clock().SetLocal(DateTime::FromCivil(2026, 12, 31, 23, 59, 0));
  LaunchManager::Instance().CheckDailyReward();
  EXPECT_FALSE(StatusUtil::HasFirstReward) << "same day: flags stay spent";

  // Only two minutes after the last check, so the calendar date decides and not the hours passed.
  // The day of the year also falls from 365 to 1 here, which must still count as later.
  env.Clock().SetLocal(DateTime::FromCivil(2027, 1, 1, 0, 1, 0));
  LaunchManager::Instance().CheckDailyReward();
  EXPECT_TRUE(StatusUtil::HasFirstReward);
  EXPECT_TRUE(StatusUtil::HasSigninReward);
  EXPECT_EQ(StatusUtil::LastSigninDate.Get(), DateTime::FromCivil(2027, 1, 1, 0, 1, 0));
}

TEST_F(LaunchManagerTest, SignInStreakBreaksAfterTwoDaysCountedFromTheLastDaysMidnight) {
  struct Row {
    DateTime launch;
    int expectedCount;
  };
  // The limit is 48 hours from 00:00 on 10 March. The first row is at 46 hours and keeps the
  // streak. The second is at 48.5 hours and loses it, though only 25.5 hours have passed since the
  // sign-in itself.
  const Row rows[] = {
      {DateTime::FromCivil(2026, 3, 11, 22, 0, 0), 4},  // 23 h later, 46 h after that day's midnight
      {DateTime::FromCivil(2026, 3, 12, 0, 30, 0), 0},  // the day after tomorrow: streak broken
  };
  for (const Row& row : rows) {
    // Set again for each row, because the check moves the sign-in date to the current time.
    StatusUtil::LastSigninDate = DateTime::FromCivil(2026, 3, 10, 23, 0, 0);
    StatusUtil::DailySignCount = 4;
    env.Clock().SetLocal(row.launch);
    LaunchManager::Instance().CheckDailyReward();
    EXPECT_EQ(StatusUtil::DailySignCount, row.expectedCount) << row.launch.ToString();
  }
}

TEST_F(LaunchManagerTest, UpdateEventRunsOncePerFrameForItsSubscribers) {
  LaunchManager& launch = LaunchManager::Instance();
  int calls = 0;
  env.Run(0.1f);  // no subscriber: nothing to call, nothing breaks
  uint64_t id = launch.UpdateEvent.Subscribe([&] { ++calls; });
  env.Get().Step(1.0f / 60.0f);
  env.Get().Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 2);
  launch.UpdateEvent.Unsubscribe(id);
  env.Get().Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace orbix
