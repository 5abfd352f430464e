#include "core/board/GameControllerFactory.h"

#include "core/board/EndlessModeController.h"
#include "core/board/LevelModeController.h"

namespace orbix {

std::unique_ptr<IGameController> GameControllerFactory::CreateController(GameMode mode) {
  switch (mode) {
    case GameMode::Level:
      return std::make_unique<LevelModeController>();
    case GameMode::Endless:
      return std::make_unique<EndlessModeController>();
    default:
      return nullptr;
  }
}

}  // namespace orbix
