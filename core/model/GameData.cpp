/*
 * Converts a GameData to and from its JSON save form, using the LevelData conversions for the
 * entity list and GetJsonNumber for single numbers.
 */
#include "core/model/GameData.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace orbix {

void to_json(nlohmann::json& j, const GameData& data) {
  const glm::quat& q = data.worldQua;
  j = nlohmann::json{{"Entities", data.Entities},
                     {"worldQua", {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}},
                     {"initScale", data.initScale},
                     {"MaxSteps", data.MaxSteps},
                     {"Steps", data.Steps}};
}

void from_json(const nlohmann::json& j, GameData& data) {
  // Resetting first means a reused object keeps nothing from an earlier load when members are
  // absent or null.
  data = GameData{};
  if (auto it = j.find("Entities"); it != j.end() && !it->is_null()) it->get_to(data.Entities);
  if (auto it = j.find("worldQua"); it != j.end() && !it->is_null()) {
    // Starting from the identity rotation lets a partial object such as {"y": 0.5} change y alone
    // and keep w at 1.
    glm::quat q = data.worldQua;
    if (auto c = it->find("x"); c != it->end()) GetJsonNumber(*c, q.x);
    if (auto c = it->find("y"); c != it->end()) GetJsonNumber(*c, q.y);
    if (auto c = it->find("z"); c != it->end()) GetJsonNumber(*c, q.z);
    if (auto c = it->find("w"); c != it->end()) GetJsonNumber(*c, q.w);
    data.worldQua = q;
  }
  if (auto it = j.find("initScale"); it != j.end() && !it->is_null()) GetJsonNumber(*it, data.initScale);
  if (auto it = j.find("MaxSteps"); it != j.end() && !it->is_null()) GetJsonNumber(*it, data.MaxSteps);
  if (auto it = j.find("Steps"); it != j.end() && !it->is_null()) GetJsonNumber(*it, data.Steps);
}

}  // namespace orbix
