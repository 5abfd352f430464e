/*
 * Shows a waiting dialog without a usable close button. BuildTemplate makes the node tree, OnInit
 * finds those nodes again by path, and the opener ends the wait through either CloseAdLoading
 * overload.
 */
#include "shell/ui/PanelPopAdLoading.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

void PanelPopAdLoading::BuildTemplate(SceneObject& root) {
  // The data member PanelBase hides the class of that name, hence orbix::PanelBase for the type;
  // lookup before :: ignores data members, so the bare name works there.
  orbix::PanelBase& base = PanelBase::Build(root);
  // The false switches off the in sound and the out sound together.
  orbix::PanelPopBase& pop = PanelPopBase::Build(base, {700.0f, 520.0f}, false);
  // Nothing to dismiss: the wait ends when the ad does.
  if (pop.BtnClose) pop.BtnClose->Owner().SetActive(false);
  Image& clock = UIControls::CreateImage(pop.Owner(), "ImgSandClock", "icon_sandclock", {160.0f, 200.0f});
  clock.SetRaycastTarget(false);
  clock.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -40.0f});
}

void PanelPopAdLoading::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
}

void PanelPopAdLoading::OnLanguageChange() {
  if (PanelPopBase && PanelPopBase->TextTitle)
    PanelPopBase->TextTitle->SetText(LanguageService::Instance().GetText(GLanguageKey::common_loading));
}

void PanelPopAdLoading::CloseAdLoading() {
  if (IsOpen()) CloseSelf();
}

void PanelPopAdLoading::CloseAdLoading(float duration) {
  // Going through the other overload repeats the IsOpen check when the delay ends, so a panel
  // closed meanwhile is left alone.
  DelayCall(duration, [this] { CloseAdLoading(); }, true);
}

void PanelPopAdLoading::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  UIPanel::OnDestroy();
}

}  // namespace orbix
