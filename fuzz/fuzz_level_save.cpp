// "levelMode.dat", the interrupted board read back at launch. The first byte picks the
// form: the whole file as found on disk, or a well-formed file whose saved-board value is
// the rest of the input (so the board reader itself gets exercised).
#include "core/board/LevelModeController.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  const std::filesystem::path dataDir = fuzz::FreshDir("data");
  const std::filesystem::path resources = fuzz::FreshDir("resources");
  if (data[0] % 2 == 0) {
    fuzz::WriteFile(dataDir / LevelModeController::SaveFileName, body);
  } else {
    fuzz::LaunchedEngine writer(dataDir, resources);
    SaveFile& file = writer.Get().GetStorage().File(LevelModeController::SaveFileName);
    file.Set<std::string>(std::string(LevelModeController::LevelSaveKey), std::string(body));
    if (!file.Sync()) __builtin_trap();
  }
  fuzz::LaunchedEngine engine(dataDir, resources);
  (void)LevelModeController::GetPersistenceData();
  return 0;
}
