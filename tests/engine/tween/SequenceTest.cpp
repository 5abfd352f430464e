/*
 * Exercises sequences, which place tweens, gaps and callbacks on one timeline and play them as a
 * unit. Each test builds a timeline from linear tweens on local floats, advances it with the
 * fixture's Run, and reads the floats and callback counters back. Linear easing makes every
 * expected value a simple fraction of elapsed time. Later tests cover ownership: nested tweens
 * live and die with their sequence, and a dead target ends or freezes only what it was attached
 * to.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectRegistry.h"
#include "support/TweenFixture.h"
#include "engine/tween/TweenManager.h"

namespace orbix {
namespace {

class SequenceTest : public testing::TweenFixture {};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0, c = 0, d = 0;
  std::string log;
  // a [0, 1], b [0, 0.5], c [0.25, 0.75], interval [1, 1.5], "X" at 1.5, d [1.5, 2.5], "Y" at 0.75.
  SequenceHandle seq = tweens.CreateSequence()
                           .Append(Linear(a, 1.0f, 1.0f))
                           .Join(Linear(b, 1.0f, 0.5f))
                           .AppendInterval(0.5f)
                           .AppendCallback([&] { log += "X"; })
                           .Insert(0.25f, Linear(c, 1.0f, 0.5f))
                           .Append(Linear(d, 1.0f, 1.0f))
                           .InsertCallback(0.75f, [&] { log += "Y"; })
                           .OnComplete([&] { log += "!"; });
  // Insert and InsertCallback stay inside the existing span, so only the appended parts count: 1 +
  // 0.5 + 1.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  // At 0.5 s, c has run for 0.25 of its 0.5 s, hence one half, while b is just finished.
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.5f);
  EXPECT_EQ(log, "");
  Run(0.25f);
  EXPECT_EQ(log, "Y");
  // Time 1.5 is both the moment of "X" and the start of d, so the callback has run while d is
  // still at 0.
  Run(0.75f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(d, 0.0f);
  EXPECT_EQ(log, "YX");
  Run(0.5f);
  EXPECT_FLOAT_EQ(d, 0.5f);
  // Reaching 2.5 runs OnComplete, and auto-kill then makes the handle inactive.
  Run(0.5f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_EQ(log, "YX!");
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PrependShiftsWhatIsThere) {
  float x = 0, y = 0;
  SequenceHandle seq =
      tweens.CreateSequence().Append(Linear(x, 1.0f, 1.0f)).PrependInterval(0.5f).Prepend(Linear(y, 1.0f, 0.5f));
  // Each prepend shifts what is already there: the interval moves x to [0.5, 1.5], then y moves it
  // on to [1, 2].
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);  // y [0, 0.5], x [1, 2]
  Run(0.5f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_FLOAT_EQ(x, 0.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, LoopingSequenceReplaysNestedYoyoTweens) {
  // Two pulses of 0.25 s out and back, a 1.5 s rest, forever.
  float scale = 1.0f;
  tweens.CreateSequence()
      .Append(Linear(scale, 1.1f, 0.25f).SetLoops(2, LoopType::Yoyo))
      .Append(Linear(scale, 1.1f, 0.25f).SetLoops(2, LoopType::Yoyo))
      .AppendInterval(1.5f)
      .SetLoops(-1);
  // One cycle lasts 2.5 s, so 2.75 and 5.25 both fall 0.25 s into a later cycle, at the top of the
  // first pulse. They fail if the nested yoyo tweens are not reset when the sequence loops.
  const std::pair<float, float> samples[] = {{0.25f, 1.1f}, {0.5f, 1.0f}, {0.75f, 1.1f}, {1.0f, 1.0f},
                                             {2.0f, 1.0f},  {2.75f, 1.1f}, {3.0f, 1.0f}, {5.25f, 1.1f}};
  float clock = 0.0f;
  for (auto [time, expected] : samples) {
    Run(time - clock);
    clock = time;
    EXPECT_NEAR(scale, expected, 1e-5f) << "at " << time << " s";
  }
}

TEST_F(SequenceTest, GoingBackToTheStartByIdRestoresValuesMidLoop) {
  float scale = 1.0f;
  tweens.CreateSequence()
      .Append(Linear(scale, 1.5f, 0.5f))
      .AppendInterval(0.5f)
      .SetLoops(-1)
      .SetId("breath");
  // One loop lasts 1 s, so 0.25 s of the 0.5 s rise has passed: 1 + 0.5 * 0.5 = 1.25.
  Run(2.25f);  // third loop, half way up
  EXPECT_FLOAT_EQ(scale, 1.25f);
  for (TweenHandle h : tweens.TweensById("breath")) {
    // Goto writes the start value back before the kill. Kill alone would leave scale at 1.25.
    h.Goto(0.0f);
    h.Kill();
  }
  EXPECT_FLOAT_EQ(scale, 1.0f);
  EXPECT_FALSE(tweens.IsTweening(TweenId("breath")));
}

TEST_F(SequenceTest, YoyoSequencePlaysBackAndCallbacksRunEveryLoop) {
  float a = 0.0f;
  tweens.CreateSequence().Append(Linear(a, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
  int calls = 0;
  tweens.CreateSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(3);
  // The yoyo sequence is halfway through its way back, and the callback has run at 0.5, 1.0 and
  // 1.5, its final loop included.
  Run(1.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(calls, 3);
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(calls, 3);
}

TEST_F(SequenceTest, TheSequenceOwnsItsNestedTweens) {
  float a = 0.0f, b = 0.0f;
  TweenHandle nestedA = Linear(a, 1.0f, 1.0f);
  TweenHandle nestedB = Linear(b, 1.0f, 1.0f);
  SequenceHandle seq = tweens.CreateSequence().Append(nestedA).Append(nestedB);
  EXPECT_TRUE(nestedA.IsNested());
  // A nested handle does not take the kill, so the tween stays active and keeps moving with its
  // sequence.
  nestedA.Kill();  // commands go through the sequence
  EXPECT_TRUE(nestedA.IsActive());
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // The refused tween is not lost: it stays in the manager as a top-level tween, which is why one
  // is still active after the kill below.
  seq.Append(Linear(b, 2.0f, 1.0f));  // too late: it has started
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  seq.Kill();
  EXPECT_FALSE(nestedA.IsActive());
  EXPECT_FALSE(nestedB.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1u) << "only the tween appended too late is left, on its own";
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RestartRewindsChildrenAndReplaysCallbacks) {
  float a = 0.0f;
  int calls = 0;
  // Without auto-kill off, the sequence would be gone after its first run and Restart would have
  // nothing to act on.
  SequenceHandle seq =
      tweens.CreateSequence().Append(Linear(a, 1.0f, 1.0f)).AppendCallback([&] { ++calls; }).SetAutoKill(false);
  Run(1.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(calls, 1);
  seq.Restart();
  EXPECT_FLOAT_EQ(a, 0.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsTheRest) {
  float a = 0.0f;
  int late = 0;
  SequenceHandle seq;
  // Both callbacks sit at time 0 and run in the order they were added, so the first kills the
  // sequence before the second gets its turn. seq is captured by reference because it is assigned
  // only after the chain is built.
  seq = tweens.CreateSequence()
            .AppendCallback([&] { seq.Kill(); })
            .InsertCallback(0.0f, [&] { ++late; })
            .Append(Linear(a, 1.0f, 1.0f));
  Run(0.5f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(late, 0);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, DeadTargetOfTheSequenceEndsItAndANestedOneOnlyFreezesThatTween) {
  int owner = 0, part = 0;
  ObjectId ownerId = registry.Register(&owner), partId = registry.Register(&part);
  float a = 0.0f, b = 0.0f;
  SequenceHandle seq = tweens.CreateSequence()
                           .Append(Linear(a, 1.0f, 1.0f).SetTarget(partId))
                           .Join(Linear(b, 1.0f, 1.0f))
                           .SetTarget(ownerId);
  Run(0.25f);
  // Only a is bound to the part, so it stays at 0.25 while b goes on to 0.5 within the same
  // sequence.
  registry.Release(partId);
  Run(0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // The owner is the target of the whole sequence, so the next update ends it before b can move on
  // to 0.75.
  registry.Release(ownerId);
  Run(0.25f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FLOAT_EQ(b, 0.5f);
}

}  // namespace
}  // namespace orbix
