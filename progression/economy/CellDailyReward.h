#pragma once
// CellDailyReward: one day cell of the sign-in calendar: day label, reward image and
// amount, and the look of its state: the day to claim (highlighted, its light turning),
// a claimed day (masked with a stamp) or a day still to come.
//
// Template (Build makes it; Awake binds the fields; no clickable node):
//   <name>  /  ImgLight, ImgBg, TextDay, ImgIcon, ImgAmountBg/TextAmount, ImgMask/ImgStamp
// The light turns in the routine RotateLight, bound to the cell, until SignAnim stops it
// or the cell is destroyed. Component; lives with its panel; main thread only.

#include <string>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineManager.h"
#include "engine/scene/Component.h"
#include "progression/economy/DailyRewardData.h"

namespace orbix {

class Image;
class SceneObject;
class TextBase;

class CellDailyReward : public Component {
 public:
  enum class CellState { None = 0, Select = 1, Rewarded = 2, Lock = 3 };

  static constexpr float kLightDegreesPerFrame = 1.5f;
  static constexpr float kMaskAlpha = 0.5f;

  static CellDailyReward& Build(SceneObject& parent, std::string name, glm::vec2 size);

  // Shows day `index` with its reward; the state follows DailySignCount (read after the
  // panel has advanced it, so the highlighted cell is the day being claimed).
  void Init(const DailyRewardData& data, int index);
  // Day label and amount in the current language.
  void RefreshText();
  // The claimed stamp: the mask fades to half opacity, then the stamp lands.
  void SignAnim();
  // Turns the light 1.5 degrees a frame until stopped.
  Routine RotateLight();

  CellState State() const { return _state; }
  int Index() const { return _index; }
  const DailyRewardData& Data() const { return _data; }
  bool LightTurning() const;

  Image* ImgLight = nullptr;
  Image* ImgBg = nullptr;
  TextBase* TextDay = nullptr;
  Image* ImgIcon = nullptr;
  Image* ImgAmountBg = nullptr;
  TextBase* TextAmount = nullptr;
  Image* ImgMask = nullptr;
  Image* ImgStamp = nullptr;

 protected:
  void Awake() override;

 private:
  void RefreshState();
  void StopLight();

  int _index = 0;
  DailyRewardData _data;
  CellState _state = CellState::None;
  bool _stopLight = false;
  RoutineHandle _lightRoutine;
};

}  // namespace orbix
