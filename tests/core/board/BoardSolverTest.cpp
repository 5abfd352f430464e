/*
 * Checks the solver that decides whether a board of one-way cubes can be emptied, and in what
 * order. Small boards with known answers come first, and each returned order is replayed tap by
 * tap. Random boards are then compared with a full search over every set of remaining cubes. The
 * last test covers the lists of movable and blocked cubes.
 */
#include "core/board/BoardSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace orbix {
namespace {

constexpr int U = int(Towards::Up), D = int(Towards::Down), L = int(Towards::Left), R = int(Towards::Right);
// Kinds outside the six directions: glass can be tapped away at any time, while a gift box is
// never sent out and blocks whatever points at it.
constexpr int kGlass = 9, kGiftBox = 10;

struct Placed {
  glm::vec3 pos;
  int32_t kind;
};

Board Make(const std::vector<Placed>& entries) {
  Board b;
  for (const Placed& p : entries) b.Add(p.pos, p.kind);
  return b;
}

struct SolveCase {
  const char* name;
  std::vector<Placed> board;
  bool cleared;
  size_t stuck;
  // How many cubes leave one after another because each waits for the last: 4 for a row of four, 1
  // when all are free, 0 when nothing can move.
  int chainDepth;
  int freeAtStart;
};

TEST(BoardSolverTest, SolvesOrReportsTheStuckCubes) {
  // In the dead pair case the cubes at x = 0 and 1 block each other, and the one at x = -1 points
  // into them. That makes three stuck, while the cube above leaves.
  const std::vector<SolveCase> cases = {
      {"row pointing right leaves from the right end", {{{0, 0, 0}, R}, {{1, 0, 0}, R}, {{2, 0, 0}, R}, {{3, 0, 0}, R}}, true, 0, 4, 1},
      {"every cube free", {{{0, 0, 0}, U}, {{1, 0, 0}, U}, {{2, 0, 0}, D}}, true, 0, 1, 3},
      {"two cubes facing each other", {{{0, 0, 0}, R}, {{1, 0, 0}, L}}, false, 2, 0, 0},
      {"a cube behind a dead pair is dead too, a free one still leaves",
       {{{0, 0, 0}, R}, {{1, 0, 0}, L}, {{-1, 0, 0}, R}, {{0, 1, 0}, U}},
       false,
       3,
       1,
       1},
      {"a glass block in the way is tapped first", {{{0, 0, 0}, R}, {{1, 0, 0}, kGlass}}, true, 0, 2, 1},
      {"a gift box in the way never leaves", {{{0, 0, 0}, R}, {{1, 0, 0}, kGiftBox}}, false, 1, 0, 0},
      {"a gift box out of the way is left at the end", {{{0, 0, 0}, U}, {{1, 0, 0}, kGiftBox}}, true, 0, 1, 1},
      {"empty board", {}, true, 0, 0, 0},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = Make(c.board);
    BoardSolver::Result r = BoardSolver::Solve(board);
    EXPECT_EQ(r.cleared, c.cleared);
    EXPECT_EQ(r.stuck.size(), c.stuck);
    EXPECT_EQ(r.chainDepth, c.chainDepth);
    EXPECT_EQ(r.freeAtStart, c.freeAtStart);
    // The order is playable as it stands, and a clear order is one that clears.
    Board replay = board;
    // Checked on a copy that shrinks with each tap, so every cube must be free at its own turn and
    // not just at the end.
    for (const CellKey& key : r.order) {
      const Board::Entry* e = replay.Find(key);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->kind == kGlass || replay.CanLeave(*e)) << key.Text();
      replay.Remove(key);
    }
    // For a stuck board the order holds only the cubes that could leave, so replaying it must not
    // count as a clear.
    EXPECT_EQ(BoardSolver::ClearsInOrder(board, r.order), c.cleared);
  }
}

TEST(BoardSolverTest, ClearsInOrderRejectsBadOrders) {
  Board board = Make({{{0, 0, 0}, R}, {{1, 0, 0}, R}});
  const CellKey a = CellKey::From({0, 0, 0}), b = CellKey::From({1, 0, 0});
  // The cube at x = 1 has nothing ahead of it and has to go before the one at x = 0, which points
  // at it.
  EXPECT_TRUE(BoardSolver::ClearsInOrder(board, {b, a}));
  EXPECT_FALSE(BoardSolver::ClearsInOrder(board, {a, b})) << "the first tap is blocked";
  EXPECT_FALSE(BoardSolver::ClearsInOrder(board, {b})) << "a cube is left";
  EXPECT_FALSE(BoardSolver::ClearsInOrder(board, {b, b, a})) << "a cell tapped twice";
  EXPECT_FALSE(BoardSolver::ClearsInOrder(board, {CellKey::From({5, 0, 0}), b, a})) << "an empty cell";
}

// The greedy order is complete: on every small board it clears exactly when some order
// does (an exhaustive search over the sets of cubes left).
TEST(BoardSolverTest, GreedyAgreesWithExhaustiveSearch) {
  // A fixed seed draws the same 400 boards on every run, so a failing round can be repeated.
  std::mt19937 rng(11);
  // Nine cells in one layer and at most eight cubes, so the loop that looks for empty cells can
  // finish.
  std::uniform_int_distribution<int> coord(0, 2), kind(1, 6), size(2, 8);
  int dead = 0, clear = 0;
  for (int round = 0; round < 400; ++round) {
    Board board;
    std::vector<Placed> cubes;
    int want = size(rng);
    while (int(cubes.size()) < want) {
      Placed p{glm::vec3(coord(rng), coord(rng), 0), kind(rng)};
      // A cell already taken is refused and drawn again, so bit i of a mask always means cubes[i].
      if (board.Add(p.pos, p.kind)) cubes.push_back(p);
    }
    const size_t n = cubes.size();
    // clearable[mask]: the cubes in mask can all be sent out.
    std::vector<char> clearable(size_t(1) << n, 0);
    clearable[0] = 1;
    // Taking a cube out gives a smaller number, so counting upwards settles every smaller set
    // first. Eight cubes mean at most 256 sets.
    for (size_t mask = 1; mask < clearable.size(); ++mask) {
      Board left = board;
      for (size_t i = 0; i < n; ++i)
        if (!(mask & (size_t(1) << i))) left.Remove(cubes[i].pos);
      // A set can be cleared if one of its cubes can leave now and the set without it can be
      // cleared.
      for (size_t i = 0; i < n && !clearable[mask]; ++i)
        if ((mask & (size_t(1) << i)) && clearable[mask & ~(size_t(1) << i)] &&
            left.CanMove(cubes[i].pos, Towards(cubes[i].kind)))
          clearable[mask] = 1;
    }
    // The last mask has every bit set, so it stands for the full board.
    bool expected = clearable.back();
    EXPECT_EQ(BoardSolver::Solve(board).cleared, expected) << "round " << round;
    (expected ? clear : dead)++;
  }
  // Both kinds of board were drawn.
  EXPECT_GT(dead, 20);
  // If nearly all boards had the same answer, a solver that always gave it could pass.
  EXPECT_GT(clear, 20);
}

TEST(BoardSolverTest, MovableAndBlockedCubes) {
  // (0,0,0) is blocked by (1,0,0); (1,0,0) and (0,1,0) can leave; (5,0,0) is blocked by
  // (6,0,0), which is blocked back.
  Board board = Make({{{0, 0, 0}, R}, {{1, 0, 0}, U}, {{0, 1, 0}, U}, {{5, 0, 0}, R}, {{6, 0, 0}, L}});
  std::vector<CellKey> movable;
  BoardSolver::MovableCells(board, movable);
  EXPECT_EQ(movable, (std::vector<CellKey>{CellKey::From({1, 0, 0}), CellKey::From({0, 1, 0})}));

  std::vector<CellKey> picked;
  // Six picks over three blocked cubes wrap round and give each one twice, so any pick number is
  // valid.
  for (uint64_t pick = 0; pick < 6; ++pick) picked.push_back(*BoardSolver::BlockedCube(board, pick));
  const std::vector<CellKey> blocked = {CellKey::From({0, 0, 0}), CellKey::From({5, 0, 0}), CellKey::From({6, 0, 0})};
  for (size_t i = 0; i < picked.size(); ++i) EXPECT_EQ(picked[i], blocked[i % 3]);

  // With no blocked cube there is nothing to pick, and the result is empty.
  EXPECT_FALSE(BoardSolver::BlockedCube(Make({{{0, 0, 0}, U}}), 0).has_value());
}

}  // namespace
}  // namespace orbix
