#include "engine/storage/Preferences.h"

#include <cmath>
#include <limits>
#include <utility>

namespace orbix {

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  const nlohmann::json* v = _store.Find(key);
  if (!v || !v->is_number_integer()) return defaultValue;
  int64_t n = v->get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return defaultValue;
  return int32_t(n);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* v = _store.Find(key);
  if (!v || !v->is_number_float()) return defaultValue;
  float f = float(v->get<double>());
  return std::isfinite(f) ? f : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = _store.Find(key);
  if (!v || !v->is_string()) return std::string(defaultValue);
  return v->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  // Stored as a JSON float even when whole, so the key keeps its type on reload.
  Set(key, nlohmann::json(double(value)));
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Preferences::DeleteKey(std::string_view key) {
  _store.Erase(key);
  _store.Sync();
}

void Preferences::DeleteAll() {
  _store.Clear();
  _store.Sync();
}

void Preferences::Set(std::string_view key, nlohmann::json value) {
  _store.Put(key, std::move(value));
  _store.Sync();
}

}  // namespace orbix
