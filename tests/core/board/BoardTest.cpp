#include "core/board/Board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace orbix {
namespace {

constexpr int32_t kGlass = 8;
constexpr int32_t kGiftBox = 10;

struct Placed {
  glm::vec3 pos;
  int32_t kind;
};

struct WalkCase {
  const char* name;
  std::vector<Placed> board;  // the first entry is the tapped cube
  std::vector<glm::vec3> removed;
  bool canMove;
  int distance;
  glm::vec3 offset;
  std::vector<glm::vec3> hits;  // nearest first
};

// The blocking walk, case by case: distance to the face, free or blocked, slide, hit run.
TEST(BoardTest, BlockingWalkCases) {
  const int up = int(Towards::Up), right = int(Towards::Right), left = int(Towards::Left);
  const std::vector<WalkCase> cases = {
      {"cube on the face pointing outward: distance 0, leaves", {{{0, 2, 0}, up}, {{0, 0, 0}, up}}, {}, true, 0, {0, 0, 0}, {}},
      {"cells 1 and 2 above occupied, 3 empty: blocked, no slide, hits both",
       {{{0, 0, 0}, up}, {{0, 1, 0}, up}, {{0, 2, 0}, up}, {{0, 4, 0}, up}},
       {},
       false,
       4,
       {0, 0, 0},
       {{0, 1, 0}, {0, 2, 0}}},
      {"cells 1 and 2 empty, 3 occupied: blocked, slides two cells, hits nothing",
       {{{0, 0, 0}, right}, {{3, 0, 0}, up}, {{4, 0, 0}, up}},
       {},
       false,
       4,
       {2, 0, 0},
       {}},
      {"glass block next to the cube blocks it", {{{0, 0, 0}, right}, {{1, 0, 0}, kGlass}}, {}, false, 1, {0, 0, 0}, {{1, 0, 0}}},
      {"gift box two cells on blocks it", {{{0, 0, 0}, right}, {{2, 0, 0}, kGiftBox}}, {}, false, 2, {1, 0, 0}, {}},
      {"free way across the box: offset is the whole distance",
       {{{3, 0, 0}, left}, {{0, 1, 0}, up}},
       {},
       true,
       3,
       {-3, 0, 0},
       {}},
      {"the box keeps its top face after the column above left",
       {{{0, 0, 0}, up}, {{0, 1, 0}, up}, {{0, 2, 0}, up}},
       {{0, 2, 0}, {0, 1, 0}},
       true,
       2,
       {0, 2, 0},
       {}},
      {"half-cell box face: the distance is truncated",
       {{{0, 0, 0}, right}, {{2.5f, 1, 0}, up}},
       {},
       true,
       2,
       {2, 0, 0},
       {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    for (const Placed& p : c.board) ASSERT_TRUE(board.Add(p.pos, p.kind));
    for (const glm::vec3& r : c.removed) ASSERT_TRUE(board.Remove(r));
    const Placed& cube = c.board.front();
    std::vector<const Board::Entry*> hits;
    Board::WalkResult w = board.Walk(cube.pos, Towards(cube.kind), &hits);
    EXPECT_EQ(w.canMove, c.canMove);
    EXPECT_EQ(w.distance, c.distance);
    EXPECT_EQ(w.offset, c.offset);
    EXPECT_EQ(board.CanMove(cube.pos, Towards(cube.kind)), c.canMove);
    ASSERT_EQ(hits.size(), c.hits.size());
    EXPECT_EQ(w.hitCount, int(c.hits.size()));
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i]->key, CellKey::From(c.hits[i]));
  }
}

TEST(BoardTest, DistanceToEachFace) {
  Board board;
  board.Add({-2, -1, 0}, 1);
  board.Add({3, 4, 5}, 1);
  const glm::vec3 p(0, 0, 1);
  const std::pair<Towards, int> rows[] = {{Towards::Up, 4},   {Towards::Down, 1}, {Towards::Forward, 4}, {Towards::Back, 1},
                                          {Towards::Left, 2}, {Towards::Right, 3}, {Towards::None, 0},   {Towards(9), 0}};
  for (const auto& [towards, distance] : rows) EXPECT_EQ(board.DistanceToBox(p, towards), distance) << int(towards);

  // An empty box and a point beyond a face give 0 instead of overflowing.
  BoardBox empty;
  EXPECT_EQ(empty.Distance(p, Towards::Up), 0);
  EXPECT_EQ(board.DistanceToBox({0, 9, 0}, Towards::Up), 0);
}

TEST(BoardTest, OneEntryPerCell) {
  struct Row {
    glm::vec3 first, second;
    bool secondAdded;
  };
  const Row rows[] = {
      {{1, 2, 3}, {1, 2, 3}, false},
      {{1.001f, 0, 0}, {1.004f, 0, 0}, false},  // both "1.00"
      {{-0.001f, 0, 0}, {0, 0, 0}, false},      // "-0.00" is the cell at zero
      {{1.0f, 0, 0}, {1.01f, 0, 0}, true},
  };
  for (const Row& r : rows) {
    Board board;
    ASSERT_TRUE(board.Add(r.first, 3, 11));
    EXPECT_EQ(board.Add(r.second, 4, 22), r.secondAdded);
    EXPECT_EQ(board.Count(), r.secondAdded ? 2u : 1u);
    // The first entry for a cell wins.
    const Board::Entry* e = board.FindAt(r.first);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 3);
    EXPECT_EQ(e->tag, 11u);
  }
}

TEST(BoardTest, BoxGrowsWithAddsOnlyAndClearResetsIt) {
  Board board;
  EXPECT_TRUE(board.Box().IsEmpty());
  board.Add({-1, 0, 2}, 1);
  board.Add({4, -3, 0}, 1);
  board.Remove(glm::vec3(4, -3, 0));
  EXPECT_EQ(board.Box().min, glm::vec3(-1, -3, 0));
  EXPECT_EQ(board.Box().max, glm::vec3(4, 0, 2));
  EXPECT_FALSE(board.Remove(glm::vec3(4, -3, 0)));
  board.Clear();
  EXPECT_TRUE(board.Box().IsEmpty());
  EXPECT_TRUE(board.IsEmpty());
  EXPECT_EQ(board.FindAt({-1, 0, 2}), nullptr);
}

// Random adds and removes in a small region (so slots and tombstones get reused)
// against a reference map.
TEST(BoardTest, LookupsMatchAReferenceMapUnderChurn) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-4, 4), op(0, 2);
  Board board;
  std::unordered_map<CellKey, uint64_t, CellKeyHash> reference;
  for (int step = 0; step < 20000; ++step) {
    glm::vec3 p(coord(rng), coord(rng), coord(rng));
    CellKey key = CellKey::From(p);
    if (op(rng) < 2) {
      bool added = board.Add(p, 1, uint64_t(step));
      EXPECT_EQ(added, reference.count(key) == 0);
      if (added) reference[key] = uint64_t(step);
    } else {
      EXPECT_EQ(board.Remove(key), reference.erase(key) == 1);
    }
    if (step % 2000 == 0) {
      ASSERT_EQ(board.Count(), reference.size());
      for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y)
          for (int z = -4; z <= 4; ++z) {
            CellKey k = CellKey::From({x, y, z});
            const Board::Entry* e = board.Find(k);
            auto it = reference.find(k);
            ASSERT_EQ(e != nullptr, it != reference.end());
            if (e) {
              EXPECT_EQ(e->tag, it->second);
            }
          }
    }
  }
  size_t visited = 0;
  board.ForEach([&](const Board::Entry& e) {
    ++visited;
    EXPECT_EQ(reference.at(e.key), e.tag);
  });
  EXPECT_EQ(visited, reference.size());
}

// The quick queries and a controller's own lookup through WalkWith agree with Walk.
TEST(BoardTest, QueriesAgreeWithTheWalk) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coord(0, 5), kind(1, 6);
  Board board;
  std::unordered_map<CellKey, int, CellKeyHash> own;
  for (int i = 0; i < 120; ++i) {
    glm::vec3 p(coord(rng), coord(rng), coord(rng));
    int k = kind(rng);
    if (board.Add(p, k)) own[CellKey::From(p)] = k;
  }
  std::vector<const Board::Entry*> movable;
  board.MovableNow(movable);
  size_t free = 0, checked = 0;
  board.ForEach([&](const Board::Entry& e) {
    Towards t = Towards(e.kind);
    Board::WalkResult w = board.Walk(e.pos, t);
    EXPECT_EQ(board.CanLeave(e), w.canMove);
    free += w.canMove;
    Board::WalkResult mine = Board::WalkWith(
        e.pos, TowardUtil::Vect3(t), board.DistanceToBox(e.pos, t),
        [&](glm::vec3 cell) -> const int* {
          auto it = own.find(CellKey::From(cell));
          return it == own.end() ? nullptr : &it->second;
        },
        [](const int*) {});
    EXPECT_EQ(mine.canMove, w.canMove);
    EXPECT_EQ(mine.offset, w.offset);
    EXPECT_EQ(mine.hitCount, w.hitCount);
    ++checked;
  });
  EXPECT_EQ(movable.size(), free);
  EXPECT_EQ(checked, board.Count());
  EXPECT_GT(free, 0u);
  EXPECT_LT(free, board.Count());
}

}  // namespace
}  // namespace orbix
