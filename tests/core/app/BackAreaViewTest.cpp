// The UI drag area turns the block itself, step by step, only while the block may turn.
#include "core/app/BackAreaView.h"

#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "core/app/GameManager.h"
#include "core/board/IGameController.h"
#include "core/ui/PanelHome.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class ReadyController final : public IGameController {
 public:
  bool ready = true;
  void Init(const GameInitData&) override {}
  void Leave() override {}
  void EnterGame(GameEnterFrom) override {}
  void prepare() override {}
  bool IsReady() override { return ready; }
  bool IsThisState(GameState s) override { return s == GameState::Playing; }
  void CubeClicked(GameEntity*) override {}
  bool IsHaveStoreData() override { return false; }
  void GameComplete() override {}
  void SaveData() override {}
  void CleanData() override {}
  void RestoreData() override {}
  void Pause() override {}
  void Resume() override {}
};

float DegreesBetween(glm::quat a, glm::quat b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

TEST(BackAreaViewTest, EachDragStepTurnsTheBlockByItsOwnMovementWhileTheBlockMayTurn) {
  testing::TestEngine env;
  GameManager& manager = GameManager::Instance();
  auto owned = std::make_unique<ReadyController>();
  ReadyController& controller = *owned;
  manager.SetController(GameMode::Level, std::move(owned));
  manager.StartGame(GameMode::Level, 1, LevelType::Normal, GameEnterFrom::First);
  SceneObject& center = *manager.CubeCenter();
  BackAreaView& area = env.Get().GetScene().CreateObject("BackArea").AddComponent<BackAreaView>();
  area.smooth = 10.0f;

  // No home screen on top yet: the block may not turn.
  area.OnBeginDrag({100, 100});
  area.OnDrag({200, 100}, {100, 0});
  EXPECT_NEAR(DegreesBetween(center.Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);

  ASSERT_NE(env.Get().UI().OpenPanel<PanelHome>(UILevel_Common), nullptr);
  ASSERT_TRUE(manager.CanRotateWorld());
  area.OnBeginDrag({100, 100});
  area.OnDrag({150, 100}, {50, 0});
  area.OnDrag({200, 100}, {50, 0});  // incremental: 50 px more, not 100 from the start
  EXPECT_NEAR(DegreesBetween(center.Rotation(), QuatFromEuler({0.0f, -10.0f, 0.0f})), 0.0f, 1e-3f);
  area.OnDrag({200, 130}, {0, 30});
  const glm::quat expected = QuatFromEuler({3.0f, 0.0f, 0.0f}) * QuatFromEuler({0.0f, -10.0f, 0.0f});
  EXPECT_NEAR(DegreesBetween(center.Rotation(), expected), 0.0f, 1e-3f) << "vertical movement turns about x";
  EXPECT_NEAR(DegreesBetween(manager.RotGoal(), expected), 0.0f, 1e-3f) << "the easing goal turned along";
  area.OnEndDrag({200, 130});

  controller.ready = false;
  area.OnBeginDrag({0, 0});
  area.OnDrag({100, 0}, {100, 0});
  EXPECT_NEAR(DegreesBetween(center.Rotation(), expected), 0.0f, 1e-3f) << "not while the block flies in";
}

}  // namespace
}  // namespace orbix
