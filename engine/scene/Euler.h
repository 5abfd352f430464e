#pragma once
// Euler angles in the engine's convention: degrees, applied about z, then x, then y, so
// rotation = Ry * Rx * Rz. Level data, cube directions and camera set-ups are written in
// it; everything that turns angles into rotations (transforms, tweens) goes through here.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orbix {

glm::quat QuatFromEuler(glm::vec3 degrees);
// Angles in [0, 360) with x taken from [-90, 90] (so 270..360 or 0..90). At x = +-90 the
// z and y turns share an axis; z is then 0 and y carries the whole turn.
glm::vec3 EulerFromQuat(glm::quat rotation);

}  // namespace orbix
