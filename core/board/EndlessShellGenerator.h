#pragma once
// EndlessShellGenerator: one hollow 5 x 5 x 5 shell of arrow cubes for endless mode.
//
// A shell is the 98 surface cells of the block at local coordinates -2..2 on each axis,
// never an interior cell. Each cube points out of its face or sideways toward the nearer
// edge of that face (both ways on the middle row), never inward, so every shell can be
// peeled from the outside. Cells on an edge or corner belong to several faces; the x faces
// decide them, then the z faces, and the y faces only their own inner cells.
//
// Pure and allocation-free: the caller owns the random engine and the output array.
// Any thread, as long as the engine is not shared.

#include <array>
#include <random>

#include <glm/vec3.hpp>

#include "core/model/Towards.h"

namespace orbix {

class EndlessShellGenerator {
 public:
  static constexpr int kCubeCount = 98;
  // Local coordinates run from -kHalf to kHalf.
  static constexpr int kHalf = 2;

  struct Cube {
    glm::vec3 pos{0.0f};
    Towards towards = Towards::None;
  };
  using Shell = std::array<Cube, kCubeCount>;

  // Fills `out` in x, then y, then z order, each ascending.
  static void Generate(std::mt19937& random, Shell& out);

  // The directions a visit of the face cell may draw, outward first. `index` is the cell
  // in grid indices 1..5 (index k is local coordinate k - 3); `faceAxis` (0 x, 1 y, 2 z)
  // and `positive` name the face. Returns the count (3, 4 or 5).
  static int Candidates(const int index[3], int faceAxis, bool positive, Towards out[5]);
};

}  // namespace orbix
