#include "platform/desktop/render/RenderCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace orbix {
namespace {

glm::mat4 ViewMatrix(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec3 forward) {
  glm::mat4 view(1.0f);
  // Rows: right, up, -forward (glm is column-major: view[column][row]).
  for (int c = 0; c < 3; ++c) {
    view[c][0] = right[c];
    view[c][1] = up[c];
    view[c][2] = -forward[c];
  }
  view[3][0] = -glm::dot(right, position);
  view[3][1] = -glm::dot(up, position);
  view[3][2] = glm::dot(forward, position);
  return view;
}

}  // namespace

RenderCamera RenderCamera::Perspective(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec3 forward,
                                       float fovDegrees, float aspect, float nearPlane, float farPlane) {
  RenderCamera camera;
  camera.position = position;
  camera.forward = glm::normalize(forward);
  camera.view = ViewMatrix(position, glm::normalize(right), glm::normalize(up), camera.forward);
  camera.projection = glm::perspective(glm::radians(fovDegrees), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
  return camera;
}

RenderCamera RenderCamera::Perspective(const SceneObject& camera, float fovDegrees, float aspect, float nearPlane,
                                       float farPlane) {
  return Perspective(camera.Position(), camera.Right(), camera.Up(), camera.Forward(), fovDegrees, aspect, nearPlane,
                     farPlane);
}

RenderCamera RenderCamera::Orthographic(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec3 forward,
                                        float halfHeight, float aspect, float nearPlane, float farPlane) {
  RenderCamera camera;
  camera.position = position;
  camera.forward = glm::normalize(forward);
  camera.view = ViewMatrix(position, glm::normalize(right), glm::normalize(up), camera.forward);
  const float halfWidth = halfHeight * (aspect > 0.0f ? aspect : 1.0f);
  camera.projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
  return camera;
}

glm::vec3 RenderCamera::WorldToViewport(glm::vec3 world) const {
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - position, forward);
  if (clip.w == 0.0f) return {0.5f, 0.5f, depth};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {0.5f + 0.5f * ndc.x, 0.5f + 0.5f * ndc.y, depth};
}

}  // namespace orbix
