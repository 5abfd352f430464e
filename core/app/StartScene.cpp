#include "core/app/StartScene.h"

#include "core/app/MainEnter.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/BuiltinLogGUI.h"
#include "shell/platform/TestManager.h"

namespace orbix {

MainEnter& StartScene::Build(Engine& engine) {
  BuildSettings::Instance().Load(engine.Res(), engine.DataDir());
  StatusUtil::Bind(&engine.GetStorage());

  Scene& scene = engine.GetScene();
  SceneObject& testObject = scene.CreateObject("TestManager");
  testObject.AddComponent<TestManager>();
  testObject.AddComponent<BuiltinLogGUI>();

  SceneObject& enterObject = scene.CreateObject("MainEnter");
  return enterObject.AddComponent<MainEnter>();
}

}  // namespace orbix
