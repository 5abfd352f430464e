#include "shell/ui/PanelPreload.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/UIManager.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

struct OtherData : UIPanelData {
  bool isInit = false;
};

class PanelPreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PanelPreload::SetOpenHome([this] {
      ++homeOpened;
      homeOpenedWhilePreloadOpen = env.Get().UI().IsOpen<PanelPreload>();
    });
  }
  void TearDown() override { PanelPreload::SetOpenHome(nullptr); }

  testing::TestEngine env;
  int homeOpened = 0;
  bool homeOpenedWhilePreloadOpen = false;
};

TEST_F(PanelPreloadTest, WithoutItsOwnDataItStartsUpAndHandsOverToHome) {
  const std::shared_ptr<UIPanelData> inputs[] = {nullptr, std::make_shared<OtherData>()};
  for (const auto& data : inputs) {
    homeOpened = 0;
    PanelPreload* panel = env.Get().UI().OpenPanel<PanelPreload>(UILevel_Common, data);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Data().isInit) << "a default data object";
    ASSERT_NE(panel->PanelBase, nullptr);

    env.Run(0.45f);
    EXPECT_EQ(homeOpened, 0) << "home waits half a second";
    env.Run(0.1f);
    EXPECT_EQ(homeOpened, 1);
    EXPECT_TRUE(homeOpenedWhilePreloadOpen) << "home opens first, then the preload panel closes";
    EXPECT_FALSE(env.Get().UI().IsOpen<PanelPreload>());
    env.Run(0.5f);
  }
}

TEST_F(PanelPreloadTest, AsAnAdCoverItStaysUntilClosed) {
  auto data = std::make_shared<PanelPreloadData>();
  data->isInit = false;
  env.Get().UI().OpenPanel<PanelPreload>(UILevel_AlwayTop, data);
  env.Run(3.0f);
  EXPECT_EQ(homeOpened, 0);
  EXPECT_TRUE(env.Get().UI().IsOpen<PanelPreload>());
  EXPECT_TRUE(env.Get().UI().ClosePanel<PanelPreload>());
}

}  // namespace
}  // namespace orbix
