/*
 * Fixes how JSON members become typed analytics parameters and how such values are written as
 * text. A number keeps its integer or real kind, and a list is carried as its JSON text.
 */
#include "ads/services/AnalyticParams.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(AnalyticParams, JsonMembersKeepTheirKindAndText) {
  // The object keeps its keys sorted; these are named so that order is the listed one.
  const nlohmann::json params = nlohmann::json::parse(
      R"({"a_int": 3, "b_real": 1.5, "c_text": "x", "d_flag": true, "e_list": [1], "f_big": 18446744073709551615})");
  const AnalyticParams converted = AnalyticParamsFromJson(params);
  ASSERT_EQ(converted.size(), 6u);
  // Variants compare equal only when they hold the same alternative, so this also proves that the
  // integer arrives as 64-bit and not 32-bit.
  EXPECT_EQ(converted[0], (std::pair<std::string, AnalyticValue>{"a_int", int64_t(3)}));
  EXPECT_EQ(converted[1], (std::pair<std::string, AnalyticValue>{"b_real", 1.5}));
  EXPECT_EQ(converted[2], (std::pair<std::string, AnalyticValue>{"c_text", std::string("x")}));
  EXPECT_EQ(converted[3], (std::pair<std::string, AnalyticValue>{"d_flag", true}));
  EXPECT_EQ(converted[4], (std::pair<std::string, AnalyticValue>{"e_list", std::string("[1]")}));
  EXPECT_TRUE(std::holds_alternative<double>(converted[5].second)) << "too big for a 64-bit integer";
  // Input that is not an object has no member names, so it yields no parameters.
  EXPECT_TRUE(AnalyticParamsFromJson(nlohmann::json::array({1})).empty());
}

TEST(AnalyticParams, ValuesAsText) {
  // Booleans are written with a capital letter, unlike in JSON, and 0.1 keeps its short form
  // without rounding digits.
  const std::pair<AnalyticValue, const char*> cases[] = {
      {int32_t(-7), "-7"}, {int64_t(1) << 40, "1099511627776"}, {0.5f, "0.5"}, {0.1, "0.1"},
      {true, "True"},      {false, "False"},                    {std::string("a b"), "a b"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(AnalyticValueText(value), text);
}

}  // namespace
}  // namespace orbix
