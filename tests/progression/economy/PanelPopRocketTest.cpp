#include "progression/economy/PanelPopRocket.h"

#include <gtest/gtest.h>

#include "engine/ui/UIManager.h"
#include "progression/economy/UIRocketHomeApp.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/TextBase.h"

namespace orbix {
namespace {

using testing::UIRocketHomeApp;

constexpr std::string_view kBody = "PanelPopRocket/PanelBase/ImgBaseUI/ImgPopBg/";

TEST(PanelPopRocketTest, TheShownPriceIsTheOneTakenAndTooFewCoinsBuyNothing) {
  struct Row {
    int coins;
    bool bought;
  };
  for (const Row& row : {Row{PanelPopRocket::kPriceCoins - 1, false}, Row{PanelPopRocket::kPriceCoins, true}}) {
    SCOPED_TRACE(row.coins);
    UIRocketHomeApp app(8, 8, 0, 0);
    StatusUtil::Coins = row.coins;
    PanelPopRocket* panel = app.env.Get().UI().OpenPanel<PanelPopRocket>(UILevel_Common);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BtnCoin->TextTitle->GetText().rfind(std::to_string(PanelPopRocket::kPriceCoins) + " ", 0), 0u)
        << panel->BtnCoin->TextTitle->GetText();
    ASSERT_TRUE(app.env.Get().UI().ClickPath(std::string(kBody) + "BtnCoin").Ok());
    EXPECT_EQ(StatusUtil::Coins.Get(), row.bought ? 0 : row.coins);
    EXPECT_EQ(StatusUtil::RocketCount.Get(), row.bought ? PanelPopRocket::kRockets : 0) << "granted before the flight";
    app.env.Run(3.0f);
    EXPECT_EQ(app.env.Get().UI().IsOpen<PanelPopRocket>(), !row.bought);
  }
}

TEST(PanelPopRocketTest, TheVideoAddsTwoRocketsAndASkippedOneNothing) {
  UIRocketHomeApp app(8, 8, 0, 0);
  app.video.loaded = true;
  PanelPopRocket* panel = app.env.Get().UI().OpenPanel<PanelPopRocket>(UILevel_Common);
  ASSERT_NE(panel, nullptr);
  app.env.Run(0.5f);
  ASSERT_TRUE(app.env.Get().UI().ClickPath(std::string(kBody) + "BtnVideo").Ok());
  app.video.Close(false);
  EXPECT_EQ(StatusUtil::RocketCount.Get(), 0);
  ASSERT_TRUE(app.env.Get().UI().ClickPath(std::string(kBody) + "BtnVideo").Ok());
  ASSERT_EQ(app.video.placements.size(), 2u);
  EXPECT_EQ(app.video.placements[1], "AddBomb");
  app.video.Close(true);
  EXPECT_EQ(StatusUtil::RocketCount.Get(), PanelPopRocket::kRockets);
  app.env.Run(3.0f);
  EXPECT_FALSE(app.env.Get().UI().IsOpen<PanelPopRocket>());
}

}  // namespace
}  // namespace orbix
