#include "ads/policy/VantManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NativeBridge.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(VantManagerTest, WithoutTheNativeManagerEveryCallIsSkipped) {
  testing::TestEngine env;
  VantManager::InitManager();
  VantManager* vant = VantManager::Instance();
  ASSERT_NE(vant, nullptr);
  EXPECT_FALSE(vant->HasNativeManager());
  vant->openAdRequest();
  vant->openAdShow();
  EXPECT_FALSE(vant->openAdIsReady());
  EXPECT_FALSE(vant->IsOpenAdsShowing);
  EXPECT_TRUE(NativeBridge::Instance().Calls().empty());
}

TEST(VantManagerTest, OneInstanceAnswersTheNativeMessages) {
  testing::TestEngine env;
  NativeBridge::Instance().Register(std::string(VantManager::AndroidJavaClazzName),
                                    [](const NativeCall&) -> NativeAnswer { return std::string("true"); });
  VantManager::InitManager();
  VantManager::InitManager();
  VantManager* vant = VantManager::Instance();
  ASSERT_NE(vant, nullptr);
  // A second component elsewhere removes itself.
  SceneObject& other = env.Get().GetScene().CreateObject("Other");
  other.AddComponent<VantManager>();
  EXPECT_EQ(VantManager::Instance(), vant);
  EXPECT_TRUE(other.IsDestroyed());

  std::vector<std::string> seen;
  VantManager::GoogleOpenAdShowCallBack.Subscribe(&seen, [&seen](const std::string& m) { seen.push_back("show " + m); });
  VantManager::GoogleOpenAdDismissCallBack.Subscribe(&seen, [&seen](const std::string& m) { seen.push_back("dismiss " + m); });
  EXPECT_TRUE(vant->openAdIsReady());
  vant->openAdShow();
  EXPECT_TRUE(vant->IsOpenAdsShowing) << "set before the native side answers";
  env.Get().GetScene().SendMessage(VantManager::ObjectName, "EmitGoogleOpenAdsShowEvent", "a");
  env.Get().GetScene().SendMessage(VantManager::ObjectName, "EmitGoogleOpenAdsDismissEvent", "b");
  EXPECT_FALSE(vant->IsOpenAdsShowing);
  EXPECT_EQ(seen, (std::vector<std::string>{"show a", "dismiss b"}));
  VantManager::GoogleOpenAdShowCallBack.UnsubscribeOwner(&seen);
  VantManager::GoogleOpenAdDismissCallBack.UnsubscribeOwner(&seen);
}

}  // namespace
}  // namespace orbix
