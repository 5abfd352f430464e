/*
 * Checks the update prompt in its forced and optional forms. The data object handed to OpenPanel
 * decides whether a close button is shown, and the upgrade button sends the store address from
 * BuildSettings to the desktop helper. The fixture replaces that helper with a recorder, so a
 * click adds to a list and opens no browser.
 */
#include "progression/debug/PanelPopUpgrade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NativeBridge.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIManager.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/DesktopOrbixHelper.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

constexpr const char* kBody = "PanelPopUpgrade/PanelBase/ImgBaseUI/ImgPopBg/";

class PanelPopUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LanguageService::Instance().textDic["common_upgrade"] = "Update";
    BuildSettings::Instance().LoadFromJson({{"Url", {{"Store", "https://orbix.example/store"}}}});
    // Returning true reports the address as opened.
    DesktopOrbixHelper::Install([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // BuildSettings is a singleton that outlives the fixture, so the store address is cleared for
  // whichever test runs next.
  void TearDown() override { BuildSettings::Instance().LoadFromJson(nlohmann::json::object()); }
  PanelPopUpgrade& Open(bool canClose) {
    auto data = std::make_shared<PanelPopUpgradeData>();
    // The middle value controls closing: false makes the update mandatory.
    data->FirebaseUpdateInfo = {"Version 2.0 brings new levels", canClose, "2.0"};
    PanelPopUpgrade* panel = env.Get().UI().OpenPanel<PanelPopUpgrade>(UILevel_PopUI, data);
    EXPECT_NE(panel, nullptr);
    env.Run(0.5f);
    return *panel;
  }

  testing::TestEngine env;
  std::vector<std::string> opened;
};

TEST_F(PanelPopUpgradeTest, ForcedUpdateHasNoCloseAndStaysOpenAfterUpgrade) {
  PanelPopUpgrade& panel = Open(false);
  EXPECT_FALSE(panel.PanelPopBase->BtnClose->Owner().ActiveSelf());
  // The dictionary holds "Update", so the panel itself turns the title into capitals.
  EXPECT_EQ(panel.PanelPopBase->TextTitle->GetText(), "UPDATE");
  EXPECT_EQ(panel.TextContent->GetText(), "Version 2.0 brings new levels");

  ASSERT_TRUE(env.Get().UI().ClickPath(std::string(kBody) + "BtnUpgrade").Ok());
  env.Run(0.5f);
  EXPECT_EQ(opened, std::vector<std::string>{"https://orbix.example/store"});
  // A forced prompt must survive its own button, or a player could get past it by visiting the
  // store and coming back.
  EXPECT_TRUE(env.Get().UI().IsOpen<PanelPopUpgrade>());
}

TEST_F(PanelPopUpgradeTest, OptionalUpdateCloses) {
  PanelPopUpgrade& panel = Open(true);
  ASSERT_TRUE(panel.PanelPopBase->BtnClose->Owner().ActiveSelf());
  ASSERT_TRUE(env.Get().UI().ClickPath(std::string(kBody) + "BtnClose").Ok());
  env.Run(0.5f);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPopUpgrade>());
  // Closing must not count as accepting, so no address may have been recorded.
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace orbix
