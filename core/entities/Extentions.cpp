#include "core/entities/Extentions.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/model/CullingMaskLayer.h"
#include "engine/scene/SceneObject.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

constexpr std::string_view kTag = "ChangeLayer";
constexpr std::array<std::string_view, 8> kLayers{
    "Default",          "TransparentFX", "Ignore Raycast", "Water", "UI", CullingMaskLayer::TopMdlLayer,
    CullingMaskLayer::EntityLayer, CullingMaskLayer::BgLayer};

void ChangeChildren(SceneObject& parent, std::string_view layer) {
  for (SceneObject* child : parent.Children()) {
    if (child->IsDestroyed()) continue;
    child->SetLayer(std::string(layer));
    // The layer change of every child is logged by name.
    VantLog::StaticLog(kTag, "{0}子对象Layer更改成功！", child->Name());
    ChangeChildren(*child, layer);
  }
}

}  // namespace

bool Extentions::IsKnownLayer(std::string_view layer) {
  return std::find(kLayers.begin(), kLayers.end(), layer) != kLayers.end();
}

void Extentions::ChangeLayer(SceneObject* trans, std::string_view targetLayer, bool includeChild) {
  if (!trans) return;
  if (!IsKnownLayer(targetLayer)) {
    VantLog::StaticLog(kTag, "Layer中不存在,请手动添加LayerName");
    return;
  }
  trans->SetLayer(std::string(targetLayer));
  if (includeChild) ChangeChildren(*trans, targetLayer);
}

}  // namespace orbix
