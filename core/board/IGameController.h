#pragma once
// IGameController: what GameManager drives in every game mode.
//
// GameManager makes one controller per GameMode through GameControllerFactory and keeps it
// for the whole run; a game is Init -> prepare -> EnterGame, ended by Leave, and the same
// object is entered again later. Init's argument is a LevelTypeData for level mode and an
// int for endless mode; a controller treats any other value as its default. Board objects
// are passed as GameEntity pointers that are valid for the call only. Main thread only.

#include <variant>

#include "core/model/GameEnterFrom.h"
#include "core/model/GameState.h"
#include "core/model/LevelTypeData.h"

namespace orbix {

class GameEntity;

using GameInitData = std::variant<std::monostate, int, LevelTypeData>;

class IGameController {
 public:
  virtual ~IGameController() = default;

  virtual void Init(const GameInitData& data) = 0;
  virtual void Leave() = 0;
  virtual void EnterGame(GameEnterFrom enterFrom) = 0;
  // Lays the board out; between Init and EnterGame.
  virtual void prepare() = 0;
  // Playing and not held by a tutorial or the rocket: the block may turn, restart is allowed.
  virtual bool IsReady() = 0;
  virtual bool IsThisState(GameState state) = 0;
  // A tap on a board object (already gated by GameManager).
  virtual void CubeClicked(GameEntity* entity) = 0;
  virtual bool IsHaveStoreData() = 0;
  virtual void GameComplete() = 0;
  virtual void SaveData() = 0;
  virtual void CleanData() = 0;
  virtual void RestoreData() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

}  // namespace orbix
