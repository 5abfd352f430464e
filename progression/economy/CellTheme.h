#pragma once
// CellTheme: one skin of the skin shop: its preview, and the lock, selection frame, tick
// and level requirement that show its state.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name> (Button)  /  ImgContent, ImgSelect, ImgTick, ImgLock, TextLevel
// A click reports (cell index, skin index) through OnCellClick; the shop decides what a
// click on each state means. Component; main thread only.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Button;
class Image;
class SceneObject;
class TextBase;

// The shop's tabs. The values are fixed.
enum class ThemeType { Cube = 0, Bg = 1, Tail = 2, All = 3 };

class CellTheme : public Component {
 public:
  enum class Type { Lock = 0, Unlock = 1, Select = 2 };

  static CellTheme& Build(SceneObject& parent, std::string name, glm::vec2 size);

  void Init(int index, int dataIndex, ThemeType themeType, std::string sprite, Type type, int unlockWithLevel);
  void SetType(Type type);
  Type GetType() const { return _type; }

  int index = 0;
  int dataIndex = 0;
  ThemeType cellThemeType = ThemeType::Cube;
  int unlockWithLevel = 0;
  std::function<void(int index, int dataIndex)> OnCellClick;

  Button* Btn = nullptr;
  Image* ImgContent = nullptr;
  Image* ImgSelect = nullptr;
  Image* ImgTick = nullptr;
  Image* ImgLock = nullptr;
  TextBase* TextLevel = nullptr;

 protected:
  void Awake() override;

 private:
  void Refresh();

  Type _type = Type::Lock;
};

}  // namespace orbix
