#include "shell/platform/TestManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/BuiltinLogGUI.h"

namespace orbix {

TestManager::TestManager() : VantMonoSingleton<TestManager>(true) {}

TestManager* TestManager::Create(Scene& scene) {
  SceneObject& object = scene.CreateObject("TestManager");
  object.AddComponent<TestManager>();
  // A duplicate has already destroyed its object; the console goes only on the real one.
  if (!object.IsDestroyed()) object.AddComponent<BuiltinLogGUI>();
  return Instance();
}

void TestManager::OnRegistered() { LoadSettings(BuildSettings::Instance()); }

void TestManager::LoadSettings(const BuildSettings& settings) {
  Product = settings.GetBool("Test.Product", Product);
  showLog = settings.GetBool("Test.ShowLog", showLog);
  useTestConfig = settings.GetBool("Test.UseTestConfig", useTestConfig);
  if (auto value = SystemLanguageFromValue(settings.GetInt("Test.Language", int(language)))) language = *value;
}

void TestManager::SetShowLog(bool value) {
  showLog = value;
  ShowLogCheck();
}

void TestManager::ShowLogCheck() {
  // The engine log is the only sink: the UI framework writes through it too, so this one
  // switch also stands for the framework's log level (normal output or none).
  Log::SetEnabled(showLog);
}

}  // namespace orbix
