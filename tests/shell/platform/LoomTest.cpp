#include "shell/platform/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

using namespace std::chrono_literals;

// Polls `done` for up to two seconds of real time (sanitizer builds are slow).
template <typename F>
bool WaitFor(F done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

TEST(Loom, DelayedCallbackRunsInTheFirstFrameAtLeastThatMuchEngineTimeLater) {
  struct Case {
    float dt;
    uint64_t expectedFrame;
  };
  // 0.2 s frames reach 0.5 s only in frame 3 (t = 0.6); 0.25 s frames exactly in frame 2.
  for (Case c : {Case{0.2f, 3}, Case{0.25f, 2}}) {
    testing::TestEngine engine;
    Loom::Initialize();
    uint64_t ranInFrame = 0;
    Loom::QueueOnMainThread([&] { ranInFrame = engine.Get().Time().frameCount; }, 0.5f);
    for (int i = 0; i < 4; ++i) engine.Get().Step(c.dt);
    EXPECT_EQ(ranInFrame, c.expectedFrame) << "dt " << c.dt;
  }
}

TEST(Loom, CallbackQueuedByACallbackRunsOneFrameLater) {
  testing::TestEngine engine;
  Loom::Initialize();
  std::vector<std::string> ran;
  Loom::QueueOnMainThread([&] {
    ran.push_back("first");
    Loom::QueueOnMainThread([&] { ran.push_back("second"); });
  });
  engine.Get().Step(0.016f);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  engine.Get().Step(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(Loom, WorkerCallbacksRunOnTheMainThreadInTheNextFrame) {
  testing::TestEngine engine;
  Loom::Initialize();
  engine.Get().Step(1.0f);  // engine time 1: the last frame a worker sees
  std::thread::id ranOn;
  std::vector<int> order;
  std::thread worker([&] {
    EXPECT_FALSE(Loom::IsMainThread());
    Loom::QueueOnMainThread([&] {
      ranOn = std::this_thread::get_id();
      order.push_back(1);
    });
    Loom::QueueOnMainThread([&] { order.push_back(2); });
    Loom::QueueOnMainThread([&] { order.push_back(3); }, 0.5f);  // due at 1.5
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  engine.Get().Step(0.25f);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  engine.Get().Step(0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Loom, NinthRunAsyncWaitsForAFreeSlot) {
  testing::TestEngine engine;
  Loom::Initialize();
  std::counting_semaphore<16> release(0);
  std::atomic<int> finished{0};
  auto longAction = [&] {
    release.acquire();
    ++finished;
  };
  for (int i = 0; i < Loom::maxThreads; ++i) Loom::RunAsync(longAction);
  EXPECT_EQ(Loom::NumThreads(), 8);

  std::atomic<bool> ninthReturned{false};
  std::thread caller([&] {
    Loom::RunAsync(longAction);
    ninthReturned = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(ninthReturned);

  release.release();  // one of the eight ends
  EXPECT_TRUE(WaitFor([&] { return ninthReturned.load(); }));
  caller.join();
  release.release(8);
  EXPECT_TRUE(WaitFor([&] { return finished.load() == 9 && Loom::NumThreads() == 0; }));
}

TEST(Loom, DisabledInstanceIsReplacedOnNextUse) {
  testing::TestEngine engine;
  Loom* first = Loom::Initialize();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Owner().Name(), "Loom");
  bool ranOnOld = false;
  Loom::QueueOnMainThread([&] { ranOnOld = true; });
  first->SetEnabled(false);

  Loom* second = Loom::Current();
  EXPECT_NE(second, first);
  bool ranOnNew = false;
  Loom::QueueOnMainThread([&] { ranOnNew = true; });
  engine.Get().Step(0.016f);
  EXPECT_TRUE(ranOnNew);
  EXPECT_FALSE(ranOnOld);  // a disabled Loom is not stepped
}

}  // namespace
}  // namespace orbix
