/*
 * Builds the shared dialog body under a panel's content root and, once awake, looks up the title
 * band, title text and close button by name. One flag given at build time decides both the in and
 * the out sound; closing stays with the panel that owns the dialog.
 */
#include "shell/ui/PanelPopBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {
constexpr float kTitleHeight = 130.0f;
constexpr float kCloseSize = 110.0f;
}  // namespace

PanelPopBase& PanelPopBase::Build(PanelBase& panelBase, glm::vec2 dialogSize, bool playSound) {
  SceneObject& content = panelBase.ImgBaseUI->Owner();
  SceneObject& body = UIControls::CreateImage(content, "ImgPopBg", "pop_bg", dialogSize).Owner();

  SceneObject& title = UIControls::CreateNode(body, "RTTitleBg");
  RectTransform& titleRect = *title.GetComponent<RectTransform>();
  // Anchored across the whole top edge, the band takes its width from the dialog, hence the 0 in
  // its size. With the pivot at the top, a later height change moves the lower edge.
  titleRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  titleRect.SetPivot({0.5f, 1.0f});
  titleRect.SetSizeDelta({0.0f, kTitleHeight});
  titleRect.SetAnchoredPosition({0.0f, 0.0f});
  TextBase& titleText = UIExtension::CreateDialogText(title, "TextTitle");
  titleText.Owner().GetComponent<RectTransform>()->StretchToParent();
  titleText.SetFontSize(56);

  Button& close = UIControls::CreateButton(body, "BtnClose", "btn_close", {kCloseSize, kCloseSize});
  RectTransform& closeRect = *close.Owner().GetComponent<RectTransform>();
  closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  closeRect.SetPivot({1.0f, 1.0f});
  closeRect.SetAnchoredPosition({-10.0f, -10.0f});

  // Added last, because Awake searches for the children made above.
  return body.AddComponent<PanelPopBase>(playSound);
}

void PanelPopBase::Awake() {
  const SceneObject& self = Owner();
  UIExtension::BindElement(RTTitleBg, self, "RTTitleBg");
  UIExtension::BindElement(TextTitle, self, "RTTitleBg/TextTitle");
  UIExtension::BindElement(BtnClose, self, "BtnClose");
  if (PlaySound) UISound::PlaySound("window_in");
}

void PanelPopBase::PalyOutSound() {
  if (PlaySound) UISound::PlaySound("window_out");
}

}  // namespace orbix
