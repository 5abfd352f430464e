/*
 * Loads the settings and binds the status store before creating its two scene objects, so both are
 * ready when those wake; the game itself starts later, in the returned component's own Start.
 */
#include "core/app/StartScene.h"

#include "core/app/MainEnter.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/TestManager.h"

namespace orbix {

MainEnter& StartScene::Build(Engine& engine) {
  BuildSettings::Instance().Load(engine.Res(), engine.DataDir());
  StatusUtil::Bind(&engine.GetStorage());

  Scene& scene = engine.GetScene();
  TestManager::Create(scene);

  SceneObject& enterObject = scene.CreateObject("MainEnter");
  return enterObject.AddComponent<MainEnter>();
}

}  // namespace orbix
