#pragma once
// GameData: a loaded level, and the record saved for a level in progress. worldQua is the
// block's rotation at the start of the level (not the player's current turn).
//
// JSON form (the save file): {"Entities": [...], "worldQua": {"x","y","z","w"},
// "initScale": s, "MaxSteps": n, "Steps": n}. from_json reads the four quaternion
// components and ignores any other member; a missing member keeps its default, and a
// member of the wrong shape throws nlohmann::json::exception (the caller catches). Value
// type.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/model/LevelData.h"

namespace orbix {

struct GameData {
  std::vector<LevelData> Entities;
  glm::quat worldQua{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z): identity
  float initScale = 1.0f;
  int MaxSteps = 0;
  int Steps = 0;
};

void to_json(nlohmann::json& j, const GameData& data);
void from_json(const nlohmann::json& j, GameData& data);

}  // namespace orbix
