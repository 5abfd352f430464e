#include "platform/desktop/render/DrawList.h"

#include <algorithm>

#include "core/entities/MeshRenderer.h"
#include "core/model/CullingMaskLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

std::optional<MeshKind> DrawList::KindOf(std::string_view mesh) {
  if (mesh == "cube001" || mesh == "cubeskinshowgroup") return MeshKind::Cube;
  if (mesh == "glassbomb" || mesh == "glasscoins") return MeshKind::Glass;
  if (mesh == "giftbox") return MeshKind::GiftBox;
  if (mesh == "bomb") return MeshKind::Bomb;
  if (mesh == "coin" || mesh == "coinitem") return MeshKind::Coin;
  if (mesh == "effect_cube_outline") return MeshKind::Outline;
  return std::nullopt;
}

void DrawList::Collect(const Scene& scene) {
  for (DrawBatch& batch : _game) batch.instances.clear();
  for (DrawBatch& batch : _top) batch.instances.clear();
  _worldParticles.clear();
  _uiParticles.clear();
  const glm::mat4 identity(1.0f);
  for (const SceneObject* root : scene.Roots())
    if (!root->IsDestroyed()) Visit(*root, identity);
  auto order = [](const ParticleSystem* a, const ParticleSystem* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->texture < b->texture;
  };
  // Insertion sort: stable (no flicker between equal orders) and, unlike stable_sort,
  // without a scratch buffer; there are only a few systems.
  for (auto* list : {&_worldParticles, &_uiParticles})
    for (size_t i = 1; i < list->size(); ++i)
      for (size_t j = i; j > 0 && order((*list)[j], (*list)[j - 1]); --j) std::swap((*list)[j], (*list)[j - 1]);
}

void DrawList::Visit(const SceneObject& object, const glm::mat4& parentWorld) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  const glm::mat4 world = parentWorld * object.LocalMatrix();
  const std::string& layer = object.Layer();
  if (const ParticleSystem* particles = object.GetComponent<ParticleSystem>();
      particles && particles->Enabled() && particles->ParticleCount() > 0)
    (layer == "UI" ? _uiParticles : _worldParticles).push_back(particles);
  if (layer != "UI") {
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (renderer && renderer->Enabled()) {
      if (std::optional<MeshKind> kind = KindOf(renderer->mesh)) {
        const std::string_view texture =
            renderer->sharedMaterial ? std::string_view(renderer->sharedMaterial->mainTexture) : std::string_view();
        auto& batches = layer == CullingMaskLayer::TopMdlLayer ? _top : _game;
        BatchFor(batches, *kind, texture).instances.push_back(DrawInstance{world, glm::vec4(1.0f)});
      }
    }
  }
  // Children do not inherit the layer, so a UI node may still hold a top model.
  for (const SceneObject* child : object.Children()) Visit(*child, world);
}

DrawBatch& DrawList::BatchFor(std::vector<DrawBatch>& batches, MeshKind kind, std::string_view texture) {
  for (DrawBatch& batch : batches)
    if (batch.kind == kind && batch.texture == texture) return batch;
  DrawBatch& added = batches.emplace_back();
  added.kind = kind;
  added.texture = std::string(texture);
  // Opaque batches first, so a renderer can draw in list order.
  std::stable_partition(batches.begin(), batches.end(), [](const DrawBatch& b) { return !Transparent(b.kind); });
  for (DrawBatch& batch : batches)
    if (batch.kind == kind && batch.texture == texture) return batch;
  return batches.back();
}

void DrawList::SortTransparent(glm::vec3 cameraPosition, glm::vec3 cameraForward) {
  for (DrawBatch& batch : _game) {
    if (!Transparent(batch.kind)) continue;
    std::sort(batch.instances.begin(), batch.instances.end(), [&](const DrawInstance& a, const DrawInstance& b) {
      return glm::dot(glm::vec3(a.model[3]) - cameraPosition, cameraForward) >
             glm::dot(glm::vec3(b.model[3]) - cameraPosition, cameraForward);
    });
  }
}

size_t DrawList::GameInstanceCount() const {
  size_t n = 0;
  for (const DrawBatch& batch : _game) n += batch.instances.size();
  return n;
}

}  // namespace orbix
