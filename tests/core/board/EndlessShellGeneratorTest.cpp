#include "core/board/EndlessShellGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/model/TowardUtil.h"

namespace orbix {
namespace {

using Shell = EndlessShellGenerator::Shell;

std::tuple<int, int, int> Cell(glm::vec3 p) { return {int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(p.z))}; }

TEST(EndlessShellGeneratorTest, EveryShellIsTheNinetyEightSurfaceCellsInAxisOrderPointingNeverInward) {
  Shell shell;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    EndlessShellGenerator::Generate(random, shell);
    std::set<std::tuple<int, int, int>> cells;
    for (size_t i = 0; i < shell.size(); ++i) {
      const auto [x, y, z] = Cell(shell[i].pos);
      ASSERT_TRUE(std::abs(x) == 2 || std::abs(y) == 2 || std::abs(z) == 2) << "interior cell " << x << y << z;
      ASSERT_TRUE(std::abs(x) <= 2 && std::abs(y) <= 2 && std::abs(z) <= 2);
      if (i > 0) {
        ASSERT_LT(Cell(shell[i - 1].pos), Cell(shell[i].pos)) << "x, then y, then z ascending";
      }
      cells.insert(Cell(shell[i].pos));
      // Outward or toward the nearer edge: never against the cube's own side of the centre.
      const glm::vec3 d = TowardUtil::Vect3(shell[i].towards);
      ASSERT_NE(d, glm::vec3(0.0f));
      ASSERT_GE(d.x * shell[i].pos.x + d.y * shell[i].pos.y + d.z * shell[i].pos.z, 0.0f)
          << "seed " << seed << " cell " << x << "," << y << "," << z;
    }
    ASSERT_EQ(cells.size(), size_t(EndlessShellGenerator::kCubeCount)) << "no cell twice";
  }
}

TEST(EndlessShellGeneratorTest, EachCellDrawsAmongTheDirectionsOfTheFaceThatDecidesIt) {
  using T = Towards;
  struct Row {
    glm::vec3 cell;
    std::set<Towards> allowed;
    const char* why;
  };
  const Row rows[] = {
      {{-2, 0, 0}, {T::Left, T::Up, T::Down, T::Forward, T::Back}, "middle of the left face: never Right"},
      {{2, 2, 2}, {T::Right, T::Up, T::Forward}, "corner: the x face decides, all outward"},
      {{-2, -2, 1}, {T::Left, T::Down, T::Forward}, "x-face edge"},
      {{0, -2, -2}, {T::Back, T::Left, T::Right, T::Down}, "y-z edge: the z face decides"},
      {{1, 2, 0}, {T::Up, T::Right, T::Back, T::Forward}, "top face alone"},
      {{-1, -2, 1}, {T::Down, T::Left, T::Forward}, "bottom face alone, off the middle rows"},
      {{0, 1, 2}, {T::Forward, T::Left, T::Right, T::Up}, "front face"},
  };
  Shell shell;
  std::vector<std::set<Towards>> seen(std::size(rows));
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    EndlessShellGenerator::Generate(random, shell);
    for (size_t r = 0; r < std::size(rows); ++r)
      for (const auto& cube : shell)
        if (Cell(cube.pos) == Cell(rows[r].cell)) {
          EXPECT_TRUE(rows[r].allowed.count(cube.towards)) << rows[r].why << ": drew " << int(cube.towards);
          seen[r].insert(cube.towards);
        }
  }
  for (size_t r = 0; r < std::size(rows); ++r) EXPECT_EQ(seen[r], rows[r].allowed) << rows[r].why << ": every candidate is drawn";
}

}  // namespace
}  // namespace orbix
