#include "shell/platform/TestManager.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/BuiltinLogGUI.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class TestManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSettings::Instance().LoadFromJson(
        {{"Test", {{"Product", false}, {"ShowLog", false}, {"UseTestConfig", true}, {"Language", 6}}}});
  }
  void TearDown() override {
    BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
    Log::SetEnabled(true);
  }
  testing::TestEngine engine;
};

TEST_F(TestManagerTest, ReadsTheBuildTestSettings) {
  TestManager* test = TestManager::Create(engine.Get().GetScene());
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->Owner().Name(), "TestManager");
  EXPECT_NE(test->Owner().GetComponent<BuiltinLogGUI>(), nullptr);
  EXPECT_FALSE(test->Product);
  EXPECT_FALSE(test->ShowLog());
  EXPECT_TRUE(test->useTestConfig);
  EXPECT_EQ(test->TestLanguage(), SystemLanguage::Chinese);
  test->useTestConfig = false;
  EXPECT_EQ(test->TestLanguage(), std::nullopt);
}

TEST_F(TestManagerTest, ShowLogSwitchesTheEngineLog) {
  TestManager* test = TestManager::Create(engine.Get().GetScene());
  ASSERT_NE(test, nullptr);
  test->ShowLogCheck();
  EXPECT_FALSE(Log::Enabled());
  test->SetShowLog(true);
  EXPECT_TRUE(Log::Enabled());
  test->SetShowLog(false);
  EXPECT_FALSE(Log::Enabled());
}

TEST_F(TestManagerTest, DuplicateInALaterSceneDestroysItselfAndTheFirstStays) {
  Scene& scene = engine.Get().GetScene();
  TestManager* first = TestManager::Create(scene);
  ASSERT_NE(first, nullptr);
  scene.LoadScene();
  scene.FlushDestroyed();
  ASSERT_EQ(TestManager::Instance(), first);

  EXPECT_EQ(TestManager::Create(scene), first);
  scene.FlushDestroyed();
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(scene.FindByName("TestManager"), &first->Owner());
  int named = 0;
  for (SceneObject* root : scene.Roots()) named += root->Name() == "TestManager" && !root->IsDestroyed();
  EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace orbix
