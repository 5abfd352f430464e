#include "engine/core/NativeBridge.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(NativeBridgeTest, RoutesToTheClassTargetAndRecordsOnlyDeliveredCalls) {
  NativeBridge bridge;
  EXPECT_EQ(bridge.Call("Helper", "Ping"), std::nullopt);
  EXPECT_TRUE(bridge.Calls().empty()) << "a call without a target is not recorded";

  bridge.Register("Helper", [](const NativeCall& call) -> NativeAnswer { return call.method + ":" + call.args.at(0); });
  EXPECT_EQ(bridge.Call("Helper", "Echo", {"a"}), "Echo:a");
  EXPECT_EQ(bridge.Call("Other", "Echo", {"b"}), std::nullopt);
  bridge.Register("Helper", [](const NativeCall&) -> NativeAnswer { return "second"; });
  EXPECT_EQ(bridge.Call("Helper", "Echo", {"c"}), "second") << "registering again replaces the target";

  ASSERT_EQ(bridge.Calls().size(), 2u);
  EXPECT_EQ(bridge.Calls()[1], (NativeCall{"Helper", "Echo", {"c"}}));
  EXPECT_EQ(bridge.CallsTo("Echo").size(), 2u);

  bridge.Unregister("Helper");
  EXPECT_FALSE(bridge.HasTarget("Helper"));
  EXPECT_EQ(bridge.Call("Helper", "Echo", {"d"}), std::nullopt);
}

TEST(NativeBridgeTest, CallLogKeepsTheNewest) {
  NativeBridge bridge;
  bridge.Register("Helper", [](const NativeCall&) { return NativeAnswer{}; });
  for (size_t i = 0; i < NativeBridge::kMaxRecorded + 3; ++i) bridge.Call("Helper", "N", {std::to_string(i)});
  ASSERT_EQ(bridge.Calls().size(), NativeBridge::kMaxRecorded);
  EXPECT_EQ(bridge.Calls().front().args[0], "3");
  EXPECT_EQ(bridge.Calls().back().args[0], std::to_string(NativeBridge::kMaxRecorded + 2));
}

}  // namespace
}  // namespace orbix
