#include "engine/scene/Euler.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace orbix {
namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
bool SameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

TEST(Euler, TurnsAboutZThenXThenY) {
  struct Row {
    glm::vec3 degrees, in, out;
  };
  const Row rows[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // a cube arrow (+y) turned to face +z
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // Order matters: z first sends +x to +y, then x sends +y to +z. (x first would give +y.)
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      // x leaves +x alone, then y sends it to -z. (y first, then x, would give +y.)
      {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Row& row : rows)
    EXPECT_TRUE(Near(QuatFromEuler(row.degrees) * row.in, row.out))
        << row.degrees.x << ", " << row.degrees.y << ", " << row.degrees.z;
}

TEST(Euler, AnglesComeBackInRangeAndRebuildTheSameRotation) {
  struct Row {
    glm::vec3 in;
    glm::vec3 canonical;  // what EulerFromQuat must answer
  };
  const Row rows[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{300, 200, 100}, {300, 200, 100}},
      {{45, 350, 5}, {45, 350, 5}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-30, 400, -10}, {330, 40, 350}},
      {{100, 0, 0}, {80, 180, 180}},  // x beyond 90 folds over
      {{0, 0, 720.5f}, {0, 0, 0.5f}},
  };
  for (const Row& row : rows) {
    glm::quat q = QuatFromEuler(row.in);
    glm::vec3 back = EulerFromQuat(q);
    EXPECT_TRUE(Near(back, row.canonical, 2e-3f)) << "from " << row.in.x << ", " << row.in.y << ", " << row.in.z;
    EXPECT_TRUE(SameRotation(QuatFromEuler(back), q));
  }
}

TEST(Euler, GimbalLockStillRebuildsTheRotation) {
  for (glm::vec3 in : {glm::vec3(90, 30, 20), glm::vec3(-90, 10, 70), glm::vec3(270, 200, 5)}) {
    glm::quat q = QuatFromEuler(in);
    glm::vec3 back = EulerFromQuat(q);
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(back, glm::vec3(0))) && glm::all(glm::lessThan(back, glm::vec3(360))));
    EXPECT_TRUE(SameRotation(QuatFromEuler(back), q)) << in.x << ", " << in.y << ", " << in.z;
  }
}

}  // namespace
}  // namespace orbix
