#pragma once
// BaseModeController: what the level and endless controllers share.
//
// - The one program-wide game state with its previous value. Setting it first copies the
//   current value into _LastGameState, so Pause then Resume lands on the state before the
//   pause. Shared by every controller, reset when the engine shuts down.
// - The shared routine runner "Executor": a scene object made on first use and kept for the
//   run; every controller's stepwise routines (entry pop-ups, win and loss flows) run on it.
// - The board's bounding box and the blocking walk. The box is built while the board is laid
//   out and never shrinks, so distances are measured to the faces of the block as laid out.
//   The walk is Board::WalkWith over the controller's own IsExistCube, so each mode decides
//   what counts as an obstacle (level mode: the whole board; endless: the tapped layer).
// - The cubes still flying out (DieingEntityList), kept as ids: they go back to their pool
//   when they arrive or when the controller leaves.
//
// Controllers live for the whole run and are entered again and again (Leave, then Init).
// Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/board/BoardBox.h"
#include "core/board/IGameController.h"
#include "engine/core/ObjectId.h"
#include "engine/routine/Routine.h"

namespace orbix {

class CubeData;
class CubeEntity;
class EntityData;
class GameEntity;
class PresentView;

class BaseModeController : public IGameController {
 public:
  static constexpr std::string_view TAG = "BaseModeController";

  BaseModeController();
  ~BaseModeController() override;
  BaseModeController(const BaseModeController&) = delete;
  BaseModeController& operator=(const BaseModeController&) = delete;

  // [SECTION] Shared state
  static GameState _CurGameState();
  static GameState _LastGameState();
  // _LastGameState becomes the current value, then the state is `state`.
  static void SetCurGameState(GameState state);
  // The runner id of the "Executor" object, created on first use in the current scene.
  static ObjectId executor();

  bool IsThisState(GameState state) final;
  void Pause() override;
  void Resume() override;
  // Returns every cube still flying out to its pool.
  void Leave() override;

  // [SECTION] Board box and blocking walk
  // Back to the inverted box.
  void InitBoard();
  // Widens the box to hold the point.
  void CheckBoards(float x, float y, float z);
  // Cells between the cube and the face of the box along its arrow (truncated; 0 for None).
  int GetDistanceBoard(const CubeData& data) const;
  // Whether a board object stands at `pos` and which. `entity` is the tapped cube.
  virtual bool IsExistCube(CubeEntity* entity, glm::vec3 pos, GameEntity*& outEntity) = 0;
  // The blocking walk along `tward` over `dis` cells. Callers pass isCanMove = true, a zero
  // offset and an empty shakeList; afterwards isCanMove says whether the cube can leave,
  // offset how far it slides before the bump and shakeList the unbroken run of objects
  // right next to it that shake.
  void CalcSameDepthCubeRemove(CubeEntity* entity, glm::vec3 tward, int dis, std::vector<GameEntity*>& shakeList,
                               bool& isCanMove, glm::vec3& offset);
  // Sends a cube off the board; the caller has already taken it out of its lookup.
  void RemoveCubeFromWorld(CubeEntity* entity);
  // Puts an object under the holder, initialises it with its data and names it by its cell.
  void InitEntity(GameEntity* entity, EntityData& data, PresentView* parent);
  // After any object left the board: the mode's win check.
  virtual void OnCubeRemovedCallback() = 0;

  // The daily sign-in pop-up of the entry flow: opens it once the player is past level 6
  // and a sign-in reward is waiting, and ends when it has closed.
  Routine CheckDailySignInReward();

  const BoardBox& BoardBounds() const { return _board; }

  // Cubes removed from the board whose move-out is still running, oldest first.
  std::vector<ObjectId> DieingEntityList;
  // The board changed since it was built; gates saving.
  bool _IsChanged = false;
  // The rocket is armed; taps on cubes are ignored meanwhile.
  bool _isBombReady = false;

 protected:
  // _boardMin is _board.min, _boardMax is _board.max.
  BoardBox _board;
  // Lets callbacks that outlive a call (tween completions) see whether the controller still
  // exists.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace orbix
