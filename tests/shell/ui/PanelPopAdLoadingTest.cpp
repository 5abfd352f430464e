#include "shell/ui/PanelPopAdLoading.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UIManager.h"
#include "progression/text/LanguageService.h"
#include "progression/text/TemplateService.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(PanelPopAdLoadingTest, ShowsTheLoadingTextAndClosesWhenAsked) {
  testing::TestEngine env;
  TemplateService::Instance().Init(env.Get().Res());
  LanguageService::Instance().InitText();
  UIManager& ui = env.Get().UI();
  PanelPopAdLoading* panel = ui.OpenPanel<PanelPopAdLoading>(UILevel_PopUI);
  ASSERT_NE(panel, nullptr);
  SceneObject* title = ui.FindByPath("PanelPopAdLoading/PanelBase/ImgBaseUI/ImgPopBg/RTTitleBg/TextTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->GetText(), LanguageService::Instance().GetText("common_loading"));
  EXPECT_FALSE(title->GetComponent<Text>()->GetText().empty());
  EXPECT_NE(ui.FindByPath("PanelPopAdLoading/PanelBase/ImgBaseUI/ImgPopBg/ImgSandClock"), nullptr);

  panel->CloseAdLoading(1.0f);
  env.Run(0.9f);
  EXPECT_TRUE(ui.IsOpen<PanelPopAdLoading>());
  env.Run(0.2f);
  EXPECT_FALSE(ui.IsOpen<PanelPopAdLoading>());

  ui.OpenPanel<PanelPopAdLoading>(UILevel_PopUI)->CloseAdLoading();
  EXPECT_FALSE(ui.IsOpen<PanelPopAdLoading>()) << "at once";
}

}  // namespace
}  // namespace orbix
