/*
 * Checks when delayed actions run, in what order, and when they are dropped, by driving
 * DelayedActions with a hand-advanced clock. Each test queues labelled callbacks through the
 * fixture, moves the clocks with Step, and then compares the shared log with the expected labels.
 * The log holds run order as well as run count, so a wrong order fails just like a missing call.
 * The last tests cover the live-clock constructor and the pool's allocation behaviour.
 */
#include "engine/timer/DelayedActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/alloc/AllocationCounter.h"

namespace orbix {
namespace {

// The members depend on their order: owner is registered through registry, and delays keeps
// working with registry and the clock that Step advances.
class DelayedActionsTest : public ::testing::Test {
 protected:
  // Advances the clocks the way Engine::Step does.
  void Step(float dt, float scale = 1.0f) {
    time.timeScale = scale;
    time.unscaledDeltaTime = dt;
    // The scaled step has to be set before it is added to time below. With dt 0.3 and scale 2 the
    // scaled clock moves by 0.6 and the unscaled one by 0.3.
    time.deltaTime = dt * scale;
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    ++time.frameCount;
    delays.Step(time);
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }

  ObjectRegistry registry;
  int ownerObject = 0;
  ObjectId owner = registry.Register(&ownerObject);
  FrameTime time;
  DelayedActions delays{registry};
  std::vector<std::string> log;
};

TEST_F(DelayedActionsTest, DueActionsRunByDueTimeThenCreation) {
  delays.Call(owner, 0.3f, Note("0.3"));
  delays.Call(owner, 0.1f, Note("0.1 first"));
  delays.Call(owner, 0.2f, Note("0.2"));
  delays.Call(owner, 0.1f, Note("0.1 second"));
  // Ties with the scaled 0.2 action on a different clock. It was created later, so it comes
  // second.
  delays.Call(owner, 0.2f, Note("unscaled 0.2"), /*ignoreTimeScale=*/true);
  delays.Call(owner, 5.0f, Note("later"));
  Step(0.05f);
  EXPECT_TRUE(log.empty());
  Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"0.1 first", "0.1 second", "0.2", "unscaled 0.2", "0.3"}));
  EXPECT_EQ(delays.Count(), 1u);
}

TEST_F(DelayedActionsTest, DeadOwnerDropsTheActionWithoutRunningIt) {
  int x = 0, y = 0;
  ObjectId gone = registry.Register(&x);
  ObjectId dying = registry.Register(&y);
  delays.Call(gone, 0.5f, Note("gone"));
  delays.Call(kNoObject, 0.5f, Note("unbound"));
  // Due at 0.4, ahead of the 0.5 action of the dying owner, so the owner must be checked just
  // before each action and not once at the start of the step.
  delays.Call(owner, 0.4f, [&] {
    log.push_back("kill");
    registry.Release(dying);  // its action is due in this same step, right after this one
  });
  delays.Call(dying, 0.5f, Note("dying"));
  registry.Release(gone);
  Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"kill", "unbound"}));
  EXPECT_EQ(delays.Count(), 0u);
}

TEST_F(DelayedActionsTest, IgnoreTimeScaleRunsWhileTheGameIsPaused) {
  delays.Call(owner, 0.5f, Note("scaled"));
  delays.Call(owner, 0.5f, Note("unscaled"), true);
  // The scaled clock stays at 0 while the unscaled one reaches 1, so only the unscaled action is
  // due.
  Step(1.0f, /*scale=*/0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
  // 0.3 * 2 = 0.6 of scaled time, past the 0.5 delay.
  Step(0.3f, 2.0f);
  EXPECT_EQ(log.back(), "scaled");
}

TEST_F(DelayedActionsTest, ActionsAddedOrCancelledDuringAStep) {
  DelayHandle victim;
  DelayHandle self;
  self = delays.Call(owner, 0.1f, [&] {
    log.push_back("first");
    EXPECT_FALSE(delays.Cancel(self)) << "a running action is no longer pending";
    EXPECT_TRUE(delays.Cancel(victim));
    // Already due when added, yet it has to wait for the next step, even one of zero length.
    delays.Call(owner, 0.0f, Note("added during step"));
  });
  victim = delays.Call(owner, 0.2f, Note("victim"));
  Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(delays.IsPending(victim));
  Step(0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added during step"}));

  delays.Call(owner, 1.0f, Note("x"));
  delays.Call(owner, 2.0f, Note("y"));
  EXPECT_EQ(delays.CancelAll(owner), 2u);
  Step(3.0f);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(DelayedActionsTest, CountsFromTheLiveFrameTimeWhenGivenOne) {
  DelayedActions live(registry, &time);
  Step(1.0f);
  time.time += 1.0;  // frame 2 has begun; its delayed-action phase is still to come
  // Counts from the live clock at t = 2, so it is due at 2.5 and the Step at 2 must leave it
  // pending.
  live.Call(owner, 0.5f, Note("live"));
  delays.Call(owner, 0.5f, Note("last step"));  // counts from t = 1, its last Step
  live.Step(time);
  delays.Step(time);
  EXPECT_EQ(log, (std::vector<std::string>{"last step"}));
  time.time += 0.5;
  live.Step(time);
  EXPECT_EQ(log, (std::vector<std::string>{"last step", "live"}));
}

TEST_F(DelayedActionsTest, SteadyStateDoesNotAllocate) {
  int runs = 0;
  auto cycle = [&] {
    // The longest delay is 0.03, so each 0.1 step empties the pool and its 16 slots can be used
    // again.
    for (int i = 0; i < 16; ++i) delays.Call(owner, 0.01f * float(i % 4), [&runs] { ++runs; });
    Step(0.1f);
  };
  cycle();  // grows the pool
  testing::AllocationScope scope;
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(scope.Count(), 0u);
  // 11 cycles of 16 actions, counting the warm-up cycle.
  EXPECT_EQ(runs, 176);
  EXPECT_EQ(delays.Capacity(), 16u);
}

}  // namespace
}  // namespace orbix
