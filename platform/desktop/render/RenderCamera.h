#pragma once
// RenderCamera: the view and projection matrices of one camera, for GL.
//
// A scene camera looks along its object's forward (+z local) with its up (+y local) and
// has the object's right (+x local) on the right of the screen: the game's data is
// authored for that (left-handed) convention, and CameraUtil's screen mapping assumes it.
// The view matrix therefore maps right to +x, up to +y and forward to -z of GL's eye space,
// which mirrors the handedness: triangles wound counter-clockwise seen from outside appear
// clockwise on screen (the renderer sets glFrontFace(GL_CW)). Plain values, any thread.

#include <glm/glm.hpp>

namespace orbix {

class SceneObject;

struct RenderCamera {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};

  glm::mat4 ViewProjection() const { return projection * view; }

  // Perspective camera at a pose; fov vertical in degrees, aspect width / height.
  static RenderCamera Perspective(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec3 forward,
                                  float fovDegrees, float aspect, float nearPlane = 0.1f, float farPlane = 200.0f);
  static RenderCamera Perspective(const SceneObject& camera, float fovDegrees, float aspect,
                                  float nearPlane = 0.1f, float farPlane = 200.0f);
  // Orthographic camera showing halfHeight world units above and below its centre.
  static RenderCamera Orthographic(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec3 forward,
                                   float halfHeight, float aspect, float nearPlane = 0.1f, float farPlane = 200.0f);

  // Viewport point of a world point: x, y in [0, 1] from the lower-left, z the depth in
  // front of the camera (the same reading CameraUtil gives).
  glm::vec3 WorldToViewport(glm::vec3 world) const;
};

}  // namespace orbix
