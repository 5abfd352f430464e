#include "core/ui/PanelHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "ads/policy/FakeRewardedVideo.h"
#include "ads/sdk/FakeAdPlugin.h"
#include "ads/services/PanelPopGDPR.h"
#include "core/app/GameEvents.h"
#include "core/app/GameManager.h"
#include "core/board/IGameController.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/ui/PanelPopGameComplete.h"
#include "engine/events/EventBus.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/PanelPreload.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

constexpr std::string_view kTop = "PanelHome/PanelBase/ImgBaseUI/ImgBaseHeaderLayout/TopButtonHolder/";
constexpr std::string_view kResult = "PanelPopGameComplete/PanelBase/ImgBaseUI/ImgPopBg/";
// Long enough for a small level's fly-in, the result panel's entry animation or a coin flight.
constexpr float kSettle = 3.0f;

struct Level {
  int totalNow;
  int totalHighest;
  LevelType type = LevelType::Normal;
  int number = 0;  // within its type; 0: the overall number
};

// The game as start-up leaves it, with the real manager and controllers; the counters are
// set before the home screen opens and starts the first game.
struct Home {
  explicit Home(Level level = {1, 1}) {
    video.Connect();
    LanguageService::Instance().textDic["common_stage"] = "Stage {0}";
    StatusUtil::TotalNowLevel = level.totalNow;
    StatusUtil::TotalHighestLevel = level.totalHighest;
    StatusUtil::NowLevelType = level.type;
    // Signed in today already: the day's sign-in pop-up would cover the screen.
    StatusUtil::LastSigninDate = env.Get().GetClock().NowLocal();
    StatusUtil::HasSigninReward = false;
    const int number = level.number ? level.number : level.totalNow;
    if (level.type == LevelType::Boss)
      StatusUtil::NowBossLevel = number;
    else
      StatusUtil::NowNormalLevel = number;
    GameManager::Instance().Init();
    ObjectPoolManager::Instance().InitPool();
    env.Get().Events().Register<GameStartEvent>(this, [this](const GameStartEvent& e) {
      ++starts;
      lastStart = e;
    });
  }
  ~Home() { env.Get().Events().UnregisterAll(this); }

  PanelHome* Open() {
    PanelHome* home = UI().OpenPanel<PanelHome>(UILevel_Common);
    env.Run(kSettle);
    return home;
  }
  UIManager& UI() { return env.Get().UI(); }
  bool Click(std::string_view path) { return UI().ClickPath(path).Ok(); }
  bool Click(std::string_view prefix, std::string_view below) {
    return Click(std::string(prefix) + std::string(below));
  }
  static bool Shown(const Component* element) { return element && element->Owner().ActiveInHierarchy(); }
  static bool CounterShown(const PanelHome& home) { return Shown(home.TxtAwayCubes); }

  testing::FakeRewardedVideo video;
  testing::TestEngine env;
  int starts = 0;
  GameStartEvent lastStart;
};

TEST(PanelHomeTest, OpeningStartsTheCurrentLevelAndTheLayoutFollowsTheLevelReached) {
  struct Row {
    Level level;
    bool rocket, counter, skinsAndEndless;
    std::string_view badge;
  };
  const Row rows[] = {
      {{1, 1}, false, false, false, "bg_game_easy"},
      {{4, 4}, false, false, false, "bg_game_easy"},
      {{5, 5}, true, false, true, "bg_game_easy"},
      {{7, 7}, true, true, true, "bg_game_normal"},
      {{9, 9, LevelType::Boss, 1}, true, true, true, "bg_game_hard"},
      {{3, 12}, false, true, true, "bg_game_easy"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level.totalNow) + " of " + std::to_string(row.level.totalHighest));
    Home h(row.level);
    PanelHome* home = h.Open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(h.starts, 1);
    EXPECT_EQ(h.lastStart.mode, GameMode::Level);
    EXPECT_EQ(h.lastStart.levelType, row.level.type);
    EXPECT_EQ(h.lastStart.levelIndex, row.level.number ? row.level.number : row.level.totalNow);

    EXPECT_EQ(home->TxtTitle->GetText(), "Stage " + std::to_string(row.level.totalNow));
    EXPECT_EQ(home->ImgLevelDiffculty->Sprite(), row.badge);
    EXPECT_EQ(Home::Shown(home->UIRocketSlot), row.rocket);
    EXPECT_EQ(Home::CounterShown(*home), row.counter);
    EXPECT_TRUE(home->ImgStepIcon->Owner().ActiveSelf());
    EXPECT_FALSE(home->ImgCubeIcon->Owner().ActiveSelf());
    EXPECT_TRUE(Home::Shown(home->BtnSetting));
    EXPECT_EQ(Home::Shown(home->BtnTheme), row.skinsAndEndless);
    EXPECT_EQ(Home::Shown(home->BtnEndless), row.skinsAndEndless);
    EXPECT_FALSE(Home::Shown(home->BtnBack));
    EXPECT_FALSE(Home::Shown(home->BtnReplay));
    EXPECT_FALSE(Home::Shown(home->Btncheat)) << "no test settings: a product build";
    EXPECT_EQ(h.UI().GetTopPanel(), home) << "taps reach the board: " << h.UI().DescribeOpenPanels();
    const ScreenInfo& screen = h.env.Get().Screen();
    EXPECT_EQ(h.UI().HitTest({screen.width / 2.0f, screen.height / 2.0f}), nullptr) << "the board takes this tap";
  }
}

TEST(PanelHomeTest, TheCounterShowsWhatItIsSent) {
  Home h({7, 7});
  PanelHome* home = h.Open();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->TxtAwayCubes->GetText().empty()) << "the level's steps arrive while it starts";

  EventBus& events = h.env.Get().Events();
  events.Send(GameRefreshSteps{17});
  EXPECT_EQ(home->TxtAwayCubes->GetText(), "17");
  events.Send(GameElLayerOutEvent{4});
  EXPECT_EQ(home->TxtAwayCubes->GetText(), "4");
  events.Send(GameCubeAwayEvent{});
  EXPECT_EQ(home->TxtAwayCubes->GetText(), "4");
}

TEST(PanelHomeTest, OnTheStepTutorialLevelTheCounterWaitsForTheTutorial) {
  for (const bool tutorialDone : {false, true}) {
    SCOPED_TRACE(tutorialDone ? "tutorial done" : "tutorial due");
    Home h({6, 6});
    StatusUtil::Tutorial6LimitStepFinished = tutorialDone;
    PanelHome* home = h.Open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Home::CounterShown(*home), tutorialDone);
    h.env.Get().Events().Send(GameStepTutorialFinishedEvent{});
    EXPECT_TRUE(Home::CounterShown(*home));
  }
}

TEST(PanelHomeTest, ConsentCheckAsksOnceWhenTheAdLayerWantsItAndReportsTheAnswerOnce) {
  struct Row {
    const char* name;
    bool asked, shownBefore, consentBefore;
    bool dialog;
    const char* reported;  // the answer event, or null
  };
  const Row rows[] = {
      {"the ad layer asks: the dialog, then the accepted answer", true, false, false, true, "consent_gdpr_yes"},
      {"not asked: nothing", false, false, false, false, nullptr},
      {"shown in an earlier run and refused", true, true, false, false, "consent_gdpr_no"},
      {"shown in an earlier run and accepted", false, true, true, false, "consent_gdpr_yes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Home h;
    testing::FakeAdPlugin plugin;
    plugin.consentAsked = row.asked;
    plugin.Install();
    StatusUtil::IsShowGdpr = row.shownBefore;
    StatusUtil::GDPR = row.consentBefore;
    testing::LogCapture log;
    PanelHome* home = h.Open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(h.UI().IsOpen<PanelPopGDPR>(), row.dialog) << h.UI().DescribeOpenPanels();
    if (row.dialog) {
      EXPECT_EQ(log.Count("LogEvent:consent_gdpr"), 0) << "no answer before the dialog closes";
      ASSERT_TRUE(h.Click("PanelPopGDPR/PanelBase/ImgBaseUI/ImgPopBg/BtnAccept"));
      h.env.Run(kSettle);
      EXPECT_FALSE(h.UI().IsOpen<PanelPopGDPR>());
      EXPECT_TRUE(StatusUtil::GDPR);
    }
    home->CheckForGDPR();  // a later check reports nothing more
    EXPECT_FALSE(h.UI().IsOpen<PanelPopGDPR>());
    EXPECT_EQ(log.Count("LogEvent:consent_gdpr"), row.reported ? 1 : 0);
    if (row.reported) {
      EXPECT_EQ(log.Count(std::string("LogEvent:") + row.reported), 1);
    }
    EXPECT_EQ(bool(StatusUtil::GDPRUserAnalytic), row.reported != nullptr);
    EXPECT_EQ(bool(StatusUtil::IsShowGdpr), row.shownBefore || row.dialog);
  }
}

TEST(PanelHomeTest, ThePreloadPanelOpensTheHomeScreen) {
  Home h;
  PanelHome::RegisterAsHome();
  h.UI().OpenPanel<PanelPreload>(UILevel_Common);
  h.env.Run(1.0f);
  PanelPreload::SetOpenHome(nullptr);
  EXPECT_TRUE(h.UI().IsOpen<PanelHome>());
  EXPECT_FALSE(h.UI().IsOpen<PanelPreload>());
  EXPECT_EQ(h.starts, 1);
}

TEST(PanelHomeTest, EndlessButtonSwitchesWithTheLayerCounterAndBackResumesTheLevel) {
  Home h({7, 7});
  PanelHome* home = h.Open();
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(h.lastStart.mode, GameMode::Level);

  ASSERT_TRUE(h.Click(kTop, "BtnEndless"));
  EXPECT_EQ(h.lastStart.mode, GameMode::Endless);
  EXPECT_EQ(StatusUtil::LastGameMode, GameMode::Endless);
  EXPECT_TRUE(Home::Shown(home->BtnBack));
  EXPECT_FALSE(Home::Shown(home->BtnEndless));
  EXPECT_FALSE(Home::Shown(home->BtnSetting));
  EXPECT_TRUE(Home::Shown(home->ImgCubeIcon));
  EXPECT_FALSE(Home::Shown(home->ImgStepIcon));
  EXPECT_FALSE(Home::Shown(home->ImgLevelDiffculty));
  EXPECT_EQ(home->TxtAwayCubes->GetText(), "0") << "a new run has cleared no shell";
  h.env.Get().Events().Send(GameElLayerOutEvent{3});
  EXPECT_EQ(home->TxtAwayCubes->GetText(), "3");

  h.env.Run(kSettle);
  ASSERT_TRUE(h.Click(kTop, "BtnBack"));
  EXPECT_EQ(h.lastStart.mode, GameMode::Level);
  EXPECT_EQ(h.lastStart.levelIndex, 7);
  EXPECT_FALSE(Home::Shown(home->BtnBack));
  EXPECT_TRUE(Home::Shown(home->BtnEndless));
}

TEST(PanelHomeTest, NextOnTheResultPanelStartsTheNextLevel) {
  Home h;
  PanelHome* home = h.Open();
  ASSERT_NE(home, nullptr);
  IGameController* level = GameManager::Instance().CurController();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->IsThisState(GameState::Playing));

  level->GameComplete();
  h.env.Run(1.0f);
  ASSERT_TRUE(h.UI().IsOpen<PanelPopGameComplete>());
  EXPECT_EQ(StatusUtil::TotalNowLevel, 2);
  h.env.Run(kSettle);
  ASSERT_TRUE(h.Click(kResult, "CompleteHolder/BtnNext"));
  h.env.Run(kSettle);

  EXPECT_FALSE(h.UI().IsOpen<PanelPopGameComplete>());
  EXPECT_EQ(StatusUtil::Coins, 70);
  EXPECT_EQ(h.starts, 2);
  EXPECT_EQ(h.lastStart.levelIndex, 2);
  EXPECT_EQ(home->TxtTitle->GetText(), "Stage 2");
  EXPECT_EQ(h.UI().GetTopPanel(), home);
}

TEST(PanelHomeTest, TheFailurePanelRestartsOrAddsTenSteps) {
  for (const bool byVideo : {false, true}) {
    SCOPED_TRACE(byVideo ? "ten more steps" : "restart");
    Home h({7, 7});
    PanelHome* home = h.Open();
    ASSERT_NE(home, nullptr);
    const int steps = std::stoi(home->TxtAwayCubes->GetText());
    h.video.loaded = byVideo;
    auto data = std::make_shared<PanelPopGameCompleteData>();
    data->isWin = false;
    ASSERT_NE(h.UI().OpenPanel<PanelPopGameComplete>(UILevel_Common, data), nullptr);
    h.env.Run(kSettle);

    if (byVideo) {
      ASSERT_TRUE(h.Click(kResult, "FailHolder/BtnAddMoves"));
      h.video.Close(true);
      EXPECT_EQ(home->TxtAwayCubes->GetText(), std::to_string(steps + 10));
      EXPECT_EQ(h.starts, 1) << "the same board goes on";
    } else {
      ASSERT_TRUE(h.Click(kResult, "FailHolder/BtnRepaly"));
      EXPECT_EQ(h.starts, 2) << "the level starts again";
    }
    h.env.Run(kSettle);
    EXPECT_FALSE(h.UI().IsOpen<PanelPopGameComplete>());
    EXPECT_TRUE(GameManager::Instance().IsThisState(GameState::Playing));
  }
}

}  // namespace
}  // namespace orbix
