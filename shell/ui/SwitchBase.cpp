#include "shell/ui/SwitchBase.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UITweens.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

SwitchBase& SwitchBase::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateNode(parent, std::move(name), size);
  root.AddComponent<Button>();
  Image& bg = UIControls::CreateImage(root, "BtnBg", "switch_bg");
  bg.Owner().GetComponent<RectTransform>()->StretchToParent();
  UIControls::CreateImage(root, "SelectedIcon", "switch_knob", {size.y, size.y}).SetRaycastTarget(false);
  return root.AddComponent<SwitchBase>();
}

void SwitchBase::Awake() {
  UIExtension::BindElement(BtnBg, Owner(), "BtnBg");
  UIExtension::BindElement(SelectedIcon, Owner(), "SelectedIcon");
  if (auto* button = Owner().GetComponent<Button>()) button->onClick.Subscribe(this, [this] { OnBtnClick(); });
  RefreshAttribute();
}

void SwitchBase::SetOn(bool on) {
  _on = on;
  RefreshUI(AnimTime);
}

void SwitchBase::InitData(bool on) {
  _on = on;
  RefreshAttribute();
}

void SwitchBase::RefreshAttribute() {
  auto* self = Owner().GetComponent<RectTransform>();
  auto* knob = SelectedIcon ? SelectedIcon->Owner().GetComponent<RectTransform>() : nullptr;
  if (!self || !knob) return;
  // A running slide would carry the knob off the place set here.
  Engine::Get().Tweens().KillTarget(knob->Owner().Id());
  if (BtnBg) Engine::Get().Tweens().KillTarget(BtnBg->Owner().Id());

  const float knobWidth = knob->Rect().Width();
  const float track = self->Rect().Width() - knobWidth;
  _vectorFromOffToOn = track * (OnPosition - OffPosition);
  knob->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, track * (_on ? OnPosition : OffPosition), knobWidth);

  const float x = knob->Owner().LocalPosition().x;
  if (_on) {
    _offLocalPos = x - _vectorFromOffToOn;
    _onLocalPos = x;
  } else {
    _offLocalPos = x;
    _onLocalPos = x + _vectorFromOffToOn;
  }
  SelectedIcon->SetColor(_on ? IconOnColor : IconOffColor);
  if (BtnBg) BtnBg->SetColor(_on ? BgOnColor : BgOffColor);
}

void SwitchBase::RefreshUI(float duration) {
  TweenManager& tweens = Engine::Get().Tweens();
  if (SelectedIcon) {
    SceneObject& knob = SelectedIcon->Owner();
    tweens.KillTarget(knob.Id());
    if (BaseAnimation.IconBasePositionChange) DOLocalMoveX(tweens, knob, _on ? _onLocalPos : _offLocalPos, duration);
    if (BaseAnimation.IconBaseColorChange) DOColor(tweens, *SelectedIcon, _on ? IconOnColor : IconOffColor, duration);
  }
  if (BtnBg && BaseAnimation.BgBaseColorChange) {
    tweens.KillTarget(BtnBg->Owner().Id());
    DOColor(tweens, *BtnBg, _on ? BgOnColor : BgOffColor, duration);
  }
  if (SwitchUIChangedExpand) SwitchUIChangedExpand(_on, _offLocalPos, _onLocalPos, duration);
}

void SwitchBase::Flip() {
  _on = !_on;
  RefreshUI(AnimTime);
  if (OnSwitchValueChange) OnSwitchValueChange(_on);
}

void SwitchBase::OnBtnClick() {
  if (!CheckIfCanSwitch) {
    Flip();
    return;
  }
  const ObjectId self = Id();
  CheckIfCanSwitch(!_on, [self](bool allowed) {
    if (!allowed) return;
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    if (auto* sw = dynamic_cast<SwitchBase*>(engine->GetScene().FindComponent(self))) sw->Flip();
  });
}

}  // namespace orbix
