/*
 * Builds small node trees by stacking helpers: CreateNode makes the object and its RectTransform,
 * CreateImage and CreateText add a graphic, and the composite controls add child nodes and then
 * the behaviour component. That component sits on the outer node, so a search upwards from a child
 * that was hit finds it.
 */
#include "engine/ui/UIControls.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace orbix {

SceneObject& UIControls::CreateNode(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& node = parent.GetScene().CreateObject(std::move(name), &parent);
  // The parent's layer is passed on here, so a tree built down from the UI root stays on one
  // layer.
  node.SetLayer(parent.Layer());
  node.AddComponent<RectTransform>().SetSizeDelta(size);
  return node;
}

SceneObject& UIControls::CreateStretchedNode(SceneObject& parent, std::string name) {
  SceneObject& node = CreateNode(parent, std::move(name));
  node.GetComponent<RectTransform>()->StretchToParent();
  return node;
}

Image& UIControls::CreateImage(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size) {
  Image& image = CreateNode(parent, std::move(name), size).AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

Text& UIControls::CreateText(SceneObject& parent, std::string name, std::string text, glm::vec2 size) {
  Text& label = CreateNode(parent, std::move(name), size).AddComponent<Text>();
  label.SetText(std::move(text));
  label.SetRaycastTarget(false);
  return label;
}

Button& UIControls::CreateButton(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size,
                                 std::string title) {
  Image& image = CreateImage(parent, std::move(name), std::move(sprite), size);
  SceneObject& node = image.Owner();
  // Without a title there is no "Text" child, so code that looks for the label must allow for its
  // absence.
  if (!title.empty()) {
    Text& label = CreateText(node, "Text", std::move(title));
    label.Owner().GetComponent<RectTransform>()->StretchToParent();
  }
  return node.AddComponent<Button>();
}

Toggle& UIControls::CreateToggle(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& node = CreateImage(parent, std::move(name), {}, size).Owner();
  Image& check = CreateImage(node, "Checkmark");
  check.Owner().GetComponent<RectTransform>()->StretchToParent();
  check.SetRaycastTarget(false);
  // A new Toggle is off, so the mark starts hidden to match.
  check.Owner().SetActive(false);
  Toggle& toggle = node.AddComponent<Toggle>();
  Scene* scene = &node.GetScene();
  const ObjectId mark = check.Owner().Id();
  // The handler holds the mark's id instead of a pointer, so it does nothing once the mark is
  // destroyed. The scene pointer must stay valid for as long as the handler can run.
  toggle.onValueChanged.Subscribe([scene, mark](bool on) {
    if (SceneObject* m = scene->Find(mark)) m->SetActive(on);
  });
  return toggle;
}

InputField& UIControls::CreateInputField(SceneObject& parent, std::string name, glm::vec2 size,
                                         std::string placeholder) {
  SceneObject& node = CreateImage(parent, std::move(name), {}, size).Owner();
  // Created before the text so that it lies below it in sibling order, which is also draw order.
  Text& hint = CreateText(node, "Placeholder", std::move(placeholder));
  hint.Owner().GetComponent<RectTransform>()->StretchToParent();
  Text& text = CreateText(node, "Text");
  text.Owner().GetComponent<RectTransform>()->StretchToParent();
  InputField& field = node.AddComponent<InputField>();
  field.SetTextComponent(&text);
  field.SetPlaceholder(&hint);
  return field;
}

ScrollRect& UIControls::CreateScrollView(SceneObject& parent, std::string name, glm::vec2 size, bool vertical) {
  SceneObject& node = CreateNode(parent, std::move(name), size);
  Image& viewportImage = CreateImage(node, "Viewport");
  SceneObject& viewport = viewportImage.Owner();
  auto* viewportRect = viewport.GetComponent<RectTransform>();
  viewportRect->StretchToParent();
  viewport.AddComponent<RectMask2D>();
  SceneObject& content = CreateNode(viewport, "Content");
  auto* contentRect = content.GetComponent<RectTransform>();
  if (vertical) {
    // Equal y anchors let the size delta set the height, while x anchors from 0 to 1 with a delta
    // of 0 take the viewport's width: a {600, 800} view starts with 600 x 800 content. The pivot
    // on the top edge keeps that edge in place when the content grows.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, size.y});
  } else {
    // The same scheme turned sideways: the left edge is fixed, the width comes from the size delta
    // and the height follows the viewport.
    contentRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentRect->SetPivot({0.0f, 0.5f});
    contentRect->SetSizeDelta({size.x, 0.0f});
  }
  contentRect->SetAnchoredPosition(glm::vec2(0.0f));
  ScrollRect& scroll = node.AddComponent<ScrollRect>();
  scroll.SetViewport(viewportRect);
  scroll.SetContent(contentRect);
  scroll.SetHorizontal(!vertical);
  scroll.SetVertical(vertical);
  return scroll;
}

}  // namespace orbix
