#pragma once
// CubeSkinShowGroup: the turning 3D preview of a cube skin that the gift panels show over
// their dialog. It comes from the CUBE_SKIN_SHOW pool, wears the skin's cube texture on a
// material of its own (so the board's shared materials are never touched), and stands at
// the camera's gift-box anchor on the top-model layer, a third of a cube's size.
//
// Main thread only; the turn is a tween on the object, killed by Recycle.

#include <memory>
#include <string_view>

#include "core/entities/Material.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace orbix {

class CubeSkinShowGroup : public Component {
 public:
  static constexpr float kScale = 0.33f;
  static constexpr float kTurnSeconds = 5.0f;

  // One from the pool, hidden; null when the pool cannot give one (logged by the pool).
  static CubeSkinShowGroup* Create();

  void Init(int skinId);
  // Starts (or restarts) an endless turn about the vertical axis, 360 degrees per
  // kTurnSeconds; false pauses it where it is.
  void SelfRotation(bool isStart);
  void Recycle();

  const MaterialRef& PreviewMaterial() const { return _material; }

 private:
  MaterialRef _material;
  TweenHandle _turn;
};

}  // namespace orbix
