#pragma once
// BuildSettings: the one settings file of a build ("settings.json" in the resources).
//
// The app version, the test settings (product build, logging, test language), endpoints,
// ad unit ids and every secret (signing salt, encryption key, mail password, tokens) live
// here and nowhere in code. A file "settings.local.json" in the data folder, when present,
// overrides single keys (an installation's own secrets). Values are read as flat
// "Group.Key" names. Secrets must never be logged: DescribeForLog() masks them.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orbix {

class Resources;

class BuildSettings {
 public:
  static BuildSettings& Instance();

  // Reads the resource "settings" and the data folder's override. A missing or broken file
  // is logged and leaves the defaults of the callers in force.
  void Load(const Resources& resources, const std::filesystem::path& dataDir);
  // Replaces everything (tests).
  void LoadFromJson(const nlohmann::json& settings);

  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  double GetDouble(std::string_view key, double fallback = 0.0) const;
  bool Has(std::string_view key) const;

  // "Key=value" lines with secret values replaced by "***".
  std::string DescribeForLog() const;
  static bool IsSecretKey(std::string_view key);

 private:
  const nlohmann::json* Find(std::string_view key) const;
  nlohmann::json _values = nlohmann::json::object();
};

}  // namespace orbix
