// The manager driving the real level controller over the generated levels: switching
// modes, restarting and saving on focus loss.

#include <gtest/gtest.h>

#include <fstream>

#include <optional>

#include "core/app/GameManager.h"
#include "core/app/StartScene.h"
#include "core/board/LevelModeController.h"
#include "core/entities/CubeEntity.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/ui/PanelHome.h"
#include "engine/events/EventBus.h"
#include "engine/ui/UIManager.h"
#include "progression/debug/CheatManager.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateService.h"
#include "shell/platform/BuiltinLogGUI.h"
#include "shell/ui/PanelPreload.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class GameManagerFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TemplateService::Instance().Init(env.Get().Res());
    ObjectPoolManager::Instance().InitPool();
    env.Get().Events().Subscribe<GameStartEvent>([this](const GameStartEvent& e) {
      ++starts;
      lastStart = e;
    });
  }

  GameManager& Manager() { return GameManager::Instance(); }
  LevelModeController& Level() {
    auto* level = dynamic_cast<LevelModeController*>(Manager().GetController(GameMode::Level));
    EXPECT_NE(level, nullptr);
    return *level;
  }
  // The home screen starts the first game of the run; the fly-in ends within seconds.
  void OpenHomeAndPlay() {
    ASSERT_NE(env.Get().UI().OpenPanel<PanelHome>(UILevel_Common), nullptr);
    WaitForPlaying();
  }
  void WaitForPlaying() {
    for (int i = 0; i < 600 && !Manager().IsThisState(GameState::Playing); ++i) env.Get().Step(1.0f / 60.0f);
    ASSERT_TRUE(Manager().IsThisState(GameState::Playing));
  }
  // Taps a cube whose way out is free; false when the board has none.
  bool TapFreeCube() {
    CubeEntity* free = nullptr;
    Level().AllGameEntities().ForEach([&](const Board::Entry& entry) {
      auto* cube = dynamic_cast<CubeEntity*>(Level().EntityAt(entry.key));
      if (!free && cube && Level().CanMove(cube)) free = cube;
    });
    if (!free) return false;
    Manager().ClickCube(*free);
    return true;
  }

  testing::TestEngine env;
  int starts = 0;
  std::optional<GameStartEvent> lastStart;
};

TEST_F(GameManagerFlowTest, SwitchingToEndlessAndBackResumesTheBoardSavedAtTheSwitch) {
  OpenHomeAndPlay();
  IGameController* level = Manager().CurController();
  ASSERT_EQ(Manager().GetGameMode(), GameMode::Level);
  const int full = Level().BoardCount();
  ASSERT_GT(full, 1);
  ASSERT_TRUE(TapFreeCube());
  ASSERT_EQ(Level().BoardCount(), full - 1);

  // The level is saved and left; endless mode runs.
  Manager().StartEndlessGame();
  ASSERT_NE(Manager().CurController(), nullptr);
  EXPECT_EQ(Manager().GetGameMode(), GameMode::Endless);
  EXPECT_EQ(StatusUtil::LastGameMode.Get(), GameMode::Endless);
  EXPECT_EQ(Level().BoardCount(), 0) << "leaving returned the board to the pools";
  ASSERT_TRUE(Level().IsHaveStoreData());
  WaitForPlaying();

  Manager().StartGame(GameMode::Level, StatusUtil::GetNowLevelIndex(), StatusUtil::NowLevelType,
                      GameEnterFrom::GameModeChange);
  EXPECT_EQ(Manager().CurController(), level) << "one controller per mode for the whole run";
  EXPECT_TRUE(Level().IsHasRestore);
  EXPECT_EQ(Level().BoardCount(), full - 1);
  EXPECT_EQ(starts, 3);
}

TEST_F(GameManagerFlowTest, RestartIsRefusedDuringTheFlyInThenReplaysTheLevelFromItsFile) {
  StatusUtil::TotalHighestLevel.Set(2);  // level 1 replayed: no hand tutorial holding the restart back
  ASSERT_NE(env.Get().UI().OpenPanel<PanelHome>(UILevel_Common), nullptr);
  ASSERT_FALSE(Manager().IsThisState(GameState::Playing)) << "the block is still flying in";
  Manager().RestartGame();
  EXPECT_EQ(starts, 1) << "refused while not ready";

  WaitForPlaying();
  const int full = Level().BoardCount();
  const GameStartEvent first = *lastStart;
  ASSERT_TRUE(TapFreeCube());
  Level().SaveData();
  ASSERT_TRUE(Level().IsHaveStoreData());
  env.Run(1.0f);

  Manager().RestartGame();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(lastStart->levelIndex, first.levelIndex);
  EXPECT_EQ(lastStart->mode, GameMode::Level);
  EXPECT_DOUBLE_EQ(Manager().StartTime(), env.Get().Time().time);
  EXPECT_FALSE(Level().IsHaveStoreData()) << "a restart drops the save";
  EXPECT_FALSE(Level().IsHasRestore);
  EXPECT_EQ(Level().BoardCount(), full);
  WaitForPlaying();
}

TEST_F(GameManagerFlowTest, FocusLossWritesTheBoardLeftToTheSaveFile) {
  OpenHomeAndPlay();
  ASSERT_TRUE(TapFreeCube());
  const int left = Level().BoardCount();
  ASSERT_FALSE(LevelModeController::GetPersistenceData().has_value());

  env.Get().SendApplicationFocus(false);
  const std::optional<GameData> saved = LevelModeController::GetPersistenceData();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(int(saved->Entities.size()), left);
}

TEST(GameManagerStartUpTest, TheShippedProductBuildOffersNoDebugTools) {
  testing::TestEngine env;
  StartScene::Build(env.Get());
  env.Run(0.5f);
  for (const auto& [type, actions] : CheatManager::Instance().GetActionDictionary())
    EXPECT_TRUE(actions.empty()) << type << " registered cheats in a product build";
  const BuiltinLogGUI* console = BuiltinLogGUI::Instance();
  EXPECT_TRUE(!console || !console->Owner().ActiveInHierarchy()) << "the console waits for the about panel's code";
  PanelPreload::SetOpenHome(nullptr);
}

TEST(GameManagerStartUpTest, StartUpSetsTheSkinTexturesRegistersTheDebugButtonsAndPlaysLevelOne) {
  testing::TestEngine env;
  // The shipped settings are a product build; a developer's local override turns it back.
  std::ofstream(env.DataDir() / "settings.local.json") << R"({"Test": {"Product": false}})";
  StartScene::Build(env.Get());
  env.Get().Step(1.0f / 60.0f);
  ASSERT_TRUE(GameManager::Exists());
  GameManager& manager = GameManager::Instance();
  // Skin 0 colours three materials.
  EXPECT_EQ(manager.Scriptable.CubeSharedMaterials.at(0)->mainTexture, "T_Cube_1_1");
  EXPECT_EQ(manager.Scriptable.CubeSharedMaterials.at(2)->mainTexture, "T_Cube_1_3");

  ASSERT_NE(BuiltinLogGUI::Instance(), nullptr);
  const BuiltinLogGUI::GuiAction* coins = nullptr;
  for (const BuiltinLogGUI::GuiAction* action : BuiltinLogGUI::Instance()->DebugButtons())
    if (action->ActionName == "10000金币") coins = action;
  ASSERT_NE(coins, nullptr) << "a development build offers the debug buttons";
  const int before = StatusUtil::Coins;
  coins->Action();
  EXPECT_EQ(StatusUtil::Coins, before + 10000);

  // The preload panel hands over to the home screen, which starts normal level 1.
  env.Run(3.0f);
  EXPECT_TRUE(env.Get().UI().IsOpen<PanelHome>());
  EXPECT_EQ(manager.GetGameMode(), GameMode::Level);
  EXPECT_TRUE(manager.IsThisState(GameState::Playing));
  PanelPreload::SetOpenHome(nullptr);
}

}  // namespace
}  // namespace orbix
