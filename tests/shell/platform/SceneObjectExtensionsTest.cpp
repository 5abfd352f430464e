#include "shell/platform/SceneObjectExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace orbix {
namespace {

struct Marker : Component {};
struct Other : Component {};

TEST(SceneObjectExtensions, GetComponentByChildPathLogsWhatIsMissing) {
  ObjectRegistry registry;
  Scene scene(registry);
  SceneObject& root = scene.CreateObject("Panel");
  SceneObject& base = scene.CreateObject("PanelBase", &root);
  Marker& marker = scene.CreateObject("Btn", &base).AddComponent<Marker>();

  std::vector<std::string> errors;
  Log::SetOutput(nullptr);
  uint64_t id = Log::AddListener([&](LogType type, std::string_view line) {
    if (type == LogType::Error) errors.emplace_back(line);
  });
  EXPECT_EQ(SceneObjectExtensions::GetComponentByChildPath<Marker>(root, "PanelBase/Btn"), &marker);
  EXPECT_EQ(SceneObjectExtensions::GetComponentByChildPath<Marker>(root, "PanelBase/Nope"), nullptr);
  EXPECT_EQ(SceneObjectExtensions::GetComponentByChildPath<Other>(root, "PanelBase/Btn"), nullptr);
  Log::RemoveListener(id);
  Log::SetOutput(stderr);

  EXPECT_EQ(errors, (std::vector<std::string>{"childPath Error ! ----PanelBase/Nope",
                                              "getComponentByChildPath Error!!： 对象：Panel  组件：Other"}));
}

}  // namespace
}  // namespace orbix
