/*
 * Converts the Euler rows inside a function-local static, so concurrent first calls still build
 * just one table.
 */
#include "core/model/TowardUtil.h"

#include "engine/scene/Euler.h"

namespace orbix {

const std::array<glm::quat, 7>& TowardUtil::Direction2Quat() {
  static const std::array<glm::quat, 7> table = [] {
    std::array<glm::quat, 7> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = QuatFromEuler(Direction2Rotation[i]);
    return t;
  }();
  return table;
}

}  // namespace orbix
