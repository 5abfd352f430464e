#include "shell/ui/BtnSwitch.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

BtnSwitch& BtnSwitch::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateNode(parent, std::move(name), size);
  root.AddComponent<Button>();
  UIControls::CreateImage(root, "ImgOn", "switch_on").Owner().GetComponent<RectTransform>()->StretchToParent();
  UIControls::CreateImage(root, "ImgOff", "switch_off").Owner().GetComponent<RectTransform>()->StretchToParent();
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
