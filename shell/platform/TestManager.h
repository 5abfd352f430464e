#pragma once
// TestManager: the build's test settings on the persistent scene object "TestManager":
// product build or not, logging on or off, and a forced test language for the language
// service. Values come from the build settings when the component registers; the first
// instance stays for the run and a later duplicate destroys its own object.
// Main thread only.

#include <optional>

#include "core/app/VantMonoSingleton.h"
#include "engine/core/SystemLanguage.h"

namespace orbix {

class BuildSettings;
class Scene;

class TestManager final : public VantMonoSingleton<TestManager> {
 public:
  TestManager();

  // Creates the "TestManager" object with this component and the debug console beside it
  // (the scene's job in the original set-up). Answers the registered instance.
  static TestManager* Create(Scene& scene);

  bool Product = false;
  bool showLog = true;
  bool useTestConfig = false;
  SystemLanguage language = SystemLanguage::English;

  // The language the language service is forced to: `language` when useTestConfig.
  std::optional<SystemLanguage> TestLanguage() const {
    return useTestConfig ? std::optional<SystemLanguage>(language) : std::nullopt;
  }

  bool ShowLog() const { return showLog; }
  // Stores the value and runs ShowLogCheck.
  void SetShowLog(bool value);
  // Switches the engine log to match showLog (start-up step).
  void ShowLogCheck();

  // Test.Product, Test.ShowLog, Test.UseTestConfig, Test.Language.
  void LoadSettings(const BuildSettings& settings);

 protected:
  void OnRegistered() override;
};

}  // namespace orbix
