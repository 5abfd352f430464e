#pragma once
// LevelDataReader: turns a level number into a loaded level (GameData) by reading the
// packaged, gzip-compressed JSON level resources. Read-only; the files are never written.
//
// Folders: normal levels 1-5 "newer_lv/", normal levels from 6 "normal_lv/" (level 6 is
// file 1), boss levels "boss_lv/" through the two index lists "indexlist/boss" and
// "indexlist/boss_id". File names come from GameConfig::FormatLevelFile ("lv00001").
//
// Failures never throw: a missing resource reads as "", a level whose entity list is
// missing or malformed logs "数据加载失败，{0}" (tag "DataReader") and comes back with no
// entities and the default start rotation; the session decides what the player sees.
// Missing or empty boss index lists are logged once and then answer boss file 1, the
// file every build with boss levels has, so a boss level always names a real file.
//
// The index lists are read on first use and kept for the run. Resources come from the
// current Engine unless UseResources points elsewhere (tests, tools). Main thread only.

#include <string>
#include <string_view>

#include "core/model/GameData.h"
#include "core/model/LevelType.h"

namespace orbix {

class Resources;

class LevelDataReader {
 public:
  static constexpr int NewerLevelCount = 5;

  // The level to play: levelIndex is the normal-level number for LevelType::Normal, the
  // boss-level number for Boss. MaxSteps and Steps are 0 (the controller computes them).
  static GameData GetLevelData(int levelIndex, int levelType);
  static GameData GetLevelData(int levelIndex, LevelType levelType) { return GetLevelData(levelIndex, int(levelType)); }

  // The decompressed JSON text of one file, "" when it is missing or not gzip.
  static std::string GetNewerJsonStr(int levelIndex);
  static std::string GetDataJsonStr(int levelIndex);
  static std::string GetBossDataJsonStr(int bssLv);

  // The boss file number for boss-level number lv (clamped into both index lists).
  static int GetBossLvIndex(int lv);
  // The resource path GetLevelData reads, e.g. "normal_lv/lv00001" for normal level 6.
  static std::string GetLevelPath(int levelIndex, LevelType levelType);

  // The text resource at `path`, gunzipped; "" when missing or not a valid gzip stream.
  static std::string GetResourcesDecompressData(std::string_view path);

  // Builds a GameData from decompressed level text; `isBoss` picks the boss-file form.
  // `hasEntities` tells whether the text held an entity list. Never throws.
  static GameData BuildGameData(std::string_view json, bool isBoss, bool& hasEntities);

  // Reads from `resources` instead of the engine's (null: back to the engine's). Also
  // forgets the index lists, which belong to the folder they came from.
  static void UseResources(const Resources* resources);
  // Forgets the index lists so the next boss lookup reads them again.
  static void ResetBossIndexLists();
};

}  // namespace orbix
