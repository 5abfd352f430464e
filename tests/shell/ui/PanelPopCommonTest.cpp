#include "shell/ui/PanelPopCommon.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class PanelPopCommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& texts = LanguageService::Instance().textDic;
    texts["common_yes"] = "Yes";
    texts["common_cancel"] = "Cancel";
    texts["title_key"] = "A title";
  }
  PanelPopCommon& Open(std::shared_ptr<UIPanelData> data) {
    PanelPopCommon* panel = env.Get().UI().OpenPanel<PanelPopCommon>(UILevel_PopUI, std::move(data));
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  static bool Shown(const Component* c) { return c && c->Owner().ActiveSelf(); }
  static float TitleBgHeight(const PanelPopCommon& p) { return p.PanelPopBase->RTTitleBg->Rect().Height(); }

  testing::TestEngine env;
};

TEST_F(PanelPopCommonTest, WithoutDataOnlyTheCloseButtonShows) {
  PanelPopCommon& panel = Open(nullptr);
  EXPECT_FALSE(Shown(panel.PanelPopBase->TextTitle));
  EXPECT_FLOAT_EQ(TitleBgHeight(panel), 50.0f);
  EXPECT_FALSE(Shown(panel.TextContent));
  EXPECT_FALSE(Shown(panel.ImgContent));
  EXPECT_FALSE(Shown(panel.BtnSure));
  EXPECT_FALSE(Shown(panel.BtnCancel));
  EXPECT_TRUE(Shown(panel.PanelPopBase->BtnClose));

  env.Run(0.4f);
  ASSERT_TRUE(env.Get().UI().ClickPath("PanelPopCommon/PanelBase/ImgBaseUI/ImgPopBg/BtnClose").Ok());
  EXPECT_TRUE(env.Get().UI().IsOpen<PanelPopCommon>()) << "closes 0.1 s later";
  env.Run(0.15f);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPopCommon>());
}

TEST_F(PanelPopCommonTest, ButtonGridFollowsTheShownButtons) {
  using Axis = PanelPopCommonData::Axis;
  using Constraint = GridLayoutGroup::Constraint;
  struct Row {
    bool sure, cancel;
    Axis axis;
    Constraint constraint;
    int count;
    float width;
  };
  const Row rows[] = {
      {true, false, Axis::Vertical, Constraint::FixedRowCount, 1, 637.0f},
      {false, true, Axis::Horizontal, Constraint::FixedRowCount, 1, 637.0f},
      {true, true, Axis::Vertical, Constraint::FixedRowCount, 2, 637.0f},
      {true, true, Axis::Horizontal, Constraint::FixedColumnCount, 2, 408.0f},
  };
  for (const Row& row : rows) {
    auto data = std::make_shared<PanelPopCommonData>();
    if (row.sure) data->SureCallBack = [] {};
    if (row.cancel) data->CancelCallBack = [] {};
    data->BtnAxis = row.axis;
    data->TitleLocalizationText = "title_key";
    PanelPopCommon& panel = Open(data);
    env.Get().UI().RebuildLayout();

    EXPECT_EQ(panel.PanelPopBase->TextTitle->GetText(), "A title");
    EXPECT_FLOAT_EQ(TitleBgHeight(panel), 130.0f);
    EXPECT_EQ(Shown(panel.BtnSure), row.sure);
    EXPECT_EQ(Shown(panel.BtnCancel), row.cancel);
    EXPECT_EQ(panel.LayoutBtnGroup->GetConstraint(), row.constraint);
    EXPECT_EQ(panel.LayoutBtnGroup->ConstraintCount(), row.count);
    BtnCommon& shown = row.sure ? *panel.BtnSure : *panel.BtnCancel;
    EXPECT_FLOAT_EQ(shown.Owner().GetComponent<RectTransform>()->Rect().Width(), row.width);
    EXPECT_EQ(shown.TextTitle->GetText(), row.sure ? "Yes" : "Cancel") << "fallback button texts";
    panel.CloseSelf();
    env.Run(0.5f);
  }
}

TEST_F(PanelPopCommonTest, ExchangeBtnPutsSureFirst) {
  for (bool exchange : {false, true}) {
    auto data = std::make_shared<PanelPopCommonData>();
    data->SureLocalizationText = "common_yes";
    data->CancelLocalizationText = "common_cancel";
    data->ExchangeBtn = exchange;
    PanelPopCommon& panel = Open(data);
    EXPECT_EQ(panel.BtnSure->Owner().SiblingIndex(), exchange ? 0 : 1);
    panel.CloseSelf();
    env.Run(0.5f);
  }
}

TEST_F(PanelPopCommonTest, SureRunsItsCallbackAndClosesOnlyWithAutoClose) {
  for (bool autoClose : {true, false}) {
    int sure = 0;
    auto data = std::make_shared<PanelPopCommonData>();
    data->SureCallBack = [&] { ++sure; };
    data->SureAutoClose = autoClose;
    Open(data);
    env.Run(0.4f);
    ASSERT_TRUE(env.Get().UI().ClickPath("PanelPopCommon/PanelBase/ImgBaseUI/ImgPopBg/LayoutBtnGroup/BtnSure").Ok());
    EXPECT_EQ(sure, 1);
    env.Run(0.2f);
    EXPECT_EQ(env.Get().UI().IsOpen<PanelPopCommon>(), !autoClose) << "auto close " << autoClose;
    env.Get().UI().ClosePanel<PanelPopCommon>();
    env.Run(0.5f);
  }
}

}  // namespace
}  // namespace orbix
