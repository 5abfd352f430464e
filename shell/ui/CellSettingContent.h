#pragma once
// CellSettingContent: one row of a settings list: icon, title, and either a switch or a
// plain button.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name>
//     IconBg / Icon
//     TextTitle
//     Btn                  the row's button
//     BtnSwitch            the row's switch (BtnSwitch)
// Component; main thread only.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class BtnSwitch;
class Button;
class Image;
class SceneObject;
class Text;

class CellSettingContent : public Component {
 public:
  // `icon` is the sprite drawn on the row's icon tile.
  static CellSettingContent& Build(SceneObject& parent, std::string name, glm::vec2 size, std::string icon);

  // Replaces the switch's OnSwitchClick.
  void RegisterSwitchListener(std::function<void(bool on)> callfunc);
  // Adds a click handler on Btn.
  void RegisterListener(std::function<void()> callfunc);

  Text* TextTitle = nullptr;
  Button* Btn = nullptr;
  Image* IconBg = nullptr;
  Image* Icon = nullptr;
  orbix::BtnSwitch* BtnSwitch = nullptr;

 protected:
  void Awake() override;
};

}  // namespace orbix
