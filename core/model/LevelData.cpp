/*
 * Maps one board entry to and from its two-member JSON object.
 */
#include "core/model/LevelData.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace orbix {

void to_json(nlohmann::json& j, const LevelData& data) { j = nlohmann::json{{"P", data.P}, {"T", data.T}}; }

void from_json(const nlohmann::json& j, LevelData& data) {
  const nlohmann::json& p = j.at("P");
  // Exactly three elements keep p[i] in range below; `at` throws when P or T is absent.
  if (!p.is_array() || p.size() != 3) throw nlohmann::json::type_error::create(302, "P needs three numbers", &p);
  for (size_t i = 0; i < 3; ++i) GetJsonNumber(p[i], data.P[i]);
  GetJsonNumber(j.at("T"), data.T);
}

}  // namespace orbix
