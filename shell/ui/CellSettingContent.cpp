#include "shell/ui/CellSettingContent.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/BtnSwitch.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {
namespace {

RectTransform& AnchorLeft(SceneObject& node, float x) {
  RectTransform& rect = *node.GetComponent<RectTransform>();
  rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  rect.SetPivot({0.0f, 0.5f});
  rect.SetAnchoredPosition({x, 0.0f});
  return rect;
}

RectTransform& AnchorRight(SceneObject& node, float x) {
  RectTransform& rect = *node.GetComponent<RectTransform>();
  rect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
  rect.SetPivot({1.0f, 0.5f});
  rect.SetAnchoredPosition({-x, 0.0f});
  return rect;
}

}  // namespace

CellSettingContent& CellSettingContent::Build(SceneObject& parent, std::string name, glm::vec2 size,
                                              std::string icon) {
  SceneObject& root = UIControls::CreateImage(parent, std::move(name), "cell_setting", size).Owner();
  const float tile = size.y * 0.7f;
  SceneObject& iconBg = UIControls::CreateImage(root, "IconBg", "icon_bg", {tile, tile}).Owner();
  AnchorLeft(iconBg, 30.0f);
  UIControls::CreateImage(iconBg, "Icon", std::move(icon), {tile * 0.7f, tile * 0.7f}).SetRaycastTarget(false);
  TextBase& title = UIExtension::CreateDialogText(root, "TextTitle", {size.x * 0.5f, size.y});
  title.SetAlignment(TextAnchor::MiddleLeft);
  AnchorLeft(title.Owner(), 60.0f + tile);
  AnchorRight(UIControls::CreateButton(root, "Btn", "btn_arrow", {tile, tile}).Owner(), 30.0f);
  AnchorRight(BtnSwitch::Build(root, "BtnSwitch", {tile * 2.0f, tile}).Owner(), 30.0f);
  return root.AddComponent<CellSettingContent>();
}

void CellSettingContent::Awake() {
  const SceneObject& self = Owner();
  UIExtension::BindElement(TextTitle, self, "TextTitle");
  UIExtension::BindElement(Btn, self, "Btn");
  UIExtension::BindElement(IconBg, self, "IconBg");
  UIExtension::BindElement(Icon, self, "IconBg/Icon");
  UIExtension::BindElement(BtnSwitch, self, "BtnSwitch");
}

void CellSettingContent::RegisterSwitchListener(std::function<void(bool on)> callfunc) {
  if (BtnSwitch) BtnSwitch->OnSwitchClick = std::move(callfunc);
}

void CellSettingContent::RegisterListener(std::function<void()> callfunc) {
  if (Btn) Btn->onClick.Subscribe(std::move(callfunc));
}

}  // namespace orbix
