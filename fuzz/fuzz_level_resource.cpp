// Packaged level resources as stored: gzip streams in the level folders and the two boss
// index lists. The first byte picks which file the rest of the input becomes.
#include "core/model/LevelDataReader.h"
#include "core/model/LevelType.h"
#include "engine/resources/Resources.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  const std::filesystem::path root = fuzz::FreshDir("resources");
  Resources resources(root);
  LevelDataReader::UseResources(&resources);
  switch (data[0] % 4) {
    case 0:
      fuzz::WriteFile(root / "newer_lv/lv00001", body);
      (void)LevelDataReader::GetLevelData(1, LevelType::Normal);
      break;
    case 1:
      fuzz::WriteFile(root / "normal_lv/lv00001", body);
      (void)LevelDataReader::GetLevelData(LevelDataReader::NewerLevelCount + 1, LevelType::Normal);
      break;
    case 2:
      fuzz::WriteFile(root / "boss_lv/lv00001", body);
      (void)LevelDataReader::GetLevelData(1, LevelType::Boss);
      break;
    default: {
      // Both index lists, split at the first NUL; their numbers pick boss files.
      const size_t cut = body.find('\0');
      fuzz::WriteFile(root / "indexlist/boss", body.substr(0, cut));
      fuzz::WriteFile(root / "indexlist/boss_id", cut == std::string_view::npos ? "" : body.substr(cut + 1));
      for (int lv : {-1, 0, 1, 2, 7, 1000000})
        if (LevelDataReader::GetBossLvIndex(lv) < 1) __builtin_trap();  // must always name a real file
      break;
    }
  }
  LevelDataReader::UseResources(nullptr);
  return 0;
}
