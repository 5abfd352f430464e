#include "app/AutoPlay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/board/LevelModeController.h"
#include "core/model/GameData.h"
#include "engine/storage/Storage.h"
#include "progression/economy/PanelPopDailySginin.h"
#include "progression/status/GameConfig.h"
#include "tests/app/DriverHarness.h"

namespace orbix {
namespace {

using nlohmann::json;

class AutoPlayTest : public ::testing::Test {
 protected:
  ~AutoPlayTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A status value of the data folder, read with the app not running.
  json StoredStatus(std::string_view key) {
    Driver reader(testing::TestAppConfig(dir));
    return reader.Execute({{"cmd", "status"}, {"key", key}})["value"];
  }
  void SetStored(std::string_view key, const json& value) {
    Driver writer(testing::TestAppConfig(dir));
    ASSERT_EQ(writer.Execute({{"cmd", "setStatus"}, {"key", key}, {"value", value}})["ok"], true);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dir = testing::FreshDataDir("autoplay");
};

TEST_F(AutoPlayTest, PlaysTheLevelsInOrderThroughTheResultPanelAndThePopups) {
  AutoPlay bot(testing::TestAppConfig(dir));
  std::ostringstream out;
  ASSERT_EQ(bot.Run(10, out), 0) << out.str();

  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 11u) << "a line per level and the summary";
  EXPECT_EQ(lines[0].rfind("level=1 type=normal number=1 entries=", 0), 0u) << lines[0];
  EXPECT_NE(lines[10].find("autoplay: 10 of 10 levels won"), std::string::npos) << lines[10];
  ASSERT_EQ(bot.Results().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const AutoPlay::LevelResult& r = bot.Results()[size_t(i)];
    EXPECT_EQ(r.overall, i + 1);
    EXPECT_TRUE(r.won) << AutoPlay::Describe(r);
    EXPECT_GT(r.entries, 0);
    EXPECT_GE(r.taps, r.entries) << "every object needs its own tap";
  }
  EXPECT_EQ(bot.Results()[8].type, LevelType::Boss);
  EXPECT_EQ(bot.Results()[8].number, 1);
  EXPECT_EQ(bot.Results()[9].type, LevelType::Normal);
  EXPECT_EQ(bot.Results()[9].number, 9);

  EXPECT_EQ(StoredStatus("TotalNowLevel"), 11);
  // "next" on nine normal results and one boss result, and the day's sign-in from level 7.
  EXPECT_EQ(StoredStatus("Coins"), 9 * GameConfig::CompleteReward + GameConfig::CompleteDiffcultReward +
                                       PanelPopDailySginin::rewardCountList[0]);
}

TEST_F(AutoPlayTest, WithStepsCountedEveryTapSpendsOneAndTheBumpsStayWithinTheSteps) {
  SetStored("Tutorial6LimitStepFinished", true);
  AutoPlay bot(testing::TestAppConfig(dir), 7);
  std::ostringstream out;
  ASSERT_EQ(bot.Run(12, out), 0) << out.str();
  int bumps = 0;
  for (const AutoPlay::LevelResult& r : bot.Results()) {
    EXPECT_EQ(r.stepsUsed, r.taps) << AutoPlay::Describe(r);
    EXPECT_LE(r.stepsUsed, r.stepsGiven) << AutoPlay::Describe(r);
    bumps += r.bumps;
  }
  EXPECT_GT(bumps, 0) << "blocked cubes were tapped on purpose";
}

TEST_F(AutoPlayTest, ABoardThatCannotBeClearedFailsTheRun) {
  // An interrupted level whose two cubes point at each other: the run resumes it and stops.
  GameData stuck;
  stuck.Entities = {LevelData{{0.0f, 0.0f, 0.0f}, 6}, LevelData{{1.0f, 0.0f, 0.0f}, 5}};
  stuck.MaxSteps = stuck.Steps = 10;
  {
    Storage storage(dir);
    SaveFile& file = storage.File(LevelModeController::SaveFileName);
    file.Set<std::string>(LevelModeController::SaveKey, json(stuck).dump());
    ASSERT_TRUE(file.Sync());
  }
  AutoPlay bot(testing::TestAppConfig(dir));
  std::ostringstream out;
  EXPECT_EQ(bot.Run(3, out), 1);
  ASSERT_EQ(bot.Results().size(), 1u) << out.str();
  EXPECT_FALSE(bot.Results()[0].won);
  EXPECT_EQ(bot.Results()[0].result.rfind("stuck", 0), 0u) << bot.Results()[0].result;
  EXPECT_NE(out.str().find("autoplay: 0 of 3 levels won"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace orbix
