#include "core/board/GameControllerFactory.h"

#include "core/board/LevelModeController.h"
#include "shell/platform/VantLog.h"

namespace orbix {

std::unique_ptr<IGameController> GameControllerFactory::CreateController(GameMode mode) {
  switch (mode) {
    case GameMode::Level:
      return std::make_unique<LevelModeController>();
    case GameMode::Endless:
      // The endless controller arrives with endless mode; until then the mode has none.
      VantLog::StaticWarning("GameControllerFactory", "endless mode has no controller yet");
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace orbix
