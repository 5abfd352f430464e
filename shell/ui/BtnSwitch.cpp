#include "shell/ui/BtnSwitch.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

namespace {

// One state's picture: the track filling the switch and the knob pinned to one end.
void Track(SceneObject& root, std::string name, std::string sprite, float knobSide, float height) {
  // The track stays a pointer target: the root's button has no picture of its own.
  Image& track = UIControls::CreateImage(root, std::move(name), std::move(sprite));
  track.Owner().GetComponent<RectTransform>()->StretchToParent();
  const float knob = height * 0.92f;
  Image& image = UIControls::CreateImage(track.Owner(), "ImgKnob", "switch_knob", {knob, knob});
  image.SetRaycastTarget(false);
  RectTransform& rect = *image.Owner().GetComponent<RectTransform>();
  rect.SetAnchors({knobSide, 0.5f}, {knobSide, 0.5f});
  // The knob art carries its own margin; a small inset more keeps it off the rim.
  rect.SetAnchoredPosition({(0.5f - knobSide) * (knob + height * 0.08f), 0.0f});
}

}  // namespace

BtnSwitch& BtnSwitch::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateNode(parent, std::move(name), size);
  root.AddComponent<Button>();
  Track(root, "ImgOn", "switch_on", 1.0f, size.y);
  Track(root, "ImgOff", "switch_off", 0.0f, size.y);
  return root.AddComponent<BtnSwitch>();
}

void BtnSwitch::Awake() {
  UIExtension::BindElement(ImgOn, Owner(), "ImgOn");
  UIExtension::BindElement(ImgOff, Owner(), "ImgOff");
  if (auto* button = Owner().GetComponent<Button>()) button->onClick.Subscribe(this, [this] { OnBtnClick(); });
  RefreshOn();
}

void BtnSwitch::SetOn(bool on) {
  _on = on;
  RefreshOn();
}

void BtnSwitch::RefreshOn() {
  UIExtension::SetActive(ImgOn, _on);
  UIExtension::SetActive(ImgOff, !_on);
}

void BtnSwitch::OnBtnClick() {
  SetOn(!_on);
  if (OnSwitchClick) OnSwitchClick(_on);
}

}  // namespace orbix
