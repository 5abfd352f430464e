#include "engine/storage/SaveFile.h"

#include <cstdio>

namespace orbix::storage_detail {

nlohmann::json SaveValue<std::vector<bool>>::Encode(const std::vector<bool>& value) {
  nlohmann::json out = nlohmann::json::array();
  for (bool b : value) out.push_back(b);
  return out;
}

std::optional<std::vector<bool>> SaveValue<std::vector<bool>>::Decode(const nlohmann::json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<bool> out;
  out.reserve(j.size());
  for (const auto& item : j) {
    if (!item.is_boolean()) return std::nullopt;
    out.push_back(item.get<bool>());
  }
  return out;
}

nlohmann::json SaveValue<DateTime>::Encode(DateTime value) {
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", value.Millisecond());
  return value.ToString() + millis;
}

std::optional<DateTime> SaveValue<DateTime>::Decode(const nlohmann::json& j) {
  if (!j.is_string()) return std::nullopt;
  return DateTime::Parse(j.get_ref<const std::string&>());
}

}  // namespace orbix::storage_detail
