/*
 * Turns JSON settings into one flat object of dotted names and answers typed lookups from it. Load
 * flattens the resource first and the local file second into the same object, so the later value
 * wins under an equal name. The getters share Find and return the caller's fallback for an absent
 * name; until something is loaded, that is the answer to every lookup.
 */
#include "shell/platform/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace orbix {
namespace {

// Flattens {"A":{"B":1}} into {"A.B":1} so that lookups and overrides are by full name.
void Flatten(const nlohmann::json& node, const std::string& prefix, nlohmann::json& out) {
  // Only objects are opened up: an array is stored whole under its name, and an empty object
  // leaves no entry.
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it)
      Flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
    return;
  }
  out[prefix] = node;
}

std::optional<nlohmann::json> ParseFile(const std::string& text, const std::string& what) {
  // With exceptions turned off, a syntax error comes back as a discarded value. A top-level array
  // or number is refused too, since Flatten would store it under an empty name.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("[Settings] " + what + " is not a JSON object; ignored");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

BuildSettings& BuildSettings::Instance() {
  static BuildSettings settings;
  return settings;
}

void BuildSettings::Load(const Resources& resources, const std::filesystem::path& dataDir) {
  _values = nlohmann::json::object();
  if (auto text = resources.LoadText("settings")) {
    if (auto parsed = ParseFile(*text, "settings")) Flatten(*parsed, "", _values);
  } else {
    Log::Error("[Settings] resource \"settings\" is missing; built-in defaults apply");
  }
  std::filesystem::path local = dataDir / "settings.local.json";
  std::ifstream in(local);
  // The local file is optional, so its absence is not logged.
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto parsed = ParseFile(text, local.string())) Flatten(*parsed, "", _values);
  }
}

void BuildSettings::LoadFromJson(const nlohmann::json& settings) {
  _values = nlohmann::json::object();
  Flatten(settings, "", _values);
}

const nlohmann::json* BuildSettings::Find(std::string_view key) const {
  auto it = _values.find(std::string(key));
  // The pointer leads into _values and must not be kept across a Load or LoadFromJson.
  return it == _values.end() ? nullptr : &*it;
}

bool BuildSettings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string BuildSettings::GetString(std::string_view key, std::string_view fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  // Other types come back as JSON text: the number 3 gives "3".
  return v->dump();
}

bool BuildSettings::GetBool(std::string_view key, bool fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  // Text such as "yes", and null, arrays and the like, end here.
  return fallback;
}

int BuildSettings::GetInt(std::string_view key, int fallback) const {
  const nlohmann::json* v = Find(key);
  // A fraction is cut, so 2.9 gives 2; a number written as a string gives the fallback.
  if (v && v->is_number()) return v->get<int>();
  return fallback;
}

double BuildSettings::GetDouble(std::string_view key, double fallback) const {
  const nlohmann::json* v = Find(key);
  if (v && v->is_number()) return v->get<double>();
  return fallback;
}

bool BuildSettings::IsSecretKey(std::string_view key) {
  std::string k(key);
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Matching any part of the lowered name errs towards masking: "UI.Keyboard" is hidden too,
  // because it contains "key".
  for (std::string_view marker : {"secret", "password", "pwd", "salt", "key", "token"})
    if (k.find(marker) != std::string::npos) return true;
  return false;
}

std::string BuildSettings::DescribeForLog() const {
  std::string out;
  for (auto it = _values.begin(); it != _values.end(); ++it) {
    out += it.key();
    out += '=';
    out += IsSecretKey(it.key()) ? "***" : (it->is_string() ? it->get<std::string>() : it->dump());
    out += '\n';
  }
  return out;
}

}  // namespace orbix
