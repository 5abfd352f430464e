/*
 * Turns one data object into a confirmation dialog. OnInit binds the nodes made by BuildTemplate,
 * OnOpen takes the data, wires the buttons and lays everything out, and OnLanguageChange fills in
 * the texts. Layout and OnLanguageChange use the same tests for which buttons are shown, so a
 * visible button also gets its label. A click runs the opener's callback first and then, if the
 * data asks for it, starts a delayed close.
 */
#include "shell/ui/PanelPopCommon.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 1000.0f};
constexpr float kButtonHeight = 140.0f;
constexpr float kButtonSpacing = 24.0f;

// Keeps at most one handler per owner on a button: the old one is removed first, so a second
// OnOpen doesn't make one click fire twice. An empty handler just removes the old one.
void Subscribe(BtnCommon* button, const void* owner, std::function<void()> handler) {
  if (!button || !button->Btn) return;
  button->Btn->onClick.UnsubscribeOwner(owner);
  if (handler) button->Btn->onClick.Subscribe(owner, std::move(handler));
}

}  // namespace

// [SECTION] Template

void PanelPopCommon::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();

  Image& picture = UIControls::CreateImage(body, "ImgContent", {}, {300.0f, 300.0f});
  picture.SetRaycastTarget(false);
  picture.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 180.0f});
  TextBase& text = UIExtension::CreateDialogText(body, "TextContent", {780.0f, 320.0f});
  text.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 40.0f});

  // Room for two stacked rows, 2 * 140 + 24 = 304 high; the width of 840 also fits two columns
  // exactly, 408 + 24 + 408.
  SceneObject& group = UIControls::CreateNode(body, "LayoutBtnGroup", {840.0f, 2 * kButtonHeight + kButtonSpacing});
  RectTransform& groupRect = *group.GetComponent<RectTransform>();
  groupRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  groupRect.SetPivot({0.5f, 0.0f});
  groupRect.SetAnchoredPosition({0.0f, 50.0f});
  GridLayoutGroup& grid = group.AddComponent<GridLayoutGroup>();
  grid.SetCellSize({kCellWidthRow, kButtonHeight});
  grid.SetSpacing({kButtonSpacing, kButtonSpacing});
  grid.SetChildAlignment(TextAnchor::MiddleCenter);
  BtnCommon::Build(group, "BtnCancel", {kCellWidthRow, kButtonHeight}, BtnCommon::Color::Green);
  BtnCommon::Build(group, "BtnSure", {kCellWidthRow, kButtonHeight}, BtnCommon::Color::Yellow);
}

// Creates default data when there is none, so callers can use the result without a null check,
// even after ClearUIComponents has dropped the pointer.
PanelPopCommonData& PanelPopCommon::mData() {
  if (!mPrivateData) mPrivateData = std::make_shared<PanelPopCommonData>();
  return *mPrivateData;
}

void PanelPopCommon::ClearUIComponents() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  ImgContent = nullptr;
  TextContent = nullptr;
  LayoutBtnGroup = nullptr;
  BtnCancel = nullptr;
  BtnSure = nullptr;
  mPrivateData.reset();
}

// [SECTION] Life cycle

void PanelPopCommon::OnInit(const std::shared_ptr<UIPanelData>& data) {
  const SceneObject& self = Owner();
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
  UIExtension::BindElement(ImgContent, self, "PanelBase/ImgBaseUI/ImgPopBg/ImgContent");
  UIExtension::BindElement(TextContent, self, "PanelBase/ImgBaseUI/ImgPopBg/TextContent");
  UIExtension::BindElement(LayoutBtnGroup, self, "PanelBase/ImgBaseUI/ImgPopBg/LayoutBtnGroup");
  UIExtension::BindElement(BtnCancel, self, "PanelBase/ImgBaseUI/ImgPopBg/LayoutBtnGroup/BtnCancel");
  UIExtension::BindElement(BtnSure, self, "PanelBase/ImgBaseUI/ImgPopBg/LayoutBtnGroup/BtnSure");
  mPrivateData = DataOrDefault<PanelPopCommonData>(data);
}

void PanelPopCommon::OnOpen(const std::shared_ptr<UIPanelData>& data) {
  // Replaces what OnInit stored, and has to come before the next two calls, which read their
  // flags, texts and callbacks from it.
  mPrivateData = DataOrDefault<PanelPopCommonData>(data);
  BindButtons();
  Layout();
}

void PanelPopCommon::OnDestroy() {
  ClearUIComponents();
  UIPanel::OnDestroy();
}

void PanelPopCommon::BindButtons() {
  Subscribe(BtnCancel, this, [this] { OnBtnCancelClick(); });
  // In video mode the plain click handler is left off, so a tap doesn't run SureCallBack from
  // here; the result arrives through OnBtnSureVideoClick instead.
  Subscribe(BtnSure, this, mData().SureBtnShowVideo ? std::function<void()>() : [this] { OnBtnSureClick(); });
  if (PanelPopBase && PanelPopBase->BtnClose) {
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnBtnCloseClick(); });
  }
}

// Reads the pointer directly because mData() is not const; without data the button counts as
// hidden. A callback without a text is enough to show it, and the label then falls back to
// common_yes.
bool PanelPopCommon::SureShown() const {
  return mPrivateData && (mPrivateData->SureCallBack || !mPrivateData->SureLocalizationText.empty());
}

bool PanelPopCommon::CancelShown() const {
  return mPrivateData && (mPrivateData->CancelCallBack || !mPrivateData->CancelLocalizationText.empty());
}

void PanelPopCommon::Layout() {
  const PanelPopCommonData& data = mData();
  if (BtnSure && BtnCancel) {
    // Explicit both ways, so a re-open without the exchange puts the order back.
    if (data.ExchangeBtn)
      BtnSure->Owner().SetAsFirstSibling();
    else
      BtnCancel->Owner().SetAsFirstSibling();
  }

  const bool hasTitle = !data.TitleLocalizationText.empty();
  if (PanelPopBase) {
    UIExtension::SetActive(PanelPopBase->TextTitle, hasTitle);
    if (PanelPopBase->RTTitleBg)
      PanelPopBase->RTTitleBg->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                                         hasTitle ? kTitleBgHeight : kTitleBgHeightEmpty);
    UIExtension::SetActive(PanelPopBase->BtnClose, data.ShowBtnClose);
  }

  UIExtension::SetActive(TextContent, !data.ContentLocalizationText.empty());
  if (TextContent) TextContent->SetAlignment(data.ContentAnchor);

  const bool hasPicture = !data.ContentSprite.empty();
  UIExtension::SetActive(ImgContent, hasPicture);
  if (ImgContent && hasPicture) {
    ImgContent->SetSprite(data.ContentSprite);
    ImgContent->SetColor(data.ContentSpriteColor);
    // Has to follow SetSprite, since the native size is that of the sprite; it replaces the 300 by
    // 300 given in the template.
    ImgContent->SetNativeSize();
  }

  const bool sure = SureShown();
  const bool cancel = CancelShown();
  UIExtension::SetActive(BtnSure, sure);
  UIExtension::SetActive(BtnCancel, cancel);

  if (LayoutBtnGroup) {
    if (sure && cancel && data.BtnAxis == PanelPopCommonData::Axis::Horizontal) {
      LayoutBtnGroup->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
      LayoutBtnGroup->SetConstraintCount(2);
    } else {
      // Covers two stacked buttons, a single button on either axis, and no button at all, where
      // the count is still 1.
      LayoutBtnGroup->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
      LayoutBtnGroup->SetConstraintCount(sure && cancel ? 2 : 1);
    }
    // With both buttons on the horizontal axis the cells become 408 wide; with the sure button
    // alone, the same axis gives one cell of 637. The cell height is passed back unchanged.
    const bool rows = LayoutBtnGroup->GetConstraint() == GridLayoutGroup::Constraint::FixedRowCount;
    LayoutBtnGroup->SetCellSize({rows ? kCellWidthRow : kCellWidthColumn, LayoutBtnGroup->CellSize().y});
  }
}

void PanelPopCommon::OnLanguageChange() {
  const PanelPopCommonData& data = mData();
  LanguageService& texts = LanguageService::Instance();
  // An empty title key clears the text instead of being looked up, so a title from an earlier open
  // doesn't linger.
  if (PanelPopBase && PanelPopBase->TextTitle)
    PanelPopBase->TextTitle->SetText(data.TitleLocalizationText.empty() ? std::string()
                                                                        : texts.GetText(data.TitleLocalizationText));
  if (TextContent && !data.ContentLocalizationText.empty())
    UIExtension::LocalizationText(TextContent, data.ContentLocalizationText);
  if (BtnSure && SureShown())
    UIExtension::LocalizationText(BtnSure->TextTitle, data.SureLocalizationText.empty()
                                                          ? GLanguageKey::common_yes
                                                          : std::string_view(data.SureLocalizationText));
  if (BtnCancel && CancelShown())
    UIExtension::LocalizationText(BtnCancel->TextTitle, data.CancelLocalizationText.empty()
                                                            ? GLanguageKey::common_cancel
                                                            : std::string_view(data.CancelLocalizationText));
}

// [SECTION] Buttons

void PanelPopCommon::OnBtnCancelClick() {
  UISound::PlaySound("click");
  // The callback is copied out before it runs, so it stays alive even if it replaces or clears the
  // dialog's data. The next line reads the data afresh, so a callback can still change
  // CancelAutoClose.
  if (auto callBack = mData().CancelCallBack) callBack();
  if (mData().CancelAutoClose) CloseLater();
}

void PanelPopCommon::OnBtnSureClick() {
  UISound::PlaySound("click");
  if (auto callBack = mData().SureCallBack) callBack();
  if (mData().SureAutoClose) CloseLater();
}

void PanelPopCommon::OnBtnSureVideoClick(bool reward) {
  if (auto callBack = mData().SureVideoCallBack) callBack(reward);
  // Closes when reward is false as well; telling the two results apart is left to the callback.
  if (mData().SureAutoClose) CloseLater();
}

void PanelPopCommon::OnBtnCloseClick() {
  UISound::PlaySound("click");
  CloseLater();
}

void PanelPopCommon::CloseLater() {
  DelayCall(kCloseDelay, [this] { ClosePop(); });
}

void PanelPopCommon::ClosePop() {
  // During the delay the panel may close another way, or a second tap may queue another call; this
  // check keeps a late call from closing again and repeating the sound.
  if (!IsOpen()) return;
  CloseSelf();
  if (PanelPopBase) PanelPopBase->PalyOutSound();
}

}  // namespace orbix
