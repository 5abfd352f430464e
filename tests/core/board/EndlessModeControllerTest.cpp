#include "core/board/EndlessModeController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/GameEvents.h"
#include "core/app/GameManager.h"
#include "core/board/LevelApp.h"
#include "core/entities/CubeEntity.h"
#include "core/entities/PresentView.h"
#include "engine/events/EventBus.h"
#include "engine/storage/Storage.h"

namespace orbix {
namespace {

using testing::LevelApp;
using Kind = EndlessModeController::TapOutcome::Kind;

// Long enough for the slowest fly-in (0.6 s delay + 0.9 s + 0.4 s for the outer shell).
constexpr float kEntry = 2.1f;

// A shell as the save writes it: {x, y, z, direction code}.
using Cubes = std::vector<std::tuple<int, int, int, int>>;

EndlessData SavedRun(const std::vector<Cubes>& shells, int away = 0, int layers = 0) {
  EndlessData data;
  for (const Cubes& shell : shells) {
    std::vector<LevelData>& list = data.Entities.emplace_back();
    for (const auto& [x, y, z, t] : shell) list.push_back(LevelData{{float(x), float(y), float(z)}, t});
  }
  data.ElAwayCubes = away;
  data.ElLayers = layers;
  return data;
}

struct EndlessApp : LevelApp {
  EndlessApp() { StatusUtil::CurCubeSkinIdx.Set(1); }  // one material unless a test says otherwise
  void Start() {
    GameManager::Instance().StartGame(GameMode::Endless, 0, LevelType::Normal, GameEnterFrom::GameModeChange);
    env.Run(kEntry);
  }
  void StartWith(const EndlessData& data) {
    EndlessModeController::SavePersistenceData(data);
    Start();
  }
  EndlessModeController& Endless() {
    return *dynamic_cast<EndlessModeController*>(GameManager::Instance().GetController(GameMode::Endless));
  }
  CubeEntity* At(int depth, glm::vec3 cell) { return Endless().CubeAt(depth, cell); }
  // The direction code at each of the 125 cells of a shell, 0 for none.
  std::vector<int> Kinds(int depth) {
    std::vector<int> kinds;
    for (int c = 0; c < 125; ++c) {
      CubeEntity* cube = At(depth, glm::vec3(float(c / 25 - 2), float(c / 5 % 5 - 2), float(c % 5 - 2)));
      kinds.push_back(cube ? cube->GetEntityType() : 0);
    }
    return kinds;
  }
};

// "depth:x,y,z" of each entity, in order.
std::vector<std::string> Names(const std::vector<GameEntity*>* list) {
  std::vector<std::string> names;
  if (!list) return names;
  for (GameEntity* e : *list) {
    const glm::vec3 p = e->GetPos();
    names.push_back(std::to_string(e->Present ? e->Present->depth : -1) + ":" + std::to_string(int(p.x)) + "," +
                    std::to_string(int(p.y)) + "," + std::to_string(int(p.z)));
  }
  return names;
}

TEST(EndlessModeTapTest, TapsResolvePerDepthAcrossTheOuterShells) {
  constexpr int Up = 1, Forward = 3, Left = 5, Right = 6;
  using V = std::vector<std::string>;
  struct Row {
    const char* situation;
    std::vector<Cubes> shells;
    int depth;
    glm::vec3 tapped;
    Kind kind;
    glm::vec3 offset;
    V shake, first, second;
  };
  const Cubes far = {{2, -2, 2, Right}};  // a cube out of every tested path
  const Row rows[] = {
      {"0 free", {{{0, 2, 0, Up}}, {}, {}, {}}, 0, {0, 2, 0}, Kind::Remove, {0, 0, 0}, {}, {}, {}},
      {"0 blocked", {{{0, 1, 0, Up}, {0, 2, 0, Up}}, {}, {}, {}}, 0, {0, 1, 0}, Kind::Bump, {0, 0, 0}, {"0:0,2,0"}, {}, {}},
      {"1 free, none in 0", {far, {{0, 2, 0, Up}}, {}, {}}, 1, {0, 2, 0}, Kind::Remove, {0, 0, 0}, {}, {}, {}},
      {"1 free on its face, some in 0", {{{0, 2, 0, Up}}, {{0, 2, 0, Up}}, {}, {}}, 1, {0, 2, 0}, Kind::Bump, {0, 0, 0},
       {}, {"0:0,2,0"}, {}},
      {"1 free inside, some in 0", {{{0, 2, 0, Up}, {1, 2, 0, Up}}, {{1, 1, 0, Up}}, {}, {}}, 1, {1, 1, 0}, Kind::Bump,
       {0, 1, 0}, {}, {}, {}},
      {"1 blocked, packed to the face", {{{0, 2, 0, Up}}, {{0, 1, 0, Up}, {0, 2, 0, Up}}, {}, {}}, 1, {0, 1, 0},
       Kind::Bump, {0, 0, 0}, {"1:0,2,0"}, {"0:0,2,0"}, {}},
      {"1 blocked after a gap", {{{0, 2, 0, Up}}, {{0, 0, 0, Up}, {0, 2, 0, Up}}, {}, {}}, 1, {0, 0, 0}, Kind::Bump,
       {0, 1, 0}, {}, {}, {}},
      {"2 free, none outside", {far, far, {{0, 2, 0, Up}}, {}}, 2, {0, 2, 0}, Kind::Remove, {0, 0, 0}, {}, {}, {}},
      {"2 free, none in 1, some in 0", {{{-2, 0, 0, Left}}, {}, {{-1, 0, 0, Left}}, {}}, 2, {-1, 0, 0}, Kind::Bump,
       {-2.6666666f, 0, 0}, {}, {}, {}},
      {"2 free on its face, some in 1",
       {{{0, 0, 2, Forward}, {1, 0, 2, Forward}}, {{0, 0, 2, Forward}, {1, 0, 2, Forward}}, {{1, 0, 2, Forward}}, {}},
       2, {1, 0, 2}, Kind::Bump, {0, 0, 0}, {}, {"1:0,0,2", "1:1,0,2"}, {"0:0,0,2", "0:0,0,2", "0:1,0,2"}},
      {"2 free inside, some in 1", {far, {{0, 0, 2, Forward}}, {{1, 0, 1, Forward}}, {}}, 2, {1, 0, 1}, Kind::Bump,
       {0, 0, 1}, {}, {}, {}},
      {"2 blocked, packed to the face", {{{0, 0, 2, Forward}}, {{0, 0, 2, Forward}}, {{0, 0, 1, Forward}, {0, 0, 2, Forward}}, {}},
       2, {0, 0, 1}, Kind::Bump, {0, 0, 0}, {"2:0,0,2"}, {"1:0,0,2"}, {"0:0,0,2"}},
      {"2 blocked after a gap", {far, {{0, 0, 2, Forward}}, {{0, 0, 0, Forward}, {0, 0, 2, Forward}}, {}}, 2,
       {0, 0, 0}, Kind::Bump, {0, 0, 1}, {}, {}, {}},
      {"3 any", {far, far, far, {{0, 2, 0, Up}}}, 3, {0, 2, 0}, Kind::Nothing, {0, 0, 0}, {}, {}, {}},
  };
  EndlessApp app;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.situation);
    app.StartWith(SavedRun(row.shells));
    CubeEntity* cube = app.At(row.depth, row.tapped);
    ASSERT_NE(cube, nullptr);
    const auto outcome = app.Endless().ResolveTap(cube);
    EXPECT_EQ(outcome.kind, row.kind);
    EXPECT_EQ(outcome.depth, row.depth);
    if (row.kind != Kind::Bump) continue;
    EXPECT_NEAR(outcome.offset.x, row.offset.x, 1e-5f);
    EXPECT_NEAR(outcome.offset.y, row.offset.y, 1e-5f);
    EXPECT_NEAR(outcome.offset.z, row.offset.z, 1e-5f);
    EXPECT_EQ(Names(outcome.shake), row.shake);
    EXPECT_EQ(Names(outcome.first), row.first);
    EXPECT_EQ(Names(outcome.second), row.second);
  }
}

TEST(EndlessModeTapTest, ATapSendsAFreeCubeOutOfItsShellAndABumpKeepsIt) {
  EndlessApp app;
  app.StartWith(SavedRun({{{0, 1, 0, 1}, {0, 2, 0, 1}, {2, -2, 2, 6}}, {}, {}, {}}));
  EndlessModeController& endless = app.Endless();
  ASSERT_TRUE(endless.IsThisState(GameState::Playing));
  endless.CubeClicked(app.At(0, {0, 1, 0}));
  EXPECT_NE(app.At(0, {0, 1, 0}), nullptr) << "blocked";
  EXPECT_EQ(EndlessModeController::ElAwayCubes, 0);
  endless.CubeClicked(app.At(0, {0, 2, 0}));
  EXPECT_EQ(app.At(0, {0, 2, 0}), nullptr);
  EXPECT_EQ(endless.Shell(0).count, 2);
  EXPECT_EQ(EndlessModeController::ElAwayCubes, 1);
  endless.CubeClicked(app.At(0, {0, 1, 0}));
  EXPECT_EQ(app.At(0, {0, 1, 0}), nullptr) << "walks to the old top face";
}

TEST(EndlessModeClearTest, ClearingTheOuterShellWithShellOneEmptyClearsTwoAndGrowsTheRestOutward) {
  EndlessApp app;
  StatusUtil::CurCubeSkinIdx.Set(0);  // three materials
  std::vector<int> layerEvents;
  app.env.Get().Events().Subscribe<GameElLayerOutEvent>([&](const GameElLayerOutEvent& e) { layerEvents.push_back(e.layers); });
  app.StartWith(SavedRun({{{0, 2, 0, 1}}, {}, {{1, 2, 0, 1}}, {{0, -2, 0, 2}}}, 10, 5));
  EndlessModeController& endless = app.Endless();
  PresentView* holder2 = endless.Holder(2);
  PresentView* holder3 = endless.Holder(3);

  endless.CubeClicked(app.At(0, {0, 2, 0}));
  EXPECT_EQ(EndlessModeController::ElLayers, 7);
  EXPECT_EQ(EndlessModeController::ElAwayCubes, 11);
  EXPECT_EQ(layerEvents, std::vector<int>{7});
  EXPECT_EQ(endless.Holder(0), holder2);
  EXPECT_EQ(endless.Holder(1), holder3);
  EXPECT_NE(app.At(0, {1, 2, 0}), nullptr) << "shell 2 is now the outermost";
  EXPECT_NE(app.At(1, {0, -2, 0}), nullptr);
  EXPECT_EQ(endless.Shell(2).count, 98);
  EXPECT_EQ(endless.Shell(3).count, 98);

  app.env.Run(0.5f);
  const auto& materials = GameManager::Instance().Scriptable.CubeSharedMaterials;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(endless.Holder(i)->depth, i);
    EXPECT_NEAR(endless.Holder(i)->Owner().LocalScale().x, EndlessModeController::scaleArray[size_t(i)], 1e-5f);
  }
  // Run shells 7 and 8 on a three-material skin.
  EXPECT_EQ(app.At(2, {2, 2, 2})->CurMat(), materials[0]);
  EXPECT_EQ(app.At(3, {2, 2, 2})->CurMat(), materials[1]);

  const std::optional<EndlessData> saved = EndlessModeController::GetPersistenceData();
  ASSERT_TRUE(saved.has_value()) << "saved 0.1 s after the clear";
  ASSERT_EQ(saved->Entities.size(), 4u);
  EXPECT_EQ(saved->Entities[0].size(), 1u);
  EXPECT_EQ(saved->Entities[2].size(), 98u);
  EXPECT_EQ(saved->ElLayers, 7);
}

TEST(EndlessModeClearTest, MaterialsFollowTheRunShellNumberModuloTheSkinsMaterialCount) {
  struct Row {
    int skin;
    std::vector<int> newRun;  // shells 0-3
    int afterFirstClear;      // the new middle shell, run shell 4
  };
  const Row rows[] = {{1, {0, 0, 0, 0}, 0}, {0, {0, 1, 2, 0}, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.skin);
    EndlessApp app;
    StatusUtil::CurCubeSkinIdx.Set(row.skin);
    app.Start();
    EndlessModeController& endless = app.Endless();
    const auto& materials = GameManager::Instance().Scriptable.CubeSharedMaterials;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app.At(i, {-2, 0, 0})->CurMat(), materials[size_t(row.newRun[size_t(i)])]);
    endless.CheatEraseOutestLayer();
    EXPECT_EQ(EndlessModeController::ElLayers, 1) << "the cheat clears the generated outer shell";
    EXPECT_EQ(app.At(3, {-2, 0, 0})->CurMat(), materials[size_t(row.afterFirstClear)]);
  }
}

TEST(EndlessModePersistenceTest, ARunSurvivesARestartShellByShell) {
  EndlessApp app;
  app.Start();
  EndlessModeController* endless = &app.Endless();
  EXPECT_EQ(endless->CubeCount(), 4 * 98);
  EXPECT_EQ(EndlessModeController::ElLayers, 0);
  CubeEntity* free = nullptr;
  for (int c = 0; c < 125 && !free; ++c) {
    CubeEntity* cube = app.At(0, glm::vec3(float(c / 25 - 2), float(c / 5 % 5 - 2), float(c % 5 - 2)));
    if (cube && endless->ResolveTap(cube).kind == Kind::Remove) free = cube;
  }
  ASSERT_NE(free, nullptr);
  const glm::vec3 gone = free->GetPos();
  endless->CubeClicked(free);
  std::vector<std::vector<int>> before;
  for (int i = 0; i < 4; ++i) before.push_back(app.Kinds(i));
  app.LoseFocus();

  app.Kill();
  EndlessModeController::ElAwayCubes = 0;  // a new process starts from zero
  GameManager::Instance().StartGame(GameMode::Endless, 0, LevelType::Normal, GameEnterFrom::First);
  endless = &app.Endless();
  EXPECT_FALSE(app.At(1, {2, 2, 2})->Owner().ActiveSelf()) << "restored cubes wait for the fly-in";
  app.env.Run(kEntry);
  EXPECT_TRUE(app.At(1, {2, 2, 2})->Owner().ActiveSelf());
  EXPECT_EQ(EndlessModeController::ElAwayCubes, 1);
  EXPECT_EQ(app.At(0, gone), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(app.Kinds(i), before[size_t(i)]) << "shell " << i;
}

TEST(EndlessModePersistenceTest, AnEmptyOuterHolderRestoresEmptyAndClearsAtTheNextRemoval) {
  EndlessApp app;
  app.StartWith(SavedRun({{}, {{0, 2, 0, 1}, {1, 2, 0, 1}}, {{2, 2, 2, 6}}}, 3, 2));
  EndlessModeController& endless = app.Endless();
  EXPECT_EQ(endless.Shell(0).count, 0);
  EXPECT_EQ(endless.Holder(0)->Owner().ChildCount(), 0u);
  EXPECT_EQ(endless.Shell(3).count, 98) << "a shell missing from the save is generated";
  EXPECT_TRUE(app.At(3, {2, 2, 2})->Owner().ActiveSelf());

  endless.CubeClicked(app.At(1, {0, 2, 0}));
  EXPECT_EQ(EndlessModeController::ElLayers, 3);
  EXPECT_EQ(EndlessModeController::ElAwayCubes, 4);
  EXPECT_NE(app.At(0, {1, 2, 0}), nullptr) << "shell 1 moved outward";
  EXPECT_EQ(endless.Shell(3).count, 98);
}

TEST(EndlessModePersistenceTest, ABrokenSaveStartsANewRunAndOtherKindsAreSkipped) {
  EndlessApp app;
  SaveFile& file = app.env.Get().GetStorage().File(EndlessModeController::SaveFileName);
  file.Set<std::string>(EndlessModeController::EndlessSaveKey, "{not json");
  file.Sync();
  EndlessModeController::ElLayers = 9;
  app.Start();
  EXPECT_EQ(app.Endless().CubeCount(), 4 * 98);
  EXPECT_EQ(EndlessModeController::ElLayers, 0);

  app.StartWith(SavedRun({{{0, 2, 0, 9}, {1, 2, 0, 0}, {2, 2, 0, 1}, {9, 0, 0, 1}}, {}, {}, {}}));
  EXPECT_EQ(app.Endless().Shell(0).count, 1) << "a bomb, a None and a cell off the shell are skipped";
}

TEST(EndlessModeSwitchTest, LevelAndEndlessResumeEachOtherAcrossARestart) {
  EndlessApp app;
  app.WriteLevel("newer_lv/lv00001", nlohmann::json::array({{{"P", {0, 0, 0}}, {"T", 1}}, {{"P", {2, 0, 0}}, {"T", 6}}}));
  app.LevelApp::Start();
  app.Tap({0, 0, 0});
  ASSERT_FALSE(app.Has({0, 0, 0}));

  GameManager& manager = GameManager::Instance();
  manager.StartEndlessGame();
  app.env.Run(kEntry);
  ASSERT_EQ(manager.GetGameMode(), GameMode::Endless);
  app.Endless().CheatEraseOutestLayer();
  ASSERT_EQ(EndlessModeController::ElLayers, 1);
  manager.SaveData();
  manager.StartGame(GameMode::Level, StatusUtil::GetNowLevelIndex(), StatusUtil::NowLevelType, GameEnterFrom::GameModeChange);
  EXPECT_TRUE(app.Level().IsHasRestore);
  EXPECT_FALSE(app.Has({0, 0, 0}));
  EXPECT_TRUE(app.Has({2, 0, 0}));

  manager.StartEndlessGame();
  app.Kill();
  EndlessModeController::ElLayers = 0;
  EXPECT_EQ(StatusUtil::LastGameMode.Get(), GameMode::Endless) << "the next start resumes endless mode";
  GameManager::Instance().StartGame(GameMode::Endless, 0, LevelType::Normal, GameEnterFrom::First);
  EXPECT_EQ(EndlessModeController::ElLayers, 1) << "the run from its save";
  GameManager::Instance().StartGame(GameMode::Level, StatusUtil::GetNowLevelIndex(), StatusUtil::NowLevelType,
                                    GameEnterFrom::GameModeChange);
  EXPECT_TRUE(app.Level().IsHasRestore);
  EXPECT_TRUE(app.Has({2, 0, 0}));
}

}  // namespace
}  // namespace orbix
