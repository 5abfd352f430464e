#include "shell/platform/ScheduleThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shell/platform/Loom.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

using namespace std::chrono_literals;

template <typename F>
bool WaitFor(F done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

TEST(ScheduleThread, FromAWorkerTheCallbackRunsOnATimerWorkerUnlessCancelled) {
  std::atomic<bool> cancelledRan{false};
  std::atomic<bool> ran{false};
  std::thread::id caller;
  std::atomic<std::thread::id> ranOn{};
  std::thread worker([&] {
    caller = std::this_thread::get_id();
    ScheduleHandle cancelled = ScheduleThread::Delay(0.05f, [&] { cancelledRan = true; });
    cancelled.Cancel();
    ScheduleThread::Delay(0.05f, [&] {
      ranOn = std::this_thread::get_id();
      ran = true;
    });
  });
  worker.join();
  EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
  EXPECT_NE(ranOn.load(), std::this_thread::get_id());
  EXPECT_NE(ranOn.load(), caller);
  std::this_thread::sleep_for(50ms);  // the cancelled one was due at the same time
  EXPECT_FALSE(cancelledRan);
  ScheduleThread::Shutdown();
}

TEST(ScheduleThread, FromTheMainThreadTheCallbackComesThroughLoom) {
  testing::TestEngine engine;
  Loom::Initialize();
  std::thread::id ranOn;
  bool cancelledRan = false;
  ScheduleThread::Delay(0.02f, [&] { ranOn = std::this_thread::get_id(); });
  ScheduleHandle late = ScheduleThread::Delay(0.02f, [&] { cancelledRan = true; });

  // Due on the timer, but nothing runs until the main thread steps.
  ASSERT_TRUE(WaitFor([&] { return ScheduleThread::PendingCount() == 0 && Loom::Current()->PendingCount() == 2; }));
  EXPECT_EQ(ranOn, std::thread::id());
  late.Cancel();  // handed over already, not yet run: still prevented
  engine.Get().Step(0.016f);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(cancelledRan);
  ScheduleThread::Shutdown();
}

TEST(ScheduleThread, MainThreadDelayOutlivingItsLoomIsDropped) {
  std::atomic<bool> ran{false};
  {
    testing::TestEngine engine;
    Loom::Initialize();
    ScheduleThread::Delay(0.05f, [&] { ran = true; });
  }
  testing::TestEngine next;
  Loom::Initialize();
  EXPECT_TRUE(WaitFor([&] { return ScheduleThread::PendingCount() == 0; }));
  next.Get().Step(0.016f);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Loom::Current()->PendingCount(), 0u);
  ScheduleThread::Shutdown();
}

}  // namespace
}  // namespace orbix
