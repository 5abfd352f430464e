#include "core/ui/TutorialHints.h"

#include <string>

#include <glm/glm.hpp>

#include "core/entities/Animation.h"
#include "core/entities/PrefabLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

namespace {

RectTransform& Root(SceneObject& root, glm::vec2 size) {
  if (const SceneObject* parent = root.Parent()) root.SetLayer(parent->Layer());
  RectTransform& rect = root.GetOrAddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  return rect;
}

void Picture(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size) {
  UIControls::CreateImage(parent, std::move(name), std::move(sprite), size).SetRaycastTarget(false);
}

void Animated(SceneObject& root, std::string image, std::string sprite, glm::vec2 size) {
  Root(root, size);
  Picture(root, std::move(image), std::move(sprite), size);
  root.AddComponent<Animation>();
}

}  // namespace

void TutorialHints::Register(PrefabLoader& loader) {
  loader.Register({std::string(Hand), [](SceneObject& root) {
                     Animated(root, "ImgHand", "tutorial_hand", {160.0f, 180.0f});
                   }});
  loader.Register({std::string(Txt), [](SceneObject& root) {
                     Root(root, {900.0f, 160.0f});
                     UIExtension::CreateTextBase(root, "Txt", {900.0f, 160.0f}).SetFontSize(56);
                   }});
  loader.Register({std::string(Rotate), [](SceneObject& root) {
                     Animated(root, "ImgRotate", "tutorial_rotate", {520.0f, 260.0f});
                   }});
  loader.Register({std::string(Zoom), [](SceneObject& root) {
                     Animated(root, "ImgZoom", "tutorial_zoom", {420.0f, 300.0f});
                   }});
  loader.Register({std::string(Bomb), [](SceneObject& root) {
                     Animated(root, "ImgHand", "tutorial_hand", {160.0f, 180.0f});
                   }});
  loader.Register({std::string(BombHolder), [](SceneObject& root) {
                     Root(root, {520.0f, 120.0f});
                     Image& frame = UIControls::CreateImage(root, "ImgFrame", "tutorial_bomb_frame", {520.0f, 120.0f});
                     frame.SetRaycastTarget(false);
                     UIExtension::CreateTextBase(frame.Owner(), "Txt", {480.0f, 100.0f}).SetFontSize(44);
                   }});
}

std::string_view TutorialHints::Clip(std::string_view hint) {
  if (hint == Hand) return "TutorialHand";
  if (hint == Rotate) return "TutorialRotate";
  if (hint == Zoom) return "TutorialZoom";
  if (hint == Bomb) return "TutorialBomb";
  return {};
}

TextBase* TutorialHints::TextOf(const SceneObject& hint) {
  if (TextBase* text = UIExtension::FindElement<TextBase>(hint, "Txt")) return text;
  return UIExtension::FindElement<TextBase>(hint, "ImgFrame/Txt");
}

}  // namespace orbix
