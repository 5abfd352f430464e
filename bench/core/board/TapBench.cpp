// One tap resolution on a 1,000-object board: the blocking walk from the tapped cube along
// its arrow to the face of the box, with the hit run collected (target < 1 µs, no heap
// allocation). Also the walk with the removal a free cube's tap makes, the quick CanMove
// test, and solving the whole board (what a hint or the auto-resolve costs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/alloc/AllocationCounter.h"
#include "core/board/Board.h"
#include "core/board/BoardSolver.h"

namespace orbix {
namespace {

// A 10 x 10 x 10 block centred on the origin (half-cell coordinates, as the generator
// writes them) with random arrows, and the tap sequence over it.
struct TapFixture {
  Board board;
  std::vector<const Board::Entry*> taps;

  TapFixture() {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> towards(1, 6);
    board.Reserve(1000);
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y)
        for (int z = 0; z < 10; ++z) board.Add(glm::vec3(x - 4.5f, y - 4.5f, z - 4.5f), towards(rng));
    board.ForEach([&](const Board::Entry& e) { taps.push_back(&e); });
    std::shuffle(taps.begin(), taps.end(), rng);
  }
};

void BM_TapResolve(benchmark::State& state) {
  TapFixture f;
  std::vector<const Board::Entry*> hits;
  hits.reserve(16);
  size_t i = 0;
  testing::AllocationScope allocations;
  for (auto _ : state) {
    const Board::Entry* cube = f.taps[i++ % f.taps.size()];
    Board::WalkResult w = f.board.Walk(cube->pos, Towards(cube->kind), &hits);
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["allocs/tap"] = benchmark::Counter(double(allocations.Count()) / double(state.iterations()));
}
BENCHMARK(BM_TapResolve);

// A free cube leaves the lookup and (to keep the board steady) comes back.
void BM_TapResolveWithRemoval(benchmark::State& state) {
  TapFixture f;
  std::vector<const Board::Entry*> hits;
  hits.reserve(16);
  std::vector<Board::Entry> free;
  for (const Board::Entry* e : f.taps)
    if (f.board.CanLeave(*e)) free.push_back(*e);
  size_t i = 0;
  testing::AllocationScope allocations;
  for (auto _ : state) {
    const Board::Entry& cube = free[i++ % free.size()];
    Board::WalkResult w = f.board.Walk(cube.pos, Towards(cube.kind), &hits);
    if (w.canMove) {
      f.board.Remove(cube.key);
      f.board.Add(cube.pos, cube.kind, cube.tag);
    }
    benchmark::DoNotOptimize(w);
  }
  state.counters["allocs/tap"] = benchmark::Counter(double(allocations.Count()) / double(state.iterations()));
}
BENCHMARK(BM_TapResolveWithRemoval);

void BM_CanMove(benchmark::State& state) {
  TapFixture f;
  size_t i = 0;
  for (auto _ : state) {
    const Board::Entry* cube = f.taps[i++ % f.taps.size()];
    benchmark::DoNotOptimize(f.board.CanMove(cube->pos, Towards(cube->kind)));
  }
}
BENCHMARK(BM_CanMove);

void BM_SolveBoard1000(benchmark::State& state) {
  TapFixture f;
  for (auto _ : state) {
    BoardSolver::Result r = BoardSolver::Solve(f.board);
    benchmark::DoNotOptimize(r.order.data());
  }
}
BENCHMARK(BM_SolveBoard1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbix
