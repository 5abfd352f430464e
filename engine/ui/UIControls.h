#pragma once
// UIControls: builds the standard UI nodes that panel and widget templates are made of.
//
// Every node is a child scene object with a RectTransform, centred in its parent at the
// given size; callers adjust anchors and positions afterwards. Returned references are
// valid while the node lives. Main thread only.
//
//   Image& bg = UIControls::CreateImage(root, "ImgBg", "bg_pop", {900, 1200});
//   Button& ok = UIControls::CreateButton(bg.Owner(), "BtnSure", "btn_yellow", {400, 140}, "OK");

#include <string>

#include <glm/glm.hpp>

namespace orbix {

class Button;
class Image;
class InputField;
class ScrollRect;
class SceneObject;
class Text;
class Toggle;

class UIControls {
 public:
  static SceneObject& CreateNode(SceneObject& parent, std::string name, glm::vec2 size = glm::vec2(100.0f));
  // Stretched over the whole parent.
  static SceneObject& CreateStretchedNode(SceneObject& parent, std::string name);
  static Image& CreateImage(SceneObject& parent, std::string name, std::string sprite = {},
                            glm::vec2 size = glm::vec2(100.0f));
  // Text does not take pointer hits by default here: labels should not block the controls
  // they sit on top of.
  static Text& CreateText(SceneObject& parent, std::string name, std::string text = {},
                          glm::vec2 size = glm::vec2(160.0f, 60.0f));
  // An Image with a Button; with a title, a stretched child "Text" shows it.
  static Button& CreateButton(SceneObject& parent, std::string name, std::string sprite = {},
                              glm::vec2 size = glm::vec2(160.0f, 60.0f), std::string title = {});
  // An Image with a Toggle and a stretched child image "Checkmark" shown while on.
  static Toggle& CreateToggle(SceneObject& parent, std::string name, glm::vec2 size = glm::vec2(60.0f));
  // An Image with an InputField and stretched children "Placeholder" and "Text".
  static InputField& CreateInputField(SceneObject& parent, std::string name, glm::vec2 size, std::string placeholder = {});
  // A ScrollRect with a stretched "Viewport" (Image + RectMask2D) holding "Content",
  // anchored to the viewport's top edge (vertical) or left edge (horizontal) and as wide
  // (tall) as the viewport.
  static ScrollRect& CreateScrollView(SceneObject& parent, std::string name, glm::vec2 size, bool vertical = true);
};

}  // namespace orbix
