#include "progression/economy/PanelPopRocket.h"

#include <string>

#include "core/model/PropsType.h"
#include "core/ui/PanelHome.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UITweens.h"
#include "progression/economy/PropsItemManager.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/ToastManager.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr std::string_view kBody = "PanelBase/ImgBaseUI/ImgPopBg";

PanelPopRocket* Find(ObjectId self) { return dynamic_cast<PanelPopRocket*>(Engine::Get().GetScene().FindComponent(self)); }

}  // namespace

void PanelPopRocket::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  orbix::PanelPopBase& pop = PanelPopBase::Build(base, {900.0f, 1000.0f});
  SceneObject& body = pop.Owner();
  Image& rocket = UIControls::CreateImage(body, "ImgRocket", "icon_rocket", {300.0f, 300.0f});
  rocket.SetRaycastTarget(false);
  rocket.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 150.0f});
  BtnCommon& coin = BtnCommon::Build(body, "BtnCoin", {560.0f, 140.0f});
  coin.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -150.0f});
  BtnCommon& video = BtnCommon::Build(body, "BtnVideo", {560.0f, 140.0f}, BtnCommon::Color::Green, BtnCommon::Type::Both);
  video.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -330.0f});
}

void PanelPopRocket::OnInit(const std::shared_ptr<UIPanelData>& /*data*/) {
  const SceneObject& self = Owner();
  UIExtension::BindElement(PanelPopBase, self, kBody);
  if (const SceneObject* body = self.Find(kBody)) {
    UIExtension::BindElement(ImgRocket, *body, "ImgRocket");
    UIExtension::BindElement(BtnCoin, *body, "BtnCoin");
    UIExtension::BindElement(BtnVideo, *body, "BtnVideo");
  }
}

void PanelPopRocket::OnOpen(const std::shared_ptr<UIPanelData>& /*data*/) {
  _answered = false;
  if (BtnCoin && BtnCoin->Btn) {
    BtnCoin->Btn->onClick.UnsubscribeOwner(this);
    BtnCoin->Btn->onClick.Subscribe(this, [this] { OnBtnCoinClick(); });
  }
  if (BtnVideo)
    BtnVideo->AddRewardedVideoListener(RewardedVideoType::AddBomb, [this](bool rewarded) { OnVideoCallback(rewarded); },
                                       true);
  if (PanelPopBase && PanelPopBase->BtnClose) {
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnBtnCloseClick(); });
  }
}

void PanelPopRocket::OnLanguageChange() {
  const LanguageService& texts = LanguageService::Instance();
  if (PanelPopBase) UIExtension::LocalizationText(PanelPopBase->TextTitle, GLanguageKey::rocket_title);
  if (BtnCoin && BtnCoin->TextTitle)
    BtnCoin->TextTitle->SetText(std::to_string(kPriceCoins) + " " + texts.GetText(GLanguageKey::rocket_coins));
  if (BtnVideo && BtnVideo->TextTitle) BtnVideo->TextTitle->SetText("+" + std::to_string(kRockets));
}

void PanelPopRocket::OnClose() {
  if (BtnVideo) BtnVideo->RemoveRewardedVideoListener();
}

void PanelPopRocket::OnDestroy() {
  if (Engine* engine = Engine::TryGet()) engine->Delayed().CancelAll(Id());
  UIPanel::OnDestroy();
}

void PanelPopRocket::OnBtnCoinClick() {
  if (_answered || !IsOpen()) return;
  UISound::PlaySound("click");
  PropsItemManager& props = PropsItemManager::Instance();
  if (!props.TryReduceItemCount(PropsType::Coin, kPriceCoins)) {
    ToastManager::Instance().ShowToast(GLanguageKey::common_insufficient_coins);
    return;
  }
  _answered = true;
  props.AddItemCount(PropsType::Rocket, kRockets);
  FlyAndClose();
}

void PanelPopRocket::OnVideoCallback(bool rewarded) {
  if (!rewarded || _answered || !IsOpen()) return;
  _answered = true;
  PropsItemManager::Instance().AddItemCount(PropsType::Rocket, kRockets);
  FlyAndClose();
}

void PanelPopRocket::OnBtnCloseClick() {
  if (_answered || !IsOpen()) return;
  _answered = true;
  if (PanelPopBase) PanelPopBase->PalyOutSound();
  CloseSelf();
}

void PanelPopRocket::FlyAndClose() {
  PanelHome* home = Engine::Get().UI().GetPanel<PanelHome>();
  SceneObject* button = home ? home->GetRocketHolderTransform() : nullptr;
  const ObjectId self = Id();
  auto close = [self] {
    if (PanelPopRocket* panel = Find(self); panel && panel->IsOpen()) {
      if (panel->PanelPopBase) panel->PanelPopBase->PalyOutSound();
      panel->CloseSelf();
    }
  };
  if (!ImgRocket || !button) {
    close();
    return;
  }
  TweenManager& tweens = Engine::Get().Tweens();
  SceneObject& rocket = ImgRocket->Owner();
  tweens.CreateSequence()
      .SetTarget(Owner().Id())
      .AppendInterval(0.5f)
      .Append(DOMove(tweens, rocket, button->Position(), 0.7f).SetEase(Ease::OutQuart))
      .Join(DOScale(tweens, rocket, 0.2f, 0.7f))
      .Append(DOFade(tweens, *ImgRocket, 0.0f, 0.1f))
      .AppendInterval(0.4f)
      .AppendCallback(close);
  // The home button answers the arrival with a short squeeze; bound to it, so it outlives the panel.
  const ObjectId buttonId = button->Id();
  Engine::Get().Delayed().Call(buttonId, 1.1f, [buttonId] {
    SceneObject* target = Engine::Get().GetScene().Find(buttonId);
    if (!target) return;
    TweenManager& t = Engine::Get().Tweens();
    t.CreateSequence().SetTarget(buttonId).Append(DOScale(t, *target, 0.6f, 0.2f)).Append(DOScale(t, *target, 1.0f, 0.2f));
  });
}

}  // namespace orbix
