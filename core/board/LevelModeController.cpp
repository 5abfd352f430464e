#include "core/board/LevelModeController.h"

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"

namespace orbix {

void LevelModeController::ForceDeleteData() {
  SaveFile& file = Engine::Get().GetStorage().File(SaveFileName);
  file.Clear();
  file.Sync();
}

}  // namespace orbix
