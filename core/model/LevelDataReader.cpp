/*
 * Turns a level number into board data: GetLevelPath picks the resource, LoadDecompressed fetches
 * and unzips it, and BuildGameData parses the text and sets rotation and scale. Boss numbers first
 * pass through two index lists, loaded lazily into one state object that the static methods share.
 * UseResources replaces the source and clears those lists, so it has to run before lookups meant
 * for the new source.
 */
#include "core/model/LevelDataReader.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/LevelFileParser.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Euler.h"
#include "progression/status/GameConfig.h"
#include "shell/platform/Util.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

constexpr std::string_view kTag = "DataReader";
// Applies to normal levels and to boss files whose rotate is all zero.
constexpr glm::vec3 kDefaultRotation{0.0f, 45.0f, 0.0f};

struct ReaderState {
  const Resources* resources = nullptr;
  std::vector<int> bossLvArray;
  std::vector<int> bossIdArray;
  // Limits the missing-list error to one report until the next reset, because a failed load is
  // tried again on each lookup.
  bool reportedMissingLists = false;
};

ReaderState& State() {
  static ReaderState state;
  return state;
}

// A source set through UseResources wins; otherwise the engine is looked up on each call, and the
// result is null when there is none.
const Resources* CurrentResources() {
  if (State().resources) return State().resources;
  Engine* engine = Engine::TryGet();
  return engine ? &engine->Res() : nullptr;
}

std::optional<Util::Bytes> LoadDecompressed(std::string_view path) {
  const Resources* resources = CurrentResources();
  if (!resources) return std::nullopt;
  auto bytes = resources->LoadBytes(path);
  if (!bytes) return std::nullopt;
  return Util::Decompress(*bytes);
}

std::vector<int> LoadIndexList(std::string_view path) {
  std::string text = LevelDataReader::GetResourcesDecompressData(path);
  if (text.empty()) return {};
  // The false argument turns exceptions off: bad text gives a discarded value, which then fails
  // the is_array test.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  std::vector<int> list;
  if (!j.is_array()) {
    VantLog::StaticError(kTag, "index list {0} is not a JSON array", path);
    return list;
  }
  list.reserve(j.size());
  for (const auto& v : j) {
    if (!v.is_number_integer()) {
      VantLog::StaticError(kTag, "index list {0} holds a value that is not a whole number", path);
      // One bad value drops the whole list, because skipping it would shift the positions
      // GetBossLvIndex looks up.
      return {};
    }
    list.push_back(v.get<int>());
  }
  return list;
}

void EnsureIndexLists() {
  ReaderState& s = State();
  if (!s.bossLvArray.empty() && !s.bossIdArray.empty()) return;
  // Each list is tested on its own, so a retry reads just the one that is still empty.
  if (s.bossLvArray.empty()) s.bossLvArray = LoadIndexList("indexlist/boss");
  if (s.bossIdArray.empty()) s.bossIdArray = LoadIndexList("indexlist/boss_id");
  if ((s.bossLvArray.empty() || s.bossIdArray.empty()) && !s.reportedMissingLists) {
    s.reportedMissingLists = true;
    VantLog::StaticError(kTag, "boss index lists missing or empty (boss {0}, boss_id {1}); boss levels use boss file 1",
                         s.bossLvArray.size(), s.bossIdArray.size());
  }
}

std::string FolderFile(std::string_view folder, int number) {
  return std::string(folder) + GameConfig::FormatLevelFile(number);
}

}  // namespace

GameData LevelDataReader::BuildGameData(std::string_view json, bool isBoss, bool& hasEntities) {
  GameData data;
  data.worldQua = QuatFromEuler(kDefaultRotation);
  hasEntities = false;
  if (!isBoss) {
    if (auto entries = LevelFileParser::ParseNormal(json)) {
      data.Entities = std::move(*entries);
      hasEntities = true;
    }
    return data;
  }
  auto file = LevelFileParser::ParseBoss(json);
  if (!file) return data;
  const auto& r = file->data.rotate;
  // A missing rotate also arrives as zeros, so both cases keep the default rotation set above.
  if (r[0] != 0.0f || r[1] != 0.0f || r[2] != 0.0f) data.worldQua = QuatFromEuler({r[0], r[1], r[2]});
  data.initScale = file->data.initScale;
  data.Entities = std::move(file->data.dts);
  hasEntities = file->hasDts;
  return data;
}

GameData LevelDataReader::GetLevelData(int levelIndex, int levelType) {
  bool isBoss = levelType == int(LevelType::Boss);
  auto bytes = LoadDecompressed(GetLevelPath(levelIndex, isBoss ? LevelType::Boss : LevelType::Normal));
  std::string_view json;
  // The view borrows from `bytes`, which outlives the parse. Without bytes it stays empty, the
  // parse fails and hasEntities remains false.
  if (bytes) json = std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  bool hasEntities = false;
  GameData data = BuildGameData(json, isBoss, hasEntities);
  if (!hasEntities) VantLog::StaticError(kTag, "数据加载失败，{0}", levelIndex);
  return data;
}

std::string LevelDataReader::GetLevelPath(int levelIndex, LevelType levelType) {
  if (levelType == LevelType::Boss) return FolderFile("boss_lv/", GetBossLvIndex(levelIndex));
  // Levels up to 5 keep their own number; above that the count is subtracted, so level 7 reads
  // file 2 of normal_lv.
  if (levelIndex < NewerLevelCount + 1) return FolderFile("newer_lv/", levelIndex);
  return FolderFile("normal_lv/", levelIndex - NewerLevelCount);
}

std::string LevelDataReader::GetNewerJsonStr(int levelIndex) {
  return GetResourcesDecompressData(FolderFile("newer_lv/", levelIndex));
}

std::string LevelDataReader::GetDataJsonStr(int levelIndex) {
  return GetResourcesDecompressData(FolderFile("normal_lv/", levelIndex));
}

std::string LevelDataReader::GetBossDataJsonStr(int bssLv) {
  return GetResourcesDecompressData(FolderFile("boss_lv/", GetBossLvIndex(bssLv)));
}

int LevelDataReader::GetBossLvIndex(int lv) {
  EnsureIndexLists();
  const ReaderState& s = State();
  if (s.bossLvArray.empty() || s.bossIdArray.empty()) return 1;
  // int64: lv - 1 and a list value - 1 must not overflow for extreme inputs.
  int64_t i = std::clamp<int64_t>(int64_t(lv) - 1, 0, int64_t(s.bossLvArray.size()) - 1);
  // The lists chain through 1-based values. With boss {3, 1} and boss_id {7, 8, 9}, lv 1 reads 3
  // and then the third id, file 9; lv 5 clamps to the last boss entry, 1, and gives file 7.
  int64_t j = std::clamp<int64_t>(int64_t(s.bossLvArray[size_t(i)]) - 1, 0, int64_t(s.bossIdArray.size()) - 1);
  return s.bossIdArray[size_t(j)];
}

std::string LevelDataReader::GetResourcesDecompressData(std::string_view path) {
  auto bytes = LoadDecompressed(path);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

void LevelDataReader::UseResources(const Resources* resources) {
  State().resources = resources;
  ResetBossIndexLists();
}

void LevelDataReader::ResetBossIndexLists() {
  ReaderState& s = State();
  s.bossLvArray.clear();
  s.bossIdArray.clear();
  s.reportedMissingLists = false;
}

}  // namespace orbix
