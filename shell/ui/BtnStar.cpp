/*
 * Builds one star as a dark button with a lit image stretched over it, and binds that image by
 * name in Awake.
 */
#include "shell/ui/BtnStar.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

BtnStar& BtnStar::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateButton(parent, std::move(name), "star_dark", size).Owner();
  Image& light = UIControls::CreateImage(root, "ImgLight", "star_light");
  light.Owner().GetComponent<RectTransform>()->StretchToParent();
  // The lit star covers the whole button, so pointer hits have to pass through to the dark one.
  light.SetRaycastTarget(false);
  return root.AddComponent<BtnStar>();
}

void BtnStar::Awake() { UIExtension::BindElement(ImgLight, Owner(), "ImgLight"); }

}  // namespace orbix
