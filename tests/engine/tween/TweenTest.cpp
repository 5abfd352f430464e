/*
 * Covers single tweens from creation to kill: timing, loops, ids, targets, callbacks, playback
 * commands, and the rotation, path and punch variants. A test usually tweens a local variable
 * through getter and setter lambdas, advances the manager with Run, Step or Update, or jumps with
 * Goto, and compares the variable with a value worked out by hand. Linear easing is set wherever
 * the expected number should be a plain fraction of the duration. Several tests watch what happens
 * when callbacks, dead targets or kills change the set of tweens in the middle of a step. The last
 * one checks that running tweens settle into steps that allocate nothing.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "support/TweenFixture.h"
#include "tests/alloc/AllocationCounter.h"
#include "engine/scene/Euler.h"

namespace orbix {
namespace {

class TweenTest : public testing::TweenFixture {};

TEST_F(TweenTest, DelayThenDurationStartsAndCompletesExactlyOnce) {
  float value = 0.0f;
  int starts = 0, completes = 0, kills = 0;
  TweenHandle h = Linear(value, 10.0f, 1.0f)
                      .SetDelay(0.5f)
                      .OnStart([&] { ++starts; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
  Run(0.25f);
  EXPECT_EQ(starts, 0);
  value = 2.0f;  // the start value is read when the delay is over, not at creation
  Run(0.5f);     // 0.25 s into the tween
  EXPECT_EQ(starts, 1);
  // 0.75 s minus the 0.5 s delay leaves a quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4.
  EXPECT_FLOAT_EQ(value, 4.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_EQ(completes, 0);
  // Total time is now 1.75, past the end at 1.5. The value must stop at 10, and completion and the
  // automatic kill must each be reported once.
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(h.IsActive());
  value = 3.0f;
  Run(1.0f);
  EXPECT_FLOAT_EQ(value, 3.0f) << "a finished tween must not touch its setter again";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float value = 0.0f;
  tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  Run(0.5f);
  // 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, LoopTypesGiveTheirValuesAtGivenTimes) {
  // One loop setup with the values expected along the way. Sample times must ascend, since the
  // loop below runs only the difference between neighbours.
  struct Row {
    LoopType type;
    int loops;
    std::vector<std::pair<float, float>> samples;  // (time, value)
  };
  // At 1.25 s each tween is a quarter into its second loop: Restart gives 2.5 again, while Yoyo is
  // on its way back at 7.5. Incremental adds 10 per finished loop, so 1.5 s gives 15. A Yoyo with
  // an even loop count ends where it started.
  const Row rows[] = {
      {LoopType::Restart, 3, {{0.5f, 5.0f}, {1.25f, 2.5f}, {2.5f, 5.0f}, {3.0f, 10.0f}}},
      {LoopType::Yoyo, 3, {{0.5f, 5.0f}, {1.25f, 7.5f}, {2.5f, 5.0f}, {3.0f, 10.0f}}},
      {LoopType::Yoyo, 2, {{0.75f, 7.5f}, {1.75f, 2.5f}, {2.0f, 0.0f}}},
      {LoopType::Incremental, 3, {{0.5f, 5.0f}, {1.5f, 15.0f}, {2.5f, 25.0f}, {3.0f, 30.0f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "loop type " << int(row.type) << " x" << row.loops);
    float value = 0.0f;
    int steps = 0, completes = 0;
    // The lambdas refer to locals of this iteration, so the tween has to finish before the row
    // ends. That holds because the last sample of each row is its full length, loops times 1 s.
    Linear(value, 10.0f, 1.0f)
        .SetLoops(row.loops, row.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    float clock = 0.0f;
    for (auto [time, expected] : row.samples) {
      Run(time - clock);
      clock = time;
      EXPECT_NEAR(value, expected, 1e-4f) << "at " << time << " s";
    }
    // The final loop counts as a step as well, in addition to OnComplete.
    EXPECT_EQ(steps, row.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteAndIgnoreComplete) {
  float value = 0.0f;
  int completes = 0;
  TweenHandle h = Linear(value, 10.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; });
  Run(10.25f);
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  // With no last loop there is no end to jump to, so the call changes nothing and the tween stays
  // active.
  h.Complete();
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(h.CompletedLoops(), 10);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, ColourTweenWithPlainLambdasPicksTheVec4Overload) {
  int node = 0;
  ObjectId id = registry.Register(&node);
  glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
  // Both lambdas are passed without a type argument, so the overload has to follow from the vec4
  // end value. A quarter of the way, red and alpha drop to 0.75 and green rises to 0.25.
  tweens.To(id, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(glm::length(colour - glm::vec4(0.75f, 0.25f, 0.0f, 0.75f)), 0.0f, 1e-6f);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnUnscaledTime) {
  float scaled = 0.0f, unscaled = 0.0f;
  Linear(scaled, 1.0f, 1.0f);
  Linear(unscaled, 1.0f, 1.0f).SetUpdate(true);
  // Built by hand to model a paused game: scaled time stands still while half a second of unscaled
  // time passes.
  FrameTime paused;
  paused.timeScale = 0.0f;
  paused.deltaTime = 0.0f;
  paused.unscaledDeltaTime = 0.5f;
  tweens.Step(paused);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, RelativeAndFromResolveAgainstTheStartValue) {
  float relative = 5.0f, fromEnd = 5.0f, fromValue = 5.0f;
  Linear(relative, 3.0f, 1.0f).SetRelative();
  Linear(fromEnd, 1.0f, 1.0f).From();         // 1 -> 5
  Linear(fromValue, 9.0f, 1.0f).From(2.0f);   // 2 -> 9
  // A quarter of the way: 5 + 3 * 0.25 = 5.75, 1 + 4 * 0.25 = 2 and 2 + 7 * 0.25 = 3.75.
  Run(0.25f);
  EXPECT_FLOAT_EQ(relative, 5.75f);
  EXPECT_FLOAT_EQ(fromEnd, 2.0f);
  EXPECT_FLOAT_EQ(fromValue, 3.75f);
  Run(0.75f);
  EXPECT_FLOAT_EQ(relative, 8.0f);
  EXPECT_FLOAT_EQ(fromEnd, 5.0f);
  EXPECT_FLOAT_EQ(fromValue, 9.0f);
}

TEST_F(TweenTest, KillByTargetAndById) {
  int objectA = 0, objectB = 0;
  ObjectId a = registry.Register(&objectA), b = registry.Register(&objectB);
  float v1 = 0, v2 = 0, v3 = 0, v4 = 0;
  int kills = 0, completes3 = 0;
  TweenHandle t1 = Linear(v1, 1.0f, 1.0f).SetTarget(a).SetId("group").OnKill([&] { ++kills; });
  TweenHandle t2 = Linear(v2, 1.0f, 1.0f).SetTarget(a);
  TweenHandle t3 = Linear(v3, 1.0f, 1.0f).SetTarget(b).SetId(7).OnComplete([&] { ++completes3; });
  // Shares its id with t1 but has no target, so it must survive KillTarget and be the only "group"
  // member left.
  TweenHandle t4 = Linear(v4, 1.0f, 1.0f).SetId("group");
  EXPECT_TRUE(tweens.IsTweening(a));
  EXPECT_TRUE(tweens.IsTweening(TweenId("group")));
  EXPECT_EQ(tweens.TweensById("group").size(), 2u);
  EXPECT_FALSE(tweens.IsTweening(TweenId("7"))) << "an int id and a text id never match";

  // Returns how many tweens were killed. Only t1 has an OnKill, hence two kills but one callback.
  EXPECT_EQ(tweens.KillTarget(a), 2);
  EXPECT_FALSE(t1.IsActive());
  EXPECT_FALSE(t2.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tweens.IsTweening(a));
  EXPECT_EQ(tweens.TweensById("group"), std::vector<TweenHandle>{t4});

  EXPECT_EQ(tweens.KillById(7, /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(v3, 1.0f) << "kill with complete jumps to the end";
  EXPECT_EQ(completes3, 1);
  EXPECT_FALSE(t3.IsActive());
  EXPECT_TRUE(t4.IsActive());
  Run(0.5f);
  // t1 was killed before its first update and without completing, so its value was not written.
  EXPECT_FLOAT_EQ(v1, 0.0f);
  EXPECT_FLOAT_EQ(v4, 0.5f);
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DeadTargetKillsTheTweenSilentlyBeforeItsSetter) {
  int object = 0;
  ObjectId target = registry.Register(&object);
  int setterCalls = 0, callbacks = 0;
  TweenHandle h = tweens.To(target, [] { return 0.0f; }, [&](float) { ++setterCalls; }, 1.0f, 1.0f)
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; })
                      .OnUpdate([&] { ++callbacks; });
  Run(0.25f);
  EXPECT_EQ(setterCalls, 1);
  // OnUpdate has already run by now, so the check below compares with this count and not with
  // zero.
  int before = callbacks;
  registry.Release(target);
  Run(0.25f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(setterCalls, 1);
  EXPECT_EQ(callbacks, before) << "no callback may run for a dead target";
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringStep) {
  float a = 0.0f, b = 0.0f, c = 0.0f, self = 0.0f;
  TweenHandle hc;
  TweenHandle hb;
  // Created first and finished within the first step, so its callback kills hb before hb's own
  // turn comes. hb and hc are captured by reference because they are assigned later.
  Linear(a, 1.0f, 0.25f).OnComplete([&] {
    hb.Kill();
    hc = Linear(c, 10.0f, 1.0f);
  });
  hb = Linear(b, 10.0f, 1.0f);
  int selfKills = 0;
  TweenHandle selfKilling;
  // Kills itself from its own update callback. The kill must be reported once, although the tween
  // is still being processed.
  selfKilling = Linear(self, 1.0f, 1.0f).OnUpdate([&] { selfKilling.Kill(); }).OnKill([&] { ++selfKills; });
  // Growing the pool from inside a callback must not move the tween being run.
  std::vector<float> many(600, 0.0f);
  Linear(self, 1.0f, 1.0f).OnStart([&] {
    for (float& m : many) Linear(m, 1.0f, 1.0f);
  });

  // The 600 tweens made in OnStart refer to elements of many, which keeps its full size from the
  // start so that those elements stay in place.
  Run(0.25f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f) << "killed before its turn in the same Step";
  EXPECT_TRUE(hc.IsActive());
  EXPECT_FLOAT_EQ(c, 0.0f) << "a tween made during Step starts with the next one";
  EXPECT_FALSE(selfKilling.IsActive());
  EXPECT_EQ(selfKills, 1);
  EXPECT_FLOAT_EQ(many[0], 0.0f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  // First step of its life: 10 * 0.25 = 2.5, so the step that created it did not count.
  EXPECT_FLOAT_EQ(c, 2.5f);
  EXPECT_FLOAT_EQ(many[599], 0.25f);
}

TEST_F(TweenTest, PauseRestartGotoAndRewind) {
  float value = 0.0f;
  int completes = 0;
  // Auto-kill is off so that the same handle can be restarted and moved around after it has
  // completed.
  TweenHandle h = Linear(value, 10.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; });
  Run(0.5f);
  h.Pause();
  // Time spent paused is not made up for later: Play goes on from 0.5 s, and another 0.5 s
  // completes the tween.
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_TRUE(h.IsActive()) << "auto-kill off keeps a finished tween";
  EXPECT_TRUE(h.IsComplete());
  // Goes back to the start and keeps playing, unlike Goto and Rewind below, which leave the tween
  // paused.
  h.Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  h.Goto(0.75f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FALSE(h.IsPlaying());
  h.Rewind();
  EXPECT_FLOAT_EQ(value, 0.0f);
  // Rewind left it paused, so time passes without moving it, and completes stays at 1.
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(completes, 1);
  // No tween has this id, so the number of tweens reached is 0.
  EXPECT_EQ(tweens.GotoById(TweenId("none"), 0.0f), 0);
}

TEST_F(TweenTest, EulerRotationKeepsTurnsBeyond360AndFastTakesTheShortWay) {
  glm::vec3 beyond(0.0f), fast(0.0f, 350.0f, 0.0f);
  tweens.Rotate(kNoObject, [&] { return beyond; }, [&](glm::vec3 e) { beyond = e; }, glm::vec3(0.0f), 1.0f,
                RotateMode::FastBeyond360)
      .From(glm::vec3(0.0f, 0.0f, 540.0f))
      .SetEase(Ease::Linear);
  tweens.Rotate(kNoObject, [&] { return fast; }, [&](glm::vec3 e) { fast = e; }, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f,
                RotateMode::Fast)
      .SetEase(Ease::Linear);
  Run(0.5f);
  // Halfway from 540 to 0. The angle is kept as written and not reduced to a single turn.
  EXPECT_FLOAT_EQ(beyond.z, 270.0f);
  // The short way from 350 to 10 is +20, so halfway is 360. The setter receives 360 and not 0
  // because the angle is not wrapped.
  EXPECT_FLOAT_EQ(fast.y, 360.0f) << "350 -> 10 goes forward through 0, not back through 180";
}

TEST_F(TweenTest, AxisAddRotationTurnsAboutTheRightAxesAndKeepsSpinning) {
  // Tilted by 90 degrees about z so that the object's own y axis and the world's y axis differ.
  // From an identity start both modes would give the same result.
  const glm::quat start = QuatFromEuler({0.0f, 0.0f, 90.0f});
  glm::quat local = start, world = start;
  tweens.RotateAdd(kNoObject, [&] { return local; }, [&](glm::quat q) { local = q; }, {0.0f, 90.0f, 0.0f}, 1.0f,
                   RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  tweens.RotateAdd(kNoObject, [&] { return world; }, [&](glm::quat q) { world = q; }, {0.0f, 90.0f, 0.0f}, 1.0f,
                   RotateMode::WorldAxisAdd)
      .SetEase(Ease::Linear);
  Run(0.5f);
  const glm::vec3 up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
  // About its own y: its own up axis stays where it was. About the world's y: heights stay.
  EXPECT_NEAR(glm::length(local * up - start * up), 0.0f, 1e-5f);
  // Rules out a tween that does nothing, which would also pass the axis checks. After 45 degrees
  // forward has moved by 2 * sin(22.5), about 0.77.
  EXPECT_GT(glm::length(local * forward - start * forward), 0.5f);
  EXPECT_NEAR((world * forward).y, (start * forward).y, 1e-5f);
  EXPECT_NEAR((world * glm::vec3(1, 0, 0)).y, (start * glm::vec3(1, 0, 0)).y, 1e-5f);
  // Incremental loops keep adding: 2.5 loops of 90 degrees from the start is 225 degrees.
  Run(2.0f);
  // A turn about the object's own axis multiplies on the right of the start rotation. The
  // comparison uses the absolute dot product since q and -q are the same rotation.
  glm::quat turned = start * QuatFromEuler({0.0f, 225.0f, 0.0f});
  EXPECT_NEAR(std::abs(glm::dot(local, turned)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, PathsPassThroughTheirPointsAtConstantSpeed) {
  glm::vec3 linear(0.0f);
  // The current position is the path's implied first point, so there are two legs of length 1 and
  // 2 s gives a speed of 1. Time 1 is the corner, and 1.5 is halfway up the second leg.
  const glm::vec3 corner[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
  TweenHandle lh = tweens.Path(kNoObject, [&] { return linear; }, [&](glm::vec3 p) { linear = p; }, corner, 2.0f,
                               PathType::Linear)
                       .SetEase(Ease::Linear)
                       .SetAutoKill(false);
  lh.Goto(1.0f);
  EXPECT_NEAR(glm::length(linear - corner[0]), 0.0f, 1e-5f);
  lh.Goto(1.5f);
  EXPECT_NEAR(glm::length(linear - glm::vec3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-5f);

  // A symmetric arch: its middle point is halfway along, and the motion faces along the way.
  glm::vec3 curve(0.0f);
  glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  // The first point repeats the starting position, and the middle point must still lie at half the
  // path.
  const glm::vec3 arch[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
  TweenHandle ch = tweens.Path(kNoObject, [&] { return curve; }, [&](glm::vec3 p) { curve = p; }, arch, 1.0f,
                               PathType::CatmullRom, 20, [&](glm::quat q) { facing = q; })
                       .SetEase(Ease::Linear)
                       .SetAutoKill(false);
  ch.Goto(0.5f);
  EXPECT_NEAR(glm::length(curve - arch[1]), 0.0f, 1e-4f);
  // At the top of the arch the way runs along +x, so the object's forward axis, +z, has to be
  // turned onto it.
  EXPECT_NEAR(glm::dot(facing * glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
  ch.Goto(0.25f);
  // Straight legs would give exactly 0.5 at a quarter of the way, so anything higher shows the
  // bend.
  EXPECT_GT(curve.y, 0.5f) << "Catmull-Rom bends through the middle point, it does not cut the corner";
  EXPECT_GT((facing * glm::vec3(0.0f, 0.0f, 1.0f)).y, 0.1f) << "climbing while going up";
  ch.Goto(1.0f);
  EXPECT_NEAR(glm::length(curve - arch[2]), 0.0f, 1e-5f);
}

TEST_F(TweenTest, PunchSwingsOutPastTheStartAndSettlesBack) {
  glm::vec3 value(1.0f);
  // Auto-kill is off so that Goto(1.0f) at the end does not depend on the tween being removed
  // there.
  TweenHandle h = tweens.Punch(kNoObject, [&] { return value; }, [&](glm::vec3 v) { value = v; }, {2.0f, 0.0f, 0.0f},
                               1.0f, 10, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetAutoKill(false);
  // 10 swings whose lengths grow as 1, 2, 3, ... (sum 55); strengths shrink by 0.2 a swing.
  h.Goto(1.0f / 55.0f);
  // The first swing takes 1 of the 55 parts and reaches the full strength: 1 + 2 = 3.
  EXPECT_NEAR(value.x, 3.0f, 1e-4f);
  // The second swing takes 2 parts, so it ends at 3/55. It goes to the other side of the start
  // with strength 2 - 0.2 = 1.8.
  h.Goto(3.0f / 55.0f);
  EXPECT_NEAR(value.x, 1.0f - 1.8f, 1e-4f);
  h.Goto(1.0f);
  EXPECT_NEAR(glm::length(value - glm::vec3(1.0f)), 0.0f, 1e-6f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  tweens.DelayedCall(0.5f, [&] { ++calls; });
  Run(0.25f);
  EXPECT_EQ(calls, 0);
  // 0.75 s in total, past the 0.5 s delay. The extra second below shows that the call does not
  // repeat.
  Run(0.5f);
  EXPECT_EQ(calls, 1);
  Run(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, SteadyStateStepDoesNotAllocate) {
  int object = 0;
  ObjectId target = registry.Register(&object);
  float f = 0.0f;
  glm::vec3 v(0.0f), euler(0.0f), path(0.0f);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f), facing(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 points[] = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
  // All five top-level entries loop forever, so the set of tweens stays the same throughout the
  // measured steps.
  tweens.To(target, [&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(1.0f), 0.3f)
      .SetLoops(-1, LoopType::Yoyo)
      .OnUpdate([&] { ++object; });
  tweens.Rotate(target, [&] { return euler; }, [&](glm::vec3 e) { euler = e; }, {0.0f, 720.0f, 0.0f}, 1.0f,
                RotateMode::FastBeyond360)
      .SetLoops(-1, LoopType::Incremental);
  tweens.RotateAdd(target, [&] { return q; }, [&](glm::quat x) { q = x; }, {0.0f, 90.0f, 0.0f}, 1.0f)
      .SetLoops(-1, LoopType::Incremental);
  tweens.Path(target, [&] { return path; }, [&](glm::vec3 p) { path = p; }, points, 0.75f, PathType::CatmullRom, 20,
              [&](glm::quat x) { facing = x; })
      .SetLoops(-1);
  tweens.CreateSequence()
      .Append(Linear(f, 1.1f, 0.25f).SetLoops(2, LoopType::Yoyo))
      .AppendInterval(0.5f)
      .AppendCallback([&] { ++object; })
      .SetLoops(-1)
      .SetTarget(target);
  // Half a second of warm-up, in which first-time setup may still allocate.
  for (int i = 0; i < 30; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  testing::AllocationScope allocations;
  // Four seconds at 60 steps per second, longer than any loop here. Each tween therefore wraps
  // several times, and the sequence runs its callback, inside the measured part.
  for (int i = 0; i < 240; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(allocations.Count(), 0u);
  // The tween inside the sequence is nested and not counted, so four tweens and one sequence make
  // five.
  EXPECT_EQ(tweens.PlayingTopLevelCount(), 5u);
}

}  // namespace
}  // namespace orbix
