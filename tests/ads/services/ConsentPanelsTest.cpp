#include <gtest/gtest.h>

#include "ads/sdk/RuDuzAndroid.h"
#include "ads/services/AnalyticService.h"
#include "ads/services/FirebaseUtil.h"
#include "ads/services/PanelPopAnalytic.h"
#include "ads/services/PanelPopGDPR.h"
#include "ads/services/PanelPopPersonalize.h"
#include "ads/services/ServicesFixture.h"
#include "engine/core/NativeBridge.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"

namespace orbix {
namespace {

constexpr const char* kGdpr = "PanelPopGDPR/PanelBase/ImgBaseUI/ImgPopBg/";
constexpr const char* kOptions = "PanelPopPersonalize/PanelBase/ImgBaseUI/ImgPopBg/";

class ConsentPanelsTest : public testing::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    NativeBridge::Instance().Register(std::string(RuDuzAndroid::PluginClass), [](const NativeCall&) { return NativeAnswer(); });
    AnalyticService::Instance().InitSDK(false);
    ASSERT_TRUE(Pump([] { return FirebaseUtil::Instance().IsInit(); }));
  }
  UIManager& UI() { return engine.Get().UI(); }
  void Click(const std::string& path) {
    const UIClickResult result = UI().ClickPath(path);
    ASSERT_EQ(result.outcome, UIClickResult::Outcome::Clicked) << path << ": " << result.message;
    engine.Run(0.5f);
  }
  bool Logged(std::string_view name) const { return AnalyticService::Instance().AllAnalyticItemDic().at(std::string(name)).Logged; }
  std::vector<std::string> ConsentCalls() const {
    std::vector<std::string> args;
    for (const NativeCall& call : NativeBridge::Instance().CallsTo("setHasUserConsent")) args.push_back(call.args.at(0));
    return args;
  }
};

TEST_F(ConsentPanelsTest, AcceptingOrClosingTheDialogGivesConsent) {
  for (const char* button : {"BtnAccept", "BtnClose"}) {
    NativeBridge::Instance().ClearCalls();
    StatusUtil::GDPR = false;
    StatusUtil::IsShowGdpr = false;
    ASSERT_TRUE(UI().OpenPanel<PanelPopGDPR>(UILevel_PopUI));
    engine.Run(0.5f);
    EXPECT_TRUE(StatusUtil::IsShowGdpr) << "shown is recorded on open";
    EXPECT_TRUE(Logged("show_sdk_consent_privacy"));
    Click(std::string(kGdpr) + button);
    EXPECT_TRUE(StatusUtil::GDPR) << button;
    EXPECT_EQ(ConsentCalls(), std::vector<std::string>{"true"}) << button;
    EXPECT_FALSE(UI().IsOpen<PanelPopGDPR>()) << button;
    EXPECT_TRUE(Logged("click_sdk_consent_accept"));
  }
}

TEST_F(ConsentPanelsTest, MoreOpensTheOptionsAndTheDialogClosesAfterThem) {
  StatusUtil::GDPR = false;
  UI().OpenPanel<PanelPopGDPR>(UILevel_PopUI);
  engine.Run(0.5f);
  Click(std::string(kGdpr) + "BtnMore");
  EXPECT_TRUE(Logged("click_sdk_consent_more"));
  PanelPopPersonalize* options = UI().GetPanel<PanelPopPersonalize>();
  ASSERT_TRUE(options);
  EXPECT_TRUE(Logged("show_sdk_consent_option"));
  ASSERT_TRUE(options->BtnBack);
  EXPECT_TRUE(options->BtnBack->Owner().ActiveSelf()) << "back shows when coming from the dialog";
  EXPECT_TRUE(UI().IsOpen<PanelPopGDPR>());

  Click(std::string(kOptions) + "BtnAllow");
  Click(std::string(kOptions) + "BtnSave");
  EXPECT_TRUE(StatusUtil::GDPR);
  EXPECT_EQ(ConsentCalls(), std::vector<std::string>{"true"});
  EXPECT_FALSE(Logged("click_sdk_consent_save_accept")) << "the dialog path sends no save event";
  EXPECT_FALSE(UI().IsOpen<PanelPopPersonalize>());
  EXPECT_FALSE(UI().IsOpen<PanelPopGDPR>());
}

TEST_F(ConsentPanelsTest, OptionsFromTheAboutPanelSaveOrLeaveTheConsent) {
  struct Case {
    bool stored;
    int switchClicks;
    const char* exit;  // "BtnSave" or "BtnClose"
    bool expected;
    const char* event;  // logged on save, or null
  };
  const Case cases[] = {
      {false, 1, "BtnSave", true, "click_sdk_consent_save_accept"},
      {true, 1, "BtnSave", false, "click_sdk_consent_save_reject"},
      {true, 2, "BtnSave", true, "click_sdk_consent_save_accept"},
      {false, 1, "BtnClose", false, nullptr},
  };
  for (const Case& c : cases) {
    AnalyticService::Instance().DeleteAnalyticItemDic();
    NativeBridge::Instance().ClearCalls();
    StatusUtil::GDPR = c.stored;
    PanelPopPersonalize* options = UI().OpenPanel<PanelPopPersonalize>(UILevel_PopUI);
    ASSERT_TRUE(options);
    engine.Run(0.5f);
    EXPECT_FALSE(options->BtnBack->Owner().ActiveSelf());
    for (int i = 0; i < c.switchClicks; ++i) Click(std::string(kOptions) + "BtnAllow");
    Click(std::string(kOptions) + c.exit);
    EXPECT_EQ(bool(StatusUtil::GDPR), c.expected);
    EXPECT_EQ(ConsentCalls().size(), c.event ? 1u : 0u);
    if (c.event) {
      EXPECT_TRUE(Logged(c.event)) << c.event;
    }
    if (!c.event) {
      EXPECT_FALSE(Logged("click_sdk_consent_save_accept"));
      EXPECT_FALSE(Logged("click_sdk_consent_save_reject"));
    }
    EXPECT_FALSE(UI().IsOpen<PanelPopPersonalize>());
  }
}

TEST_F(ConsentPanelsTest, ChecklistPanelSortsNamesIntoItsThreeLists) {
  AnalyticService& service = AnalyticService::Instance();
  service.LogEvent("stage_start");      // necessary
  service.LogEvent("endless_clear");    // not necessary
  PanelPopAnalytic* panel = UI().OpenPanel<PanelPopAnalytic>(UILevel_AlwayTop);
  ASSERT_TRUE(panel);
  engine.Run(0.1f);
  auto rows = [](ScrollRect* scroll) {
    std::vector<std::string> names;
    for (SceneObject* child : scroll->Content()->Owner().Children())
      if (!child->IsDestroyed()) names.push_back(child->Name());
    return names;
  };
  size_t necessary = 0;
  for (const auto& [name, item] : service.AllAnalyticItemDic()) necessary += item.Necessary;
  EXPECT_EQ(rows(panel->ScrollLogged), (std::vector<std::string>{"endless_clear", "stage_start"}));
  EXPECT_EQ(rows(panel->ScrollUnLog).size(), 87u);
  EXPECT_EQ(rows(panel->ScrollNecessary).size(), necessary);
  SceneObject* unloggedNecessary = panel->ScrollNecessary->Content()->Owner().Find("Ad_open_request");
  ASSERT_TRUE(unloggedNecessary);
  EXPECT_EQ(unloggedNecessary->GetComponent<TextBase>()->Color(), TextBase::TextColorType2Color(TextBase::TextColor::Red));
  EXPECT_EQ(panel->TextProgress->GetText(), PanelPopAnalytic::ProgressText(2, 89));
  EXPECT_NEAR(std::stod(PanelPopAnalytic::ProgressText(2, 89)), 200.0 / 89.0, 1e-4);
  EXPECT_EQ(PanelPopAnalytic::ProgressText(0, 0), "0%");
}

}  // namespace
}  // namespace orbix
