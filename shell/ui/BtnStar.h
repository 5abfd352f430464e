#pragma once
// BtnStar: one star of the rating row; ImgLight is the lit star shown over the dark one.
//
// Template (Build makes it):  <name> (Button, the dark star)  /  ImgLight
// Component; main thread only.

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Image;
class SceneObject;

class BtnStar : public Component {
 public:
  static BtnStar& Build(SceneObject& parent, std::string name, glm::vec2 size);

  Image* ImgLight = nullptr;

 protected:
  void Awake() override;
};

}  // namespace orbix
