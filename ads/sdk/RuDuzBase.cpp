/*
 * Sets up the path by which plugin messages reach the game, and checks the keyword mask for the
 * bridges. InitCallbacks may be called repeatedly, since it stops when a live receiver is already
 * in the scene.
 */
#include "ads/sdk/RuDuzBase.h"

#include <string>

#include "ads/sdk/KaLogger.h"
#include "ads/sdk/KaKeywordType.h"
#include "ads/sdk/RuDuzCallbacks.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

// Without a running engine this does nothing, so it has to be called again once one exists.
void RuDuzBase::InitCallbacks() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  Scene& scene = engine->GetScene();
  // One receiver per engine run; the plugin's messages go to the object by name.
  if (SceneObject* existing = scene.FindByName(RuDuzCallbacks::ObjectName))
    if (!existing->IsDestroyed() && existing->GetComponent<RuDuzCallbacks>()) return;
  RuDuzCallbacks& created = RuDuzCallbacks::Create(scene);
  // Awake takes the role only when it is free, so a different instance here means another
  // component got it first.
  if (RuDuzCallbacks::Instance() != &created)
    Log::Error(
        "[KA_AD_SDK] A RuDuzCallbacks component already sits on an object in the scene; remove it, the ad layer "
        "creates its own receiver");
}

// Both ends are allowed: 0 and 15 pass, while -1 and 16 are logged and give false.
bool RuDuzBase::CheckKeywordTypes(int types) {
  if (types >= KaKeywordType::None && types <= KaKeywordType::All) return true;
  KaLogger::E("Types must be include in [" + std::to_string(KaKeywordType::None) + "," +
              std::to_string(KaKeywordType::All) + "]");
  return false;
}

}  // namespace orbix
