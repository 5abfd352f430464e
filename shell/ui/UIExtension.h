#pragma once
// UIExtension: small operations on UI nodes shared by the shell's panels and widgets.
//
// Texts: LocalizationText puts the localized text of a key into a text widget.
// Templates: the shell's templates are built in code; a widget's Build creates its child
// nodes by name and then adds the widget, whose Awake binds its element fields from those
// names with BindElement (a field already set by code is kept). Main thread only.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/SceneObject.h"
#include "progression/debug/CheatManager.h"

namespace orbix {

class BtnCommon;
class Button;
class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Text;
class Image;
class TextBase;

class UIExtension {
 public:
  // text = LanguageService::GetText(key). A null text does nothing.
  static void LocalizationText(Text* text, std::string_view key);
  static void LocalizationText(Text& text, std::string_view key) { LocalizationText(&text, key); }

  // The component T on the node at `path` below `root` ("ImgBtnAnimation/ImgBtnBg"), or null.
  template <typename T>
  static T* FindElement(const SceneObject& root, std::string_view path) {
    SceneObject* node = root.Find(path);
    return node ? node->GetComponent<T>() : nullptr;
  }
  // Fills `field` from `path` unless it is already set.
  template <typename T>
  static void BindElement(T*& field, const SceneObject& root, std::string_view path) {
    if (!field) field = FindElement<T>(root, path);
  }

  // A TextBase node centred in `parent`; like every label it takes no pointer hits.
  static TextBase& CreateTextBase(SceneObject& parent, std::string name, glm::vec2 size = glm::vec2(400.0f, 80.0f));
  // CreateTextBase in TextBase::kInkColor, for every label that sits on a white dialog
  // body or row; labels on coloured buttons keep the default white.
  static TextBase& CreateDialogText(SceneObject& parent, std::string name, glm::vec2 size = glm::vec2(400.0f, 80.0f));
  // CreateTextBase with a font size, placed at `at` from its anchors.
  static TextBase& CreateLabel(SceneObject& parent, std::string name, glm::vec2 size, glm::vec2 at, int fontSize);
  // A sprite image placed at `at`; decoration only, so it takes no pointer hits.
  static Image& CreatePicture(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size,
                              glm::vec2 at);
  // The celebration dialogs' pair of firework images (left, right) under the panel root,
  // hidden until the panel plays them.
  static void CreateFireworks(SceneObject& root, std::array<const char*, 2> names);
  // Shows or hides the node of a component; a null component does nothing.
  static void SetActive(const Component* element, bool active);
  // Shows or hides a node; a null node does nothing.
  static void SetActive(SceneObject* node, bool active);
  // Puts `text` on the button's title; nothing when the button or its title is missing.
  static void SetButtonTitle(BtnCommon* button, const std::string& text);

  // Replaces the owner's click handler on a button (null: nothing) and returns the button.
  static Button* BindClick(Button* button, const void* owner, std::function<void()> handler);
  // BindClick on the inner button of a BtnCommon; nothing when either is missing.
  static void BindClick(BtnCommon* button, const void* owner, std::function<void()> handler);

  // Moves a node (or a component's node) to `at` from its anchors.
  static SceneObject& SetAnchoredPosition(SceneObject& node, glm::vec2 at);
  template <typename T>
  static T& SetAnchoredPosition(T& element, glm::vec2 at) {
    SetAnchoredPosition(element.Owner(), at);
    return element;
  }
  // Pins both anchors of a node (or a component's node) to `anchor`, then moves it to `at`.
  static SceneObject& SetAnchorsAndPosition(SceneObject& node, glm::vec2 anchor, glm::vec2 at);
  template <typename T>
  static T& SetAnchorsAndPosition(T& element, glm::vec2 anchor, glm::vec2 at) {
    SetAnchorsAndPosition(element.Owner(), anchor, at);
    return element;
  }

  // [SECTION] Elements
  // The node's canvas group and rect transform (null when absent).
  static CanvasGroup* GetCanvasGroup(const SceneObject& element);
  static RectTransform* GetRectTransform(const SceneObject& element);
  // Disables the first button under element and enables it again `seconds` later (engine time).
  static void DisableCountDown(SceneObject& element, float seconds);

  // [SECTION] Scrolling
  // Columns of a grid that fit its viewport: floor((view width - paddings + spacing) /
  // (cell width + spacing)).
  static int ColumnInRow(const GridLayoutGroup& grid, const RectTransform& viewport);
  // Scrolls the grid content so item index's row is at the top, over `time` seconds (0: at
  // once), never past the end. Nothing when the content fits its viewport or no column fits.
  static void ScrollGridToItem(ScrollRect& scroll, int index, float time);
  static void ScrollToBottom(ScrollRect& scroll);

  // Cheat panel registrations under the caller's type.
  template <typename T>
  static void RegisterCheatButton(const T&, std::string name, std::function<void()> call) {
    CheatManager::Instance().RegisterCheatButton<T>(std::move(name), std::move(call));
  }
  template <typename T>
  static void UnregisterCheatButton(const T&) {
    CheatManager::Instance().UnRegisterCheatButton(TypeName<T>());
  }
  template <typename T>
  static void RegisterCheatInputGroup(const T&, std::string name, std::function<void(std::string_view)> call) {
    CheatManager::Instance().RegisterInputGroup<T>(std::move(name), std::move(call));
  }
  template <typename T>
  static void UnregisterCheatInputGroup(const T&) {
    CheatManager::Instance().UnRegisterCheatInputGroup(TypeName<T>());
  }
};

}  // namespace orbix
