#include "shell/ui/UIExtension.h"

#include "engine/ui/UIControls.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/TextBase.h"

namespace orbix {

void UIExtension::LocalizationText(Text* text, std::string_view key) {
  if (!text) return;
  text->SetText(LanguageService::Instance().GetText(key));
}

TextBase& UIExtension::CreateTextBase(SceneObject& parent, std::string name, glm::vec2 size) {
  TextBase& text = UIControls::CreateNode(parent, std::move(name), size).AddComponent<TextBase>();
  text.SetRaycastTarget(false);
  return text;
}

void UIExtension::SetActive(const Component* element, bool active) {
  if (element) element->Owner().SetActive(active);
}

}  // namespace orbix
