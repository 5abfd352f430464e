#include "core/board/BaseModeController.h"

#include <algorithm>
#include <cassert>

#include "core/board/Board.h"
#include "core/entities/CubeEntity.h"
#include "core/entities/GameEntity.h"
#include "core/entities/PresentView.h"
#include "core/model/CubeData.h"
#include "core/model/EntityData.h"
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"
#include "progression/economy/PanelPopDailySginin.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/VantLog.h"
#include "shell/ui/UILevel.h"

namespace orbix {

namespace {

struct SharedState {
  GameState cur = GameState::None;
  GameState last = GameState::None;
  ObjectId executor;
  bool resetRegistered = false;
};

SharedState& Shared() {
  static SharedState state;
  return state;
}

// The state and the runner belong to the engine that is running: its shutdown forgets them,
// so the next engine (a relaunch, the next test) starts from None with a fresh runner.
void EnsureReset() {
  SharedState& s = Shared();
  if (s.resetRegistered) return;
  s.resetRegistered = true;
  detail::RegisterSingletonReset([] { Shared() = SharedState{}; });
}

}  // namespace

BaseModeController::BaseModeController() { EnsureReset(); }

BaseModeController::~BaseModeController() { *_alive = false; }

// [SECTION] Shared state

GameState BaseModeController::_CurGameState() { return Shared().cur; }

GameState BaseModeController::_LastGameState() { return Shared().last; }

void BaseModeController::SetCurGameState(GameState state) {
  EnsureReset();
  SharedState& s = Shared();
  s.last = s.cur;
  s.cur = state;
}

ObjectId BaseModeController::executor() {
  EnsureReset();
  SharedState& s = Shared();
  Scene& scene = Engine::Get().GetScene();
  if (!s.executor || !scene.Find(s.executor)) {
    SceneObject& object = scene.CreateObject("Executor");
    scene.DontDestroyOnLoad(object);
    s.executor = object.Id();
  }
  return s.executor;
}

bool BaseModeController::IsThisState(GameState state) { return Shared().cur == state; }

void BaseModeController::Pause() { SetCurGameState(GameState::Pause); }

void BaseModeController::Resume() { SetCurGameState(_LastGameState()); }

void BaseModeController::Leave() {
  Scene& scene = Engine::Get().GetScene();
  // Recycling ends the move-out tween, so its completion never runs on the cleared list.
  std::vector<ObjectId> dying;
  dying.swap(DieingEntityList);
  for (ObjectId id : dying)
    if (auto* cube = dynamic_cast<CubeEntity*>(scene.FindComponent(id))) cube->Recycle();
}

// [SECTION] Board box and blocking walk

void BaseModeController::InitBoard() { _board.Reset(); }

void BaseModeController::CheckBoards(float x, float y, float z) { _board.Widen(glm::vec3(x, y, z)); }

int BaseModeController::GetDistanceBoard(const CubeData& data) const { return _board.Distance(data.pos, data.towards); }

void BaseModeController::CalcSameDepthCubeRemove(CubeEntity* entity, glm::vec3 tward, int dis,
                                                 std::vector<GameEntity*>& shakeList, bool& isCanMove,
                                                 glm::vec3& offset) {
  const CubeData* data = entity ? entity->GetCubeData() : nullptr;
  if (!data) {
    VantLog::Log(this, TAG, "CalcSameDepthCubeRemove: data is null{0}", entity ? entity->Owner().Name() : "");
    return;
  }
  assert(isCanMove && "CalcSameDepthCubeRemove starts from a movable cube: pass isCanMove = true");
  auto probe = [this, entity](glm::vec3 cell) {
    GameEntity* hit = nullptr;
    return IsExistCube(entity, cell, hit) ? hit : nullptr;
  };
  auto onHit = [&shakeList](GameEntity* hit) { shakeList.push_back(hit); };
  Board::WalkResult walk = Board::WalkWith(data->pos, tward, dis, probe, onHit);
  isCanMove = walk.canMove;
  offset += walk.offset;
}

void BaseModeController::RemoveCubeFromWorld(CubeEntity* entity) {
  ObjectId id = entity->Id();
  DieingEntityList.push_back(id);
  std::weak_ptr<bool> alive = _alive;
  entity->MoveOut([this, alive, id] {
    if (alive.expired()) return;
    auto it = std::find(DieingEntityList.begin(), DieingEntityList.end(), id);
    if (it != DieingEntityList.end()) DieingEntityList.erase(it);
  });
  _IsChanged = true;
  OnCubeRemovedCallback();
}

void BaseModeController::InitEntity(GameEntity* entity, EntityData& data, PresentView* parent) {
  entity->SetPresentView(parent);
  entity->Init(data);
  entity->Owner().SetName(data.GetName());
}

// [SECTION] Entry pop-ups

Routine BaseModeController::CheckDailySignInReward() {
  if (StatusUtil::TotalHighestLevel.Get() <= 6 || !StatusUtil::HasSigninReward.Get()) co_return;
  StatusUtil::HasSigninReward.Set(false);
  UIManager& ui = Engine::Get().UI();
  auto* panel = ui.OpenPanel<PanelPopDailySginin>(UILevel_Common);
  if (!panel) co_return;
  // Shared, not a local: the panel may close after this routine was stopped (Leave). The
  // predicate holds a plain pointer: GCC 12 destroys a co_await temporary twice when the
  // suspended routine is destroyed, which a shared_ptr copy does not survive.
  auto closed = std::make_shared<bool>(false);
  panel->OnClosedAction = [closed] { *closed = true; };
  const bool* done = closed.get();
  co_await WaitUntil([done] { return *done; });
}

}  // namespace orbix
