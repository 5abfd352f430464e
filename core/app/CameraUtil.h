#pragma once
// CameraUtil: conversions between the game camera's world and the UI's screen space.
//
// The game camera is the "MainCamera" object of GameManager: a perspective camera at the
// object's world transform, looking along its forward (+z local) with its up (+y local),
// a vertical field of view of FieldOfView degrees and the screen's aspect ratio. UI world
// space is screen pixels (origin lower-left, y up), so the UI camera's world point of a
// pixel is the pixel itself. Used to put UI hints and flying rewards over board objects.
//
// Engine-bound singleton (created on first use, lives on its own scene object); it keeps no
// camera pointer, the camera is resolved through GameManager on every call. Main thread.

#include <glm/vec3.hpp>

#include "engine/scene/MonoSingleton.h"

namespace orbix {

class SceneObject;

class CameraUtil : public MonoSingleton<CameraUtil> {
 public:
  // Vertical field of view of the game camera, degrees.
  static constexpr float FieldOfView = 60.0f;

  // x, y in [0, 1] across the screen (lower-left origin) for a visible point; z the depth
  // in front of the camera (0 or less: behind it, and x, y are then meaningless). Without
  // a camera: the screen centre at depth 0.
  glm::vec3 WorldPosToViewportPoint(glm::vec3 worldPos) const;
  // The viewport point in screen pixels, z = 0: a UI world point over `worldPos`.
  glm::vec3 WorldPosToUIScreenWorldPos(glm::vec3 worldPos) const;

  // The game camera, or null before GameManager exists.
  SceneObject* MainCamre() const;
};

}  // namespace orbix
