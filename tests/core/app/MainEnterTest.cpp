/*
 * Runs the real start scene and checks the order of start-up from its log lines: services first,
 * then the launch bookkeeping, then the preload panel, which hands over to the home screen. A
 * second process start on the same data folder must carry the launch count on. The other test
 * checks how the screen shape decides whether the UI scales by width or by height.
 */
#include "core/app/MainEnter.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/app/LaunchManager.h"
#include "core/app/StartScene.h"
#include "core/ui/PanelHome.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIManager.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/PlatformUtil.h"
#include "shell/platform/SqliteService.h"
#include "shell/ui/PanelPreload.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class MainEnterTest : public ::testing::Test {
 protected:
  // The device type is kept between calls, so one found by an earlier test could be used here for
  // a different screen.
  void SetUp() override { PlatformUtil::ResetDeviceType(); }
  // The hook is static and would outlive the test, so it is cleared.
  void TearDown() override { PanelPreload::SetOpenHome(nullptr); }
  testing::TestEngine env;
};

TEST_F(MainEnterTest, StartUpInitialisesEveryServiceInOrderThenPreloadHandsOver) {
  testing::LogCapture log;

  StartScene::Build(env.Get());
  // Exists is asked first, so Instance is not touched when there is no manager yet.
  EXPECT_FALSE(LaunchManager::Exists() && LaunchManager::Instance().IsInited) << "nothing runs before the first frame";
  env.Get().Step(1.0f / 60.0f);

  ASSERT_TRUE(LaunchManager::Instance().IsInited);
  // Makes sure the line was logged at all; the comparisons below only give the order.
  EXPECT_GE(log.Find("Total Init"), 0);
  EXPECT_LT(log.Find("Total Init"), log.Find("Final PATH: "));
  EXPECT_LT(log.Find("Final PATH: "), log.Find("Launch time:1"));
  EXPECT_EQ(GameConfig::BaseDataPath, (env.DataDir() / "MainGame/").string());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GameConfig::DBPath) / "BaseProject.db"));
  EXPECT_EQ(StatusUtil::LaunchTime, 1);
  EXPECT_EQ(LanguageService::Instance().GetText("common_claim").empty(), false);
  // A text that is not found comes back as its own key, so a different result means the table was
  // read.
  EXPECT_NE(LanguageService::Instance().GetText("common_claim"), "common_claim") << "texts were loaded";
  ASSERT_TRUE(env.Get().UI().IsOpen<PanelPreload>());

  // Stops at about 0.4 seconds, before the handover; the next run carries on to about 0.9 seconds,
  // well past it.
  env.Run(0.4f);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelHome>()) << "the preload panel waits half a second";
  env.Run(0.5f);
  EXPECT_TRUE(env.Get().UI().IsOpen<PanelHome>());
  EXPECT_LT(log.Find("Launch time:1"), log.Find("GameManager Init")) << "the game manager comes after the launch bookkeeping";
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPreload>());

  env.Relaunch();
  StartScene::Build(env.Get());
  env.Get().Step(1.0f / 60.0f);
  EXPECT_EQ(StatusUtil::LaunchTime, 2) << "the second process start counts on the same data folder";
}

TEST_F(MainEnterTest, UiMatchesWidthOnLongPhonesAndHeightOtherwise) {
  struct Row {
    ScreenInfo screen;
    float match;
  };
  const Row rows[] = {{{1080, 2400, 420.0f}, 0.0f}, {{1080, 1920, 420.0f}, 1.0f}, {{1536, 2048, 264.0f}, 1.0f}};
  for (const Row& row : rows) {
    // Without this the type found for the previous screen would be used again.
    PlatformUtil::ResetDeviceType();
    env.Get().SetScreen(row.screen);
    MainEnter::InitGUI();
    EXPECT_FLOAT_EQ(env.Get().UI().Scaler().MatchWidthOrHeight(), row.match) << row.screen.width << "x" << row.screen.height;
  }
  EXPECT_EQ(PlatformUtil::CheckDeviceType({1536, 2048, 264.0f}), GEnumDeviceType::Pad);
  EXPECT_EQ(PlatformUtil::CheckDeviceType({1080, 1920, 420.0f}), GEnumDeviceType::Phone);
  EXPECT_EQ(PlatformUtil::CheckDeviceType({1080, 2400, 420.0f}), GEnumDeviceType::LongPhone);
}

}  // namespace
}  // namespace orbix
