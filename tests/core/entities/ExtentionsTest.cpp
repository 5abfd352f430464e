/*
 * Checks that ChangeLayer applies a known layer to one object or its whole subtree, and that an
 * unknown name changes nothing and is logged.
 */
#include "core/entities/Extentions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(ExtentionsTest, ChangeLayerSetsKnownLayersDownTheTreeAndRefusesUnknownOnes) {
  testing::TestEngine env;
  std::vector<std::string> lines;
  // Keeps only ChangeLayer's own lines. The lambda refers to the local vector, so the listener is
  // removed before the test ends.
  const uint64_t listener = Log::AddListener([&](LogType, std::string_view line) {
    if (line.find("[ChangeLayer]") != std::string_view::npos) lines.emplace_back(line);
  });
  Scene& scene = env.Get().GetScene();
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = scene.CreateObject("Child", &root);
  SceneObject& grandchild = scene.CreateObject("Grandchild", &child);

  Extentions::ChangeLayer(&root, "NoSuchLayer", true);
  EXPECT_EQ(root.Layer(), "Default");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Layer中不存在,请手动添加LayerName"), std::string::npos);

  lines.clear();
  // With false the child keeps its layer, and nothing is logged.
  Extentions::ChangeLayer(&root, "Entity", false);
  EXPECT_EQ(root.Layer(), "Entity");
  EXPECT_EQ(child.Layer(), "Default");
  EXPECT_TRUE(lines.empty());

  Extentions::ChangeLayer(&root, "TopModel", true);
  EXPECT_EQ(grandchild.Layer(), "TopModel");
  // One line for each descendant, parent before child; the root gets none.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Child子对象Layer更改成功！"), std::string::npos);
  EXPECT_NE(lines[1].find("Grandchild子对象Layer更改成功！"), std::string::npos);
  Log::RemoveListener(listener);
}

}  // namespace
}  // namespace orbix
