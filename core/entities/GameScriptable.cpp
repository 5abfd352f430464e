#include "core/entities/GameScriptable.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

constexpr std::string_view kTag = "GameScriptable";
constexpr int kDefaultMaterialCount = 3;

using Json = nlohmann::json;

// Reads one member into `field` when present and of the right type; a member of the wrong
// type is added to `bad` and the field keeps its value.
void ReadFloat(const Json& root, const char* key, float& field, std::string& bad) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (it->is_number()) {
    field = it->get<float>();
    return;
  }
  bad += bad.empty() ? key : std::string(", ") + key;
}

std::optional<glm::vec3> AsVector(const Json& value) {
  if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() && value[2].is_number())
    return glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  if (value.is_object()) {
    auto x = value.find("x"), y = value.find("y"), z = value.find("z");
    if (x != value.end() && y != value.end() && z != value.end() && x->is_number() && y->is_number() &&
        z->is_number())
      return glm::vec3(x->get<float>(), y->get<float>(), z->get<float>());
  }
  return std::nullopt;
}

void ReadVector(const Json& root, const char* key, glm::vec3& field, std::string& bad) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (auto v = AsVector(*it)) {
    field = *v;
    return;
  }
  bad += bad.empty() ? key : std::string(", ") + key;
}

std::optional<std::vector<MaterialRef>> AsMaterials(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<MaterialRef> materials;
  for (const Json& entry : value) {
    auto material = std::make_shared<Material>();
    if (entry.is_string()) {
      material->name = entry.get<std::string>();
    } else if (entry.is_object()) {
      auto name = entry.find("name");
      auto texture = entry.find("mainTexture");
      if (name == entry.end() || !name->is_string()) return std::nullopt;
      material->name = name->get<std::string>();
      if (texture != entry.end()) {
        if (!texture->is_string()) return std::nullopt;
        material->mainTexture = texture->get<std::string>();
      }
    } else {
      return std::nullopt;
    }
    materials.push_back(std::move(material));
  }
  return materials;
}

}  // namespace

GameScriptable::GameScriptable() {
  for (int i = 1; i <= kDefaultMaterialCount; ++i)
    CubeSharedMaterials.push_back(std::make_shared<Material>(
        Material{"M_CubeShared_" + std::to_string(i), "T_Cube_1_" + std::to_string(i)}));
}

GameScriptable GameScriptable::Load(const Resources& resources) {
  std::optional<std::string> text = resources.LoadText(ResourcePath);
  if (!text) {
    VantLog::StaticWarning(kTag, "resource {0} not found, using the built-in defaults", ResourcePath);
    return GameScriptable();
  }
  return Parse(*text, ResourcePath);
}

GameScriptable GameScriptable::Parse(std::string_view json, std::string_view origin) {
  GameScriptable result;
  Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) {
    VantLog::StaticWarning(kTag, "{0} is not a JSON object, using the built-in defaults", origin);
    return result;
  }
  std::string bad;
  ReadFloat(root, "MinDistance", result.MinDistance, bad);
  ReadFloat(root, "MaxDistance", result.MaxDistance, bad);
  ReadFloat(root, "ZoomRatio", result.ZoomRatio, bad);
  ReadFloat(root, "HammerRotateTime", result.HammerRotateTime, bad);
  ReadVector(root, "HammerStartPosition", result.HammerStartPosition, bad);
  ReadVector(root, "HammerStartAngle", result.HammerStartAngle, bad);
  ReadFloat(root, "CubeMoveOutDuration", result.CubeMoveOutDuration, bad);
  ReadFloat(root, "CubeMoveOutDis", result.CubeMoveOutDis, bad);
  ReadFloat(root, "CubeMoveBackDuration", result.CubeMoveBackDuration, bad);
  ReadFloat(root, "CubeShakeDuration", result.CubeShakeDuration, bad);
  ReadFloat(root, "CubeShakeDelay", result.CubeShakeDelay, bad);
  ReadFloat(root, "CubeShakeMul", result.CubeShakeMul, bad);
  ReadFloat(root, "EndlessCubeScaleDuration", result.EndlessCubeScaleDuration, bad);
  ReadFloat(root, "CubeToCameraCenterDuration", result.CubeToCameraCenterDuration, bad);
  ReadFloat(root, "_pointerLoopTime", result._pointerLoopTime, bad);
  if (auto it = root.find("CubeSharedMaterials"); it != root.end()) {
    // An empty list would leave cubes without a material: keep the defaults then too.
    auto materials = AsMaterials(*it);
    if (materials && !materials->empty())
      result.CubeSharedMaterials = std::move(*materials);
    else
      bad += bad.empty() ? "CubeSharedMaterials" : ", CubeSharedMaterials";
  }
  if (!bad.empty()) VantLog::StaticWarning(kTag, "{0}: bad values kept at their defaults: {1}", origin, bad);
  return result;
}

}  // namespace orbix
