#include "core/board/EndlessShellGenerator.h"

#include <cassert>
#include <cstdint>

namespace orbix {

namespace {

constexpr Towards kNegative[3] = {Towards::Left, Towards::Down, Towards::Back};
constexpr Towards kPositive[3] = {Towards::Right, Towards::Up, Towards::Forward};

}  // namespace

int EndlessShellGenerator::Candidates(const int index[3], int faceAxis, bool positive, Towards out[5]) {
  int n = 0;
  out[n++] = positive ? kPositive[faceAxis] : kNegative[faceAxis];
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == faceAxis) continue;
    const int k = index[axis];
    if (k <= 2 || k == 3) out[n++] = kNegative[axis];
    if (k >= 4 || k == 3) out[n++] = kPositive[axis];
  }
  return n;
}

void EndlessShellGenerator::Generate(std::mt19937& random, Shell& out) {
  // Direction codes over a 7 x 7 x 7 grid of which indices 1..5 are used.
  int8_t grid[7][7][7] = {};
  auto visit = [&random, &grid](int x, int y, int z, int faceAxis, bool positive) {
    const int index[3] = {x, y, z};
    Towards candidates[5];
    const int n = Candidates(index, faceAxis, positive, candidates);
    const int pick = std::uniform_int_distribution<int>(0, n - 1)(random);
    grid[x][y][z] = int8_t(candidates[pick]);
  };
  // Later passes overwrite the edges and corners they share with earlier ones.
  for (int y : {1, 5})
    for (int x = 1; x <= 5; ++x)
      for (int z = 1; z <= 5; ++z) visit(x, y, z, 1, y == 5);
  for (int z : {1, 5})
    for (int x = 1; x <= 5; ++x)
      for (int y = 1; y <= 5; ++y) visit(x, y, z, 2, z == 5);
  for (int x : {1, 5})
    for (int z = 1; z <= 5; ++z)
      for (int y = 1; y <= 5; ++y) visit(x, y, z, 0, x == 5);

  int n = 0;
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 5; ++y)
      for (int z = 1; z <= 5; ++z) {
        if (grid[x][y][z] == 0) continue;
        out[size_t(n++)] = Cube{glm::vec3(float(x - 3), float(y - 3), float(z - 3)), Towards(grid[x][y][z])};
      }
  assert(n == kCubeCount && "every surface cell of the block gets exactly one visit that sticks");
  (void)n;
}

}  // namespace orbix
