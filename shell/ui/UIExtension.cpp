#include "shell/ui/UIExtension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIControls.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/BtnCommon.h"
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

TextBase& UIExtension::CreateDialogText(SceneObject& parent, std::string name, glm::vec2 size) {
  TextBase& text = CreateTextBase(parent, std::move(name), size);
  text.SetColor(TextBase::kInkColor);
  return text;
}

void UIExtension::CreateFireworks(SceneObject& root, std::array<const char*, 2> names) {
  for (const char* name : names) {
    Image& effect = UIControls::CreateImage(root, name, "efx_colegamefirework", {500.0f, 500.0f});
    effect.SetRaycastTarget(false);
    effect.Owner().SetActive(false);
  }
}

TextBase& UIExtension::CreateLabel(SceneObject& parent, std::string name, glm::vec2 size, glm::vec2 at,
                                   int fontSize) {
  TextBase& text = CreateTextBase(parent, std::move(name), size);
  text.SetFontSize(fontSize);
  SetAnchoredPosition(text.Owner(), at);
  return text;
}

Image& UIExtension::CreatePicture(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size,
                                  glm::vec2 at) {
  Image& image = UIControls::CreateImage(parent, std::move(name), std::move(sprite), size);
  image.SetRaycastTarget(false);
  SetAnchoredPosition(image.Owner(), at);
  return image;
}

void UIExtension::SetActive(const Component* element, bool active) {
  if (element) element->Owner().SetActive(active);
}

void UIExtension::SetActive(SceneObject* node, bool active) {
  if (node) node->SetActive(active);
}

void UIExtension::SetButtonTitle(BtnCommon* button, const std::string& text) {
  if (button && button->TextTitle) button->TextTitle->SetText(text);
}

Button* UIExtension::BindClick(Button* button, const void* owner, std::function<void()> handler) {
  if (!button) return nullptr;
  button->onClick.UnsubscribeOwner(owner);
  button->onClick.Subscribe(owner, std::move(handler));
  return button;
}

void UIExtension::BindClick(BtnCommon* button, const void* owner, std::function<void()> handler) {
  if (button) BindClick(button->Btn, owner, std::move(handler));
}

SceneObject& UIExtension::SetAnchoredPosition(SceneObject& node, glm::vec2 at) {
  node.GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return node;
}

SceneObject& UIExtension::SetAnchorsAndPosition(SceneObject& node, glm::vec2 anchor, glm::vec2 at) {
  RectTransform& rect = *node.GetComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(at);
  return node;
}

CanvasGroup* UIExtension::GetCanvasGroup(const SceneObject& element) { return element.GetComponent<CanvasGroup>(); }

RectTransform* UIExtension::GetRectTransform(const SceneObject& element) {
  return element.GetComponent<RectTransform>();
}

void UIExtension::DisableCountDown(SceneObject& element, float seconds) {
  Button* button = element.GetComponent<Button>();
  if (!button) button = element.GetComponentInChildren<Button>();
  if (!button) return;
  button->SetInteractable(false);
  const ObjectId id = button->Id();
  Engine::Get().Delayed().Call(id, seconds, [id] {
    if (auto* b = dynamic_cast<Button*>(Engine::Get().GetScene().FindComponent(id))) b->SetInteractable(true);
  });
}

int UIExtension::ColumnInRow(const GridLayoutGroup& grid, const RectTransform& viewport) {
  const float cell = grid.CellSize().x + grid.Spacing().x;
  if (cell <= 0.0f) return 0;
  const float room = viewport.Rect().Width() - grid.Padding().left - grid.Padding().right + grid.Spacing().x;
  return std::max(0, int(std::floor(room / cell)));
}

void UIExtension::ScrollGridToItem(ScrollRect& scroll, int index, float time) {
  RectTransform* content = scroll.Content();
  RectTransform* viewport = scroll.Viewport();
  if (!content || !viewport) return;
  const float overflow = content->Rect().Height() - viewport->Rect().Height();
  if (overflow <= 0.0f) return;
  const auto* grid = content->Owner().GetComponent<GridLayoutGroup>();
  if (!grid) return;
  const int columns = ColumnInRow(*grid, *viewport);
  if (columns == 0) return;
  const float y = std::min((grid->CellSize().y + grid->Spacing().y) * float(std::max(index, 0) / columns), overflow);
  const glm::vec2 start = content->AnchoredPosition();
  if (time <= 0.0f) {
    content->SetAnchoredPosition({start.x, y});
    return;
  }
  const ObjectId id = content->Id();
  auto find = [id] { return dynamic_cast<RectTransform*>(Engine::Get().GetScene().FindComponent(id)); };
  Engine::Get().Tweens().To(
      id,
      TweenGetter<float>([find] {
        RectTransform* r = find();
        return r ? r->AnchoredPosition().y : 0.0f;
      }),
      TweenSetter<float>([find](float v) {
        if (RectTransform* r = find()) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
      }),
      y, time);
}

void UIExtension::ScrollToBottom(ScrollRect& scroll) { scroll.SetVerticalNormalizedPosition(0.0f); }

}  // namespace orbix
