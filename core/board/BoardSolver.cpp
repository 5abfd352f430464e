#include "core/board/BoardSolver.h"

#include <algorithm>

namespace orbix {
namespace {

bool IsCube(int32_t kind) { return kind >= 1 && kind <= 6; }
bool IsGlass(int32_t kind) { return kind == 8 || kind == 9; }

}  // namespace

BoardSolver::Result BoardSolver::Solve(const Board& board) {
  Result result;
  // A private copy whose tags are dense indices, so cells resolve to array slots.
  std::vector<const Board::Entry*> objs;
  objs.reserve(board.Count());
  Board local;
  local.Reserve(board.Count());
  board.ForEach([&](const Board::Entry& e) {
    local.Add(e.pos, e.kind, objs.size());
    objs.push_back(&e);
  });
  // The walk measures to the caller's box, which may be larger than the entries left.
  local.ResetBox();
  if (!board.Box().IsEmpty()) {
    local.WidenBox(board.Box().min);
    local.WidenBox(board.Box().max);
  }
  const size_t n = objs.size();

  // Every (blocker, cube) pair: the blocker's cell is on the cube's way.
  std::vector<int32_t> waiting(n, 0);
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  for (size_t i = 0; i < n; ++i) {
    const Board::Entry& e = *objs[i];
    if (!IsCube(e.kind)) continue;
    Towards t = Towards(e.kind);
    glm::vec3 dir = TowardUtil::Vect3(t);
    int distance = local.DistanceToBox(e.pos, t);
    for (int s = 1; s <= distance; ++s) {
      float fs = float(s);
      const Board::Entry* hit =
          local.FindAt(glm::vec3(dir.x * fs + e.pos.x, dir.y * fs + e.pos.y, dir.z * fs + e.pos.z));
      if (!hit) continue;
      edges.emplace_back(uint32_t(hit->tag), uint32_t(i));
      ++waiting[i];
    }
  }
  // Compressed rows: for each object, the cubes whose way it is on.
  std::vector<uint32_t> start(n + 1, 0);
  for (const auto& [blocker, cube] : edges) ++start[blocker + 1];
  for (size_t i = 0; i < n; ++i) start[i + 1] += start[i];
  std::vector<uint32_t> dependents(edges.size());
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (const auto& [blocker, cube] : edges) dependents[fill[blocker]++] = cube;
  }

  std::vector<int32_t> level(n, 0);  // round in which the object leaves; 0 never
  std::vector<uint32_t> queue;
  queue.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (IsGlass(objs[i]->kind)) queue.push_back(uint32_t(i));
  for (size_t i = 0; i < n; ++i)
    if (IsCube(objs[i]->kind) && waiting[i] == 0) queue.push_back(uint32_t(i));
  for (uint32_t q : queue) level[q] = 1;
  result.freeAtStart = int(queue.size());

  // The level of a cube is one more than the highest level on its way; it is final when
  // the last blocker leaves, because a blocker leaves only after its own level is set.
  std::vector<int32_t> highest(n, 0);
  for (size_t head = 0; head < queue.size(); ++head) {
    uint32_t o = queue[head];
    result.order.push_back(objs[o]->key);
    result.chainDepth = std::max(result.chainDepth, level[o]);
    for (uint32_t k = start[o]; k < start[o + 1]; ++k) {
      uint32_t c = dependents[k];
      highest[c] = std::max(highest[c], level[o]);
      if (--waiting[c] == 0) {
        level[c] = highest[c] + 1;
        queue.push_back(c);
      }
    }
  }

  for (size_t i = 0; i < n; ++i)
    if (IsCube(objs[i]->kind) && level[i] == 0) result.stuck.push_back(objs[i]->key);
  result.cleared = result.stuck.empty();
  return result;
}

bool BoardSolver::ClearsInOrder(const Board& board, const std::vector<CellKey>& order) {
  Board b = board;
  for (const CellKey& key : order) {
    const Board::Entry* e = b.Find(key);
    if (!e) return false;
    if (!IsGlass(e->kind) && !b.CanLeave(*e)) return false;
    b.Remove(key);
  }
  bool left = false;
  b.ForEach([&](const Board::Entry& e) { left = left || IsCube(e.kind) || IsGlass(e.kind); });
  return !left;
}

void BoardSolver::MovableCells(const Board& board, std::vector<CellKey>& out) {
  out.clear();
  board.ForEach([&](const Board::Entry& e) {
    if (board.CanLeave(e)) out.push_back(e.key);
  });
}

std::optional<CellKey> BoardSolver::BlockedCube(const Board& board, uint64_t pick) {
  std::vector<CellKey> blocked;
  board.ForEach([&](const Board::Entry& e) {
    if (IsCube(e.kind) && !board.CanLeave(e)) blocked.push_back(e.key);
  });
  if (blocked.empty()) return std::nullopt;
  return blocked[size_t(pick % blocked.size())];
}

}  // namespace orbix
