#include "core/model/LevelData.h"

#include <nlohmann/json.hpp>

namespace orbix {

void to_json(nlohmann::json& j, const LevelData& data) { j = nlohmann::json{{"P", data.P}, {"T", data.T}}; }

void from_json(const nlohmann::json& j, LevelData& data) {
  j.at("P").get_to(data.P);
  j.at("T").get_to(data.T);
}

}  // namespace orbix
