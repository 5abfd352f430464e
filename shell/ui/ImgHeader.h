#pragma once
// ImgHeader: a panel header: title, close button and the place of the coin counter.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name> (Image)  /  TextTitle, BtnClose, CoinGroup
// CoinGroup is the node the coin counter widget sits in. Component; main thread only.

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Button;
class SceneObject;
class TextBase;

class ImgHeader : public Component {
 public:
  static ImgHeader& Build(SceneObject& parent, std::string name, glm::vec2 size);

  Button* BtnClose = nullptr;
  TextBase* TextTitle = nullptr;
  // Valid while the header lives.
  SceneObject* CoinGroup = nullptr;

 protected:
  void Awake() override;
};

}  // namespace orbix
