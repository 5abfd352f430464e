#pragma once
// GameControllerFactory: makes the controller of a game mode. The caller (GameManager)
// owns the result and keeps it for the run; a mode without a controller gives null and
// the caller reports it.

#include <memory>

#include "core/model/GameMode.h"

namespace orbix {

class IGameController;

class GameControllerFactory {
 public:
  static std::unique_ptr<IGameController> CreateController(GameMode mode);
};

}  // namespace orbix
