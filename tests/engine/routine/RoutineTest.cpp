/*
 * Drives coroutine routines with hand-fed frame times and checks when they resume, end or get
 * cancelled. Each routine belongs to a runner id from the object registry: starting it runs it to
 * its first unfinished wait, updates carry it on, and stopping or releasing the runner ends it
 * along with its nested routines. The bodies append letters to a log, count laps or hold a
 * live-instance guard, so both progress and the destruction of coroutine frames can be read from
 * outside.
 */
#include "engine/routine/RoutineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "tests/alloc/AllocationCounter.h"
#include "engine/tween/TweenManager.h"

namespace orbix {
namespace {

// Counts live instances, to see that a cancelled routine's locals are destroyed.
struct Alive {
  explicit Alive(int& n) : count(&n) { ++*count; }
  ~Alive() { --*count; }
  int* count;
};

// The pointer is copied into the coroutine frame but the string is not, so the string has to
// outlive the routine.
Routine Sleeper(std::string* log, float seconds) {
  *log += "a";
  co_await WaitSeconds(seconds);
  *log += "b";
}

Routine Child(std::string* log, int* alive) {
  // The guard lives in the coroutine frame, so its destructor runs when the body ends or when the
  // suspended frame is destroyed.
  Alive guard(*alive);
  *log += "c";
  co_await WaitSeconds(1.0f);
  *log += "d";
}

Routine Parent(std::string* log, int* alive) {
  Alive guard(*alive);
  *log += "p";
  co_await Child(log, alive);
  *log += "q";
  co_await NextFrame();
  *log += "r";
}

class RoutineTest : public ::testing::Test {
 protected:
  // Relies on registry and runnerObject being declared above runner, since members are initialized
  // in declaration order.
  RoutineTest() : runner(registry.Register(&runnerObject)) {}
  // Update takes the scaled delta first and the real one second: Frame(0.25f, 0.5f) advances 0.125
  // s of engine time and 0.25 s of real time.
  void Frame(float dt, float timeScale = 1.0f) { routines.Update(dt * timeScale, dt); }

  ObjectRegistry registry;
  int runnerObject = 0;
  ObjectId runner;
  RoutineManager routines{registry};
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndWaitSecondsFollowsTheTimeScale) {
  std::string scaled, real;
  RoutineHandle h = routines.Start(runner, Sleeper(&scaled, 1.0f), "scaled");
  EXPECT_EQ(scaled, "a") << "Start runs synchronously up to the first wait";
  // The lambda captures nothing and gets its state as arguments. Arguments are copied into the
  // coroutine frame, while captures would stay in the temporary closure, which is gone after this
  // statement although the routine is still suspended.
  routines.Start(runner, [](std::string* log) -> Routine {
    co_await WaitSecondsRealtime(1.0f);
    *log += "b";
  }(&real));
  // Three frames make 0.75 s of real time and the fourth completes the second. By then only 0.5 s
  // of scaled time has passed, so the other wait needs eight frames in all. These steps are exact
  // in binary, so no rounding shifts the frame.
  for (int i = 0; i < 3; ++i) Frame(0.25f, 0.5f);
  EXPECT_EQ(real, "");
  Frame(0.25f, 0.5f);
  EXPECT_EQ(real, "b") << "real time ignores the time scale";
  EXPECT_EQ(scaled, "a");
  for (int i = 0; i < 3; ++i) Frame(0.25f, 0.5f);
  EXPECT_EQ(scaled, "a");
  EXPECT_TRUE(routines.IsRunning(h));
  Frame(0.25f, 0.5f);
  EXPECT_EQ(scaled, "ab") << "one second of engine time at half speed takes two real seconds";
  EXPECT_FALSE(routines.IsRunning(h));
  EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilWaitWhileAndFrames) {
  bool open = false;
  int frames = 0;
  std::string log;
  routines.Start(runner, [](bool* flag, std::string* out) -> Routine {
    co_await WaitUntil([flag] { return *flag; });
    *out += "u";
    co_await WaitWhile([flag] { return *flag; });
    *out += "w";
  }(&open, &log));
  routines.Start(runner, [](int* count) -> Routine {
    co_await NextFrame();
    ++*count;
    // Begun in frame 1, this resumes in frame 4, so the count is still 1 after frame 3.
    co_await WaitFrames(3);
    ++*count;
  }(&frames));
  Frame(0.1f);
  EXPECT_EQ(log, "");
  EXPECT_EQ(frames, 1);
  open = true;
  Frame(0.1f);
  EXPECT_EQ(log, "u");
  Frame(0.1f);
  EXPECT_EQ(log, "u");
  EXPECT_EQ(frames, 1);
  open = false;
  Frame(0.1f);
  EXPECT_EQ(log, "uw");
  EXPECT_EQ(frames, 2);

  // A condition that already holds does not cost a frame.
  std::string now;
  routines.Start(runner, [](std::string* out) -> Routine {
    co_await WaitUntil([] { return true; });
    // A wait of zero seconds is over at once too, so the whole body runs inside Start without a
    // Frame call.
    co_await WaitSeconds(0.0f);
    *out += "done";
  }(&now));
  EXPECT_EQ(now, "done");
}

TEST_F(RoutineTest, ParentResumesWhenItsNestedRoutineEnds) {
  std::string log;
  int alive = 0;
  RoutineHandle h = routines.Start(runner, Parent(&log, &alive), "Parent");
  EXPECT_EQ(log, "pc") << "the child runs at once inside the parent's Start";
  std::vector<RoutineInfo> infos;
  routines.List(infos);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].name, "Parent");
  // The entry combines both levels: the name is the outer routine's, while the wait is the one the
  // child is suspended on, and depth 1 stands for one level of nesting.
  EXPECT_EQ(infos[0].waitKind, RoutineWaitKind::Seconds);
  EXPECT_EQ(infos[0].depth, 1);
  EXPECT_EQ(RoutineManager::Describe(infos[0]).find("Parent"), 0u);
  // Two half-second frames complete the child's wait. The parent logs q in that same update, then
  // its NextFrame holds r back for one more.
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_EQ(log, "pcdq") << "the parent goes on in the frame its child ends";
  EXPECT_EQ(alive, 1) << "the finished child's frame is gone";
  Frame(0.5f);
  EXPECT_EQ(log, "pcdqr");
  EXPECT_FALSE(routines.IsRunning(h));
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StoppingTheRunnerCancelsNestedRoutines) {
  std::string log;
  int alive = 0;
  int otherObject = 0;
  ObjectId other = registry.Register(&otherObject);
  RoutineHandle mine = routines.Start(runner, Parent(&log, &alive));
  RoutineHandle theirs = routines.Start(other, Sleeper(&log, 0.5f));
  EXPECT_EQ(alive, 2);
  // A nested routine is not counted separately: two guards are alive, but the runner has one
  // routine, and StopAll below also answers 1.
  EXPECT_EQ(routines.RunningCount(runner), 1u);
  EXPECT_EQ(routines.StopAll(runner), 1);
  EXPECT_EQ(alive, 0) << "parent and child frames are destroyed";
  EXPECT_FALSE(routines.IsRunning(mine));
  EXPECT_TRUE(routines.IsRunning(theirs));
  Frame(2.0f);
  EXPECT_EQ(log, "pcab") << "the cancelled routines never resume";
}

TEST_F(RoutineTest, DeadRunnerDestroysItsRoutinesAtTheNextStep) {
  std::string log;
  int alive = 0;
  routines.Start(runner, Parent(&log, &alive));
  registry.Release(runner);
  EXPECT_EQ(alive, 2);
  // Two seconds would also satisfy the child's wait, so the unchanged log shows that a dead
  // runner's routines are destroyed rather than resumed.
  Frame(2.0f);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(log, "pc");
  EXPECT_EQ(routines.RunningCount(), 0u);
  // The handle is invalid and not even the code before the first wait runs, or an "a" would be in
  // the log.
  EXPECT_FALSE(routines.Start(runner, Sleeper(&log, 1.0f)).IsValid());
  EXPECT_EQ(log, "pc") << "a routine on a dead runner never starts";
}

TEST_F(RoutineTest, RoutineStoppingItsOwnRunnerEndsAtItsNextWait) {
  std::string log;
  routines.Start(runner, [](RoutineManager* manager, ObjectId self, std::string* out) -> Routine {
    co_await NextFrame();
    // The routine is executing on the frame this call cancels, so the body runs on until its next
    // co_await, and the frame goes away after that.
    manager->StopAll(self);
    *out += "still running";
    co_await NextFrame();
    *out += " - never";
  }(&routines, runner, &log));
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(log, "still running");
  EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringStepWaitsForTheNextStep) {
  std::string log;
  routines.Start(runner, [](RoutineManager* manager, ObjectId self, std::string* out) -> Routine {
    co_await NextFrame();
    // The inner body runs at once and logs 1 within the current step, but its NextFrame is not
    // satisfied by the step already under way.
    manager->Start(self, [](std::string* o) -> Routine {
      *o += "1";
      co_await NextFrame();
      *o += "2";
    }(out));
  }(&routines, runner, &log));
  Frame(0.1f);
  EXPECT_EQ(log, "1");
  Frame(0.1f);
  EXPECT_EQ(log, "12");
}

TEST_F(RoutineTest, WaitForCompletionOfATween) {
  TweenManager tweens(registry);
  float value = 0.0f;
  TweenHandle tween = tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
  bool done = false;
  routines.Start(runner, [](TweenHandle t, bool* flag) -> Routine {
    co_await WaitForCompletion(t);
    *flag = true;
  }(tween, &done));
  // The tween needs two frames of 0.25 s. As routines go first, a completion in the second frame
  // can be noticed from the third on, so four rounds are enough.
  for (int i = 0; i < 4 && !done; ++i) {
    routines.Update(0.25f, 0.25f);  // routines run before tweens in a frame
    tweens.Update(0.25f, 0.25f);
  }
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(RoutineTest, WaitingRoutinesDoNotAllocatePerFrame) {
  bool gate = true;
  int laps = 0;
  for (int i = 0; i < 20; ++i)
    routines.Start(runner, [](const bool* open, int* count) -> Routine {
      for (;;) {
        co_await WaitSeconds(0.05f);
        co_await WaitUntil([open] { return *open; });
        co_await NextFrame();
        co_await WaitSecondsRealtime(0.05f);
        ++*count;
      }
    }(&gate, &laps));
  // Warm-up frames let the routines pass through their waits before allocations are counted.
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  testing::AllocationScope allocations;
  for (int i = 0; i < 200; ++i) Frame(0.02f);
  EXPECT_EQ(allocations.Count(), 0u);
  // One lap takes about seven frames: three for each 0.05 s wait at 0.02 s per frame and one for
  // NextFrame. Over 210 frames each of the 20 routines makes far more than the 10 laps asked for,
  // so the zero count is not due to stalled routines.
  EXPECT_GT(laps, 20 * 10);
}

TEST(RoutineLiveTime, WaitBegunBeforeTheRoutineStepCountsFromThatFrame) {
  ObjectRegistry registry;
  int owner = 0;
  ObjectId runner = registry.Register(&owner);
  FrameTime time;
  RoutineManager routines(registry, &time);
  // Advances the shared clock without stepping the manager, so that a routine can be started
  // between the two.
  auto frame = [&](float dt) {
    time.deltaTime = time.unscaledDeltaTime = dt;
    time.time += dt;
    time.unscaledTime += dt;
    ++time.frameCount;
  };
  bool done = false;
  frame(0.5f);  // frame 1 begins; the routine starts in an earlier phase of it
  // The clock reads 0.5 s when the wait begins, so it ends at 1.5 s. Counting the first step's
  // delta as waited time would reach 1 s at the second step, one frame early.
  routines.Start(runner, [](bool* flag) -> Routine {
    co_await WaitSeconds(1.0f);
    *flag = true;
  }(&done));
  routines.Step(time);
  frame(0.5f);
  routines.Step(time);
  EXPECT_FALSE(done) << "only 0.5 s have passed since the start";
  frame(0.5f);
  routines.Step(time);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace orbix
