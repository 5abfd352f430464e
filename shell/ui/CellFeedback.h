#pragma once
// CellFeedback: one selectable reason of the feedback form: a check toggle with a title;
// Content is the reason's text as it is sent.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name>  /  ToggleCheck (Toggle), TextTitle
// Component; main thread only.

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class SceneObject;
class TextBase;
class Toggle;

class CellFeedback : public Component {
 public:
  static CellFeedback& Build(SceneObject& parent, std::string name, glm::vec2 size);

  TextBase* TextTitle = nullptr;
  Toggle* ToggleCheck = nullptr;
  std::string Content;

 protected:
  void Awake() override;
};

}  // namespace orbix
