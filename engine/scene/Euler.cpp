#include "engine/scene/Euler.h"

#include <algorithm>
#include <cmath>

namespace orbix {
namespace {
float WrapDegrees(double radians) {
  double a = std::fmod(glm::degrees(radians), 360.0);
  if (a < 0.0) a += 360.0;
  // A value just below 360 (or just below 0, after the add) can round up to 360.
  float f = float(a);
  return f >= 360.0f ? 0.0f : f;
}
}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
  // Work in double: asin near +-1 loses most of a float's precision.
  glm::dquat q = glm::normalize(glm::dquat(rotation));
  glm::dmat3 m = glm::mat3_cast(q);  // m[column][row]
  // For R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
  // R(1,0) = sin z cos x, R(1,1) = cos z cos x.
  double sx = std::clamp(-m[2][1], -1.0, 1.0);
  double x = std::asin(sx);
  double y, z;
  if (std::abs(sx) < 0.9999999) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: with z = 0, R(0,0) = cos y and R(0,1) = sin y sin x.
    z = 0.0;
    y = std::atan2(sx * m[1][0], m[0][0]);
  }
  return glm::vec3(WrapDegrees(x), WrapDegrees(y), WrapDegrees(z));
}

}  // namespace orbix
