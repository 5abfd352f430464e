#pragma once
// BoardSolver: can a board be cleared, and in which order of taps.
//
// Why a greedy order is enough: an object never blocks by leaving. Whether a cube can
// leave depends only on which cells of its way are still occupied, and that set only
// shrinks as the board empties; a cube that can leave now can still leave after any other
// tap. So if some order clears the board, tapping any movable object at every turn clears
// it too (the first stuck object of a greedy run would be free at its turn in the good
// order, with at least as many objects around it, a contradiction). A board is dead
// exactly when the greedy run stops with cubes left.
//
// Kinds: cubes (1-6) leave along their arrow when their way is free. Glass blocks (8, 9)
// leave on any tap (the tap opens their reward), so the order taps them first. Gift boxes (10) and unknown kinds never leave by a tap: they stay as obstacles,
// and the board counts as cleared when only such objects are left (the gift box is handed
// out with the last removal).
//
// Cost: Solve walks each cube's way once and then follows, for every object that leaves,
// the cubes whose way it was on: O(sum of way lengths), about 0.25 ms for a block of 1,000 cubes.
// Stateless; any thread for distinct or const boards.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/board/Board.h"
#include "core/model/CellKey.h"

namespace orbix {

class BoardSolver {
 public:
  struct Result {
    // Every cube and glass block can leave.
    bool cleared = false;
    // Cells in a tap order that removes every object that can leave, each tap free when
    // it comes; the whole board when cleared.
    std::vector<CellKey> order;
    // Cubes that can never leave (empty when cleared).
    std::vector<CellKey> stuck;
    // Longest chain of cubes waiting on each other: the number of rounds needed when every
    // movable object is tapped each round. 1 means every cube is free at the start.
    int chainDepth = 0;
    // Objects that can be tapped away at the start.
    int freeAtStart = 0;
  };

  static Result Solve(const Board& board);

  // True when tapping the cells of `order` one after the other on a copy of the board
  // removes each of them (a cube through a free way, a glass block at once) and no cube
  // or glass block is left: the order clears the board.
  static bool ClearsInOrder(const Board& board, const std::vector<CellKey>& order);

  // Cells of the cubes that could leave now, in the board's slot order.
  static void MovableCells(const Board& board, std::vector<CellKey>& out);
  // A cube that is blocked now, for a bot that taps a wrong cube on purpose: the
  // (pick mod count)-th blocked cube in slot order; none when every cube is free.
  static std::optional<CellKey> BlockedCube(const Board& board, uint64_t pick);
};

}  // namespace orbix
