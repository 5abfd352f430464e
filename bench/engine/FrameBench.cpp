// One engine frame of animation work in steady state: routines then tweens, as the engine
// runs them, with 2,000 running tweens on scene objects and 200 waiting routines. Reports
// the time per frame and the heap allocations per frame (which must be 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/alloc/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/routine/RoutineManager.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace orbix {
namespace {

constexpr int kTweens = 2000;
constexpr int kRoutines = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A routine that keeps waiting on every kind of wait, like the game's stepwise flows.
Routine Pacer(const bool* gate, int* laps) {
  for (;;) {
    co_await WaitSeconds(0.25f);
    co_await WaitUntil([gate] { return *gate; });
    co_await NextFrame();
    co_await WaitWhile([gate] { return !*gate; });
    co_await WaitSecondsRealtime(0.1f);
    ++*laps;
  }
}

// 2,000 tweens of the kinds the game runs and 200 routines, on objects of `scene`.
void Populate(Scene& scene, TweenManager& tweens, RoutineManager& routines, const bool* gate, int* laps) {
  SceneObject& root = scene.CreateObject("Board");
  const glm::vec3 arch[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.5f}, {2.0f, 0.0f, 1.0f}};
  for (int i = 0; i < kTweens; ++i) {
    SceneObject& cube = scene.CreateObject("Cube", &root);
    cube.SetLocalPosition({float(i % 10), float(i / 10 % 10), float(i / 100)});
    switch (i % 5) {
      case 0:  // the bump of a blocked cube, forever
        DOLocalMove(tweens, cube, cube.LocalPosition() + glm::vec3(0.05f, 0.0f, 0.0f), 0.1f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::Linear);
        break;
      case 1:  // the glass coin's endless spin
        DOLocalRotate(tweens, cube, {0.0f, 360.0f, 0.0f}, 8.0f, RotateMode::LocalAxisAdd)
            .SetLoops(-1, LoopType::Incremental)
            .SetEase(Ease::Linear);
        break;
      case 2:  // a pulsing scale with an ease
        DOScale(tweens, cube, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
        break;
      case 3:  // a rocket-like path, replayed
        DOLocalPath(tweens, cube, arch, 0.75f, PathType::CatmullRom, 20, true).SetLoops(-1).SetEase(Ease::Linear);
        break;
      case 4: {  // the breathing button: a looping sequence of yoyo scales and a rest
        SequenceHandle seq = tweens.CreateSequence();
        seq.Append(DOScale(tweens, cube, 1.1f, 0.25f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutQuad))
            .Append(DOScale(tweens, cube, 1.1f, 0.25f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutQuad))
            .AppendInterval(1.5f)
            .SetTarget(cube.Id())
            .SetLoops(-1);
        break;
      }
    }
  }
  for (int i = 0; i < kRoutines; ++i) routines.Start(root.Id(), Pacer(gate, laps), "Pacer");
}

struct Rig {
  ObjectRegistry registry;
  Scene scene{registry};
  TweenManager tweens{registry};
  RoutineManager routines{registry};
  FrameTime time;
  bool gate = true;
  int laps = 0;

  Rig() {
    Populate(scene, tweens, routines, &gate, &laps);
    // Let every tween and sequence start and every routine go round once, so what follows
    // is the steady state.
    for (int i = 0; i < 240; ++i) Frame();
  }

  void Frame() {
    time.deltaTime = time.unscaledDeltaTime = kFrame;
    time.time += kFrame;
    time.unscaledTime += kFrame;
    ++time.frameCount;
    routines.Step(time);
    tweens.Step(time);
  }
};

// Fails the benchmark unless the counter sees operator new, so a zero means "no allocation".
bool AllocationCounterWorks(benchmark::State& state) {
  testing::AllocationScope probe;
  auto probeVector = std::make_unique<std::vector<int>>(16);
  benchmark::DoNotOptimize(probeVector.get());
  if (probe.Count() != 0) return true;
  state.SkipWithError("the allocation counter does not see operator new");
  return false;
}

void BM_EngineAnimationFrame(benchmark::State& state) {
  if (!AllocationCounterWorks(state)) return;
  auto rig = std::make_unique<Rig>();
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing::AllocationScope scope;
    rig->Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations) / double(state.iterations()));
  state.counters["tweens"] = double(rig->tweens.PlayingTopLevelCount());
  state.counters["routines"] = double(rig->routines.RunningCount());
  benchmark::DoNotOptimize(rig->laps);
}
BENCHMARK(BM_EngineAnimationFrame)->Unit(benchmark::kMicrosecond);

// The same load through the whole Engine::Step: start calls, hooks, routines, tweens,
// delayed actions, the main-thread queue and the destruction point.
void BM_EngineStep(benchmark::State& state) {
  if (!AllocationCounterWorks(state)) return;
  auto engine = std::make_unique<Engine>(EngineConfig{});  // no folders: storage stays in memory
  bool gate = true;
  int laps = 0;
  Populate(engine->GetScene(), engine->Tweens(), engine->Routines(), &gate, &laps);
  for (int i = 0; i < 240; ++i) engine->Step(kFrame);
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing::AllocationScope scope;
    engine->Step(kFrame);
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
  state.counters["tweens"] = double(engine->Tweens().PlayingTopLevelCount());
  state.counters["routines"] = double(engine->Routines().RunningCount());
  benchmark::DoNotOptimize(laps);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbix
