#pragma once
// TowardUtil: the direction tables, indexed by the Towards value (0 None, 1-6 the cube
// directions). A cube's model points its arrow along +y; Direction2Rotation is the local
// rotation in Euler degrees (engine convention) that turns it onto its direction, and
// Direction2Quat the same rotation as a quaternion. Constant tables, any thread.

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/model/Towards.h"

namespace orbix {

class TowardUtil {
 public:
  static constexpr std::array<glm::vec3, 7> DirectionToVect3{{
      {0, 0, 0},
      {0, 1, 0},
      {0, -1, 0},
      {0, 0, 1},
      {0, 0, -1},
      {-1, 0, 0},
      {1, 0, 0},
  }};
  // The None row is never used for a cube.
  static constexpr std::array<glm::vec3, 7> Direction2Rotation{{
      {1, 1, 1},
      {0, 0, 0},
      {180, 0, 0},
      {90, 0, 0},
      {-90, 0, 0},
      {0, 0, 90},
      {0, 0, -90},
  }};
  // QuatFromEuler of each Direction2Rotation row, built on first use.
  static const std::array<glm::quat, 7>& Direction2Quat();

  // The unit vector of a direction; zero for None and for values outside 1-6.
  static glm::vec3 Vect3(Towards towards) {
    int i = int(towards);
    return i >= 0 && i < 7 ? DirectionToVect3[size_t(i)] : glm::vec3(0.0f);
  }
};

}  // namespace orbix
