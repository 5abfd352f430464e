#include "shell/ui/CellFeedback.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

CellFeedback& CellFeedback::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateNode(parent, std::move(name), size);
  Toggle& toggle = UIControls::CreateToggle(root, "ToggleCheck", {size.y * 0.6f, size.y * 0.6f});
  RectTransform& check = *toggle.Owner().GetComponent<RectTransform>();
  check.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  check.SetPivot({0.0f, 0.5f});
  check.SetAnchoredPosition({0.0f, 0.0f});
  TextBase& title = UIExtension::CreateDialogText(root, "TextTitle");
  title.SetAlignment(TextAnchor::MiddleLeft);
  title.Owner().GetComponent<RectTransform>()->StretchToParent({size.y * 0.8f, 0.0f}, {0.0f, 0.0f});
  return root.AddComponent<CellFeedback>();
}

void CellFeedback::Awake() {
  UIExtension::BindElement(TextTitle, Owner(), "TextTitle");
  UIExtension::BindElement(ToggleCheck, Owner(), "ToggleCheck");
}

}  // namespace orbix
