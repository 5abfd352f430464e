#include "core/entities/CubeSkinShowGroup.h"

#include "core/app/CameraUtil.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "core/model/CullingMaskLayer.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "progression/economy/ThemeManager.h"

namespace orbix {
namespace {

void SetLayerDeep(SceneObject& object, const std::string& layer) {
  object.SetLayer(layer);
  for (SceneObject* child : object.Children()) SetLayerDeep(*child, layer);
}

}  // namespace

CubeSkinShowGroup* CubeSkinShowGroup::Create() {
  SceneObject* object = ObjectPoolManager::Instance().GetObjectFromPool(ObjectPoolName::CUBE_SKIN_SHOW, false, 1);
  if (!object) return nullptr;
  object->SetActive(false);
  return &object->GetOrAddComponent<CubeSkinShowGroup>();
}

void CubeSkinShowGroup::Init(int skinId) {
  SceneObject& self = Owner();
  if (!_material) _material = std::make_shared<Material>();
  _material->name = "M_CubeSkinShow";
  _material->mainTexture = ThemeManager::Instance().GetCubeSkinTexture2D(skinId);
  if (auto* renderer = self.GetComponent<MeshRenderer>()) renderer->sharedMaterial = _material;
  self.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (SceneObject* anchor = CameraUtil::Instance().GiftBoxAnchor()) {
    self.SetParent(anchor->Parent(), false);
    self.SetPosition(anchor->Position());
  }
  self.SetLocalScale(glm::vec3(kScale));
  SetLayerDeep(self, std::string(CullingMaskLayer::TopMdlLayer));
}

void CubeSkinShowGroup::SelfRotation(bool isStart) {
  if (!isStart) {
    _turn.Pause();
    return;
  }
  TweenManager& tweens = Engine::Get().Tweens();
  tweens.KillTarget(Owner().Id());
  _turn = DOLocalRotate(tweens, Owner(), {0.0f, 360.0f, 0.0f}, kTurnSeconds, RotateMode::LocalAxisAdd)
              .SetEase(Ease::Linear)
              .SetLoops(-1, LoopType::Incremental);
}

void CubeSkinShowGroup::Recycle() {
  Engine::Get().Tweens().KillTarget(Owner().Id());
  _turn = {};
  ObjectPoolManager::Instance().ReturnObjectToPool(&Owner());
}

}  // namespace orbix
