#include "engine/core/JsonNumber.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(JsonNumberTest, OnlyValuesTheFieldCanHoldAreRead) {
  struct Case {
    const char* json;
    bool intOk;
    bool floatOk;
  } cases[] = {
      {"7", true, true},           {"-2147483648", true, true}, {"2147483648", false, true},
      {"18446744073709551615", false, true},                   {"1.5", false, true},
      {"-4e42", false, false},     {"1e40", false, false},      {"3.4e38", false, true},
      {"\"3\"", false, false},     {"true", false, false},      {"null", false, false},
  };
  for (const Case& c : cases) {
    const nlohmann::json j = nlohmann::json::parse(c.json);
    int32_t i = -1;
    float f = -1.0f;
    EXPECT_EQ(ReadJsonNumber(j, i), c.intOk) << c.json;
    EXPECT_EQ(ReadJsonNumber(j, f), c.floatOk) << c.json;
    if (!c.intOk) {
      EXPECT_EQ(i, -1) << "a refused value leaves the field alone: " << c.json;
    }
  }
  int32_t steps = 0;
  EXPECT_THROW(GetJsonNumber(nlohmann::json::parse("1e40"), steps), nlohmann::json::exception);
}

}  // namespace
}  // namespace orbix
