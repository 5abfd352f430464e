#include "engine/events/EventBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/alloc/AllocationCounter.h"

namespace orbix {
namespace {

struct Ping {
  int value = 0;
};
struct Pong {
  int value = 0;
};

class Listener {
 public:
  explicit Listener(std::vector<std::string>& log) : _log(log) {}
  void OnPing(const Ping& e) { _log.push_back("member " + std::to_string(e.value)); }

 private:
  std::vector<std::string>& _log;
};

class EventBusTest : public ::testing::Test {
 public:  // the table rows below reach in from lambdas
  // Owner keys only; the bus never dereferences them.
  const int a = 0, b = 0, c = 0;
  EventBus bus;
  std::vector<std::string> log;
  void Note(const char* who, const Ping& e) { log.push_back(std::string(who) + " " + std::to_string(e.value)); }
};

TEST_F(EventBusTest, HandlersRunInOrderAndUnregisterByOwner) {
  bus.Register<Ping>(&a, [&](const Ping& e) { Note("a", e); });
  bus.Register<Ping>(&b, [&](const Ping& e) { Note("b", e); });
  bus.Register<Ping>(&a, [&](const Ping& e) { Note("a2", e); });
  bus.Register<Pong>(&a, [&](const Pong&) { log.push_back("pong"); });
  bus.Send(Ping{1});
  bus.Unregister<Ping>(&a);
  bus.Send(Ping{2});
  bus.Send(Pong{});
  EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "a2 1", "b 2", "pong"}));
  EXPECT_EQ(bus.HandlerCount<Ping>(), 1u);

  bus.UnregisterAll(&a);
  EXPECT_EQ(bus.HandlerCount<Pong>(), 0u);
  bus.Send(Ping{3});  // a type nobody listens to any more is fine, as is one never seen
  bus.Send(3.5);
  EXPECT_EQ(log.back(), "b 3");
}

TEST_F(EventBusTest, MemberHandlersAndTokens) {
  Listener listener(log);
  bus.Register(&listener, &Listener::OnPing);
  EventToken token = bus.Subscribe<Ping>([&](const Ping& e) { Note("token", e); });
  bus.UnregisterAll(nullptr);  // must not reach the ownerless token handlers
  bus.Send(Ping{1});
  EXPECT_TRUE(bus.Unsubscribe(token));
  EXPECT_FALSE(bus.Unsubscribe(token)) << "a spent token does nothing";
  EXPECT_FALSE(bus.Unsubscribe(EventToken{}));
  bus.Unregister<Ping>(&listener);
  bus.Send(Ping{2});
  EXPECT_EQ(log, (std::vector<std::string>{"member 1", "token 1"}));
}

// Each row changes the handler list from inside a handler during one Send, then sends again.
TEST_F(EventBusTest, ChangingHandlersDuringASend) {
  struct Row {
    const char* name;
    std::function<void(EventBusTest&)> setUp;
    std::vector<std::string> expected;
    size_t handlersAfter;
  };
  const Row rows[] = {
      {"handler unregisters itself",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           t.bus.Unregister<Ping>(&t.a);
         });
         t.bus.Register<Ping>(&t.b, [&t](const Ping& e) { t.Note("b", e); });
       },
       {"a 1", "b 1", "b 2"}, 1},
      {"handler unregisters a later one",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           t.bus.Unregister<Ping>(&t.b);
         });
         t.bus.Register<Ping>(&t.b, [&t](const Ping& e) { t.Note("b", e); });
       },
       {"a 1", "a 2"}, 1},
      {"handler registers a new one: it misses the current event",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           if (e.value == 1) t.bus.Register<Ping>(&t.b, [&t](const Ping& e2) { t.Note("b", e2); });
         });
       },
       {"a 1", "a 2", "b 2"}, 2},
      {"unregister then register leaves exactly one",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           t.bus.Unregister<Ping>(&t.a);
           t.bus.Register<Ping>(&t.a, [&t](const Ping& e2) { t.Note("a'", e2); });
         });
       },
       {"a 1", "a' 2"}, 1},
      {"handler sends again: the nested send reaches everyone, new handlers included",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           if (e.value == 1) {
             t.bus.Register<Ping>(&t.c, [&t](const Ping& e2) { t.Note("c", e2); });
             t.bus.Send(Ping{10});
           }
         });
         t.bus.Register<Ping>(&t.b, [&t](const Ping& e) { t.Note("b", e); });
       },
       {"a 1", "a 10", "b 10", "c 10", "b 1", "a 2", "b 2", "c 2"}, 3},
      {"handler of one type sends another whose handler unregisters the first",
       [](EventBusTest& t) {
         t.bus.Register<Ping>(&t.a, [&t](const Ping& e) {
           t.Note("a", e);
           t.bus.Send(Pong{e.value});
         });
         t.bus.Register<Ping>(&t.b, [&t](const Ping& e) { t.Note("b", e); });
         t.bus.Register<Pong>(&t.c, [&t](const Pong&) { t.bus.UnregisterAll(&t.b); });
       },
       {"a 1", "a 2"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bus.UnregisterAll(&a);
    bus.UnregisterAll(&b);
    bus.UnregisterAll(&c);
    log.clear();
    row.setUp(*this);
    bus.Send(Ping{1});
    bus.Send(Ping{2});
    EXPECT_EQ(log, row.expected);
    EXPECT_EQ(bus.HandlerCount<Ping>(), row.handlersAfter);
  }
}

TEST_F(EventBusTest, SendingDoesNotAllocate) {
  int total = 0;
  for (int i = 0; i < 8; ++i) bus.Register<Ping>(&a, [&total](const Ping& e) { total += e.value; });
  bus.Send(Ping{1});
  testing::AllocationScope scope;
  for (int i = 0; i < 100; ++i) bus.Send(Ping{1});
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(total, 808);
}

}  // namespace
}  // namespace orbix
