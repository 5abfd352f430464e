/*
 * Feeds JSON text to the two level parsers and checks the optional they return: a value for
 * well-formed input of the right shape, nothing otherwise. ParseNormal takes an array of entries,
 * ParseBoss an object that wraps such an array with a rotation and a scale. Accepted and rejected
 * spellings are listed in tables, and a bulk comparison with nlohmann::json guards number
 * conversion.
 */
#include "core/model/LevelFileParser.h"

#include <random>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orbix {
namespace {

TEST(LevelFileParserTest, AcceptsWhateverJsonAllows) {
  struct Case {
    const char* json;
    std::vector<LevelData> expected;
  };
  const Case cases[] = {
      {"[]", {}},
      {" \r\n\t[ ] \n", {}},
      {R"([{"P":[1,2,3],"T":4}])", {{{1, 2, 3}, 4}}},
      {R"([ { "T" : 6 , "P" : [ -1.5 , 0.25 , 1e1 ] } ])", {{{-1.5f, 0.25f, 10.0f}, 6}}},
      {R"([{"P":[0,0,0]}])", {{{0, 0, 0}, 0}}},  // no T: places nothing
      {R"([{"\u0050":[0,-0,2E-1],"T":3.0,"x":{"a":[true,false,null,"s\"\\\/\n\u00e9\ud83d\ude00"]}}])",
       {{{0, 0, 0.2f}, 3}}},
      {R"([{"P":[9,9,9],"T":1,"P":[1,1,1],"T":2}])", {{{1, 1, 1}, 2}}},  // the last one counts
      {R"([{"P":[1,1,1],"T":7},{"P":[2,2,2],"T":-3}])", {{{1, 1, 1}, 7}, {{2, 2, 2}, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto parsed = LevelFileParser::ParseNormal(c.json);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
  }
}

TEST(LevelFileParserTest, RejectsMalformedInput) {
  // A hundred balanced arrays are valid JSON, and unknown members are otherwise skipped, so only
  // the nesting depth can make the parser refuse this text.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // These are std::string values because the last one holds a NUL: 21 characters of valid text
  // plus the NUL make the length 22, and a plain C string would end before it. The T of 3000000000
  // is refused because it lies above the 32-bit maximum of 2147483647.
  const std::string cases[] = {
      "",
      "   ",
      "{}",                                    // a boss object is not a normal file
      "null",
      "[",
      R"([{"P":[1,2,3],"T":1})",               // unterminated
      R"([{"P":[1,2,3],"T":1},])",             // trailing comma
      R"([{"P":[1,2,3],"T":1,}])",
      R"([{"T":1}])",                          // no position
      R"([{}])",
      R"([{"P":[1,2],"T":1}])",
      R"([{"P":[1,2,3,4],"T":1}])",
      R"([{"P":null,"T":1}])",
      R"([{"P":[1,2,3],"T":null}])",
      R"([{"P":[1,2,3],"T":1.5}])",
      R"([{"P":[1,2,3],"T":3000000000}])",
      R"([{"P":[1,2,"3"],"T":1}])",
      R"([{"P":[01,2,3],"T":1}])",
      R"([{"P":[1.,2,3],"T":1}])",
      R"([{"P":[.5,2,3],"T":1}])",
      R"([{"P":[+1,2,3],"T":1}])",
      R"([{"P":[1e,2,3],"T":1}])",
      R"([{"P":[NaN,2,3],"T":1}])",
      R"([{"P":[1e39,2,3],"T":1}])",           // beyond a float
      R"([{"P":[1e400,2,3],"T":1}])",
      R"([{"P":[1,2,3],"T":1}] x)",            // trailing text
      R"([{"P":[1,2,3],"T":1}][])",
      R"([{'P':[1,2,3],"T":1}])",
      R"([{"P":[1,2,3],"T":1,"x":"a)" "\x01" R"("}])",  // raw control character
      R"([{"P":[1,2,3],"T":1,"x":"\q"}])",
      R"([{"P":[1,2,3],"T":1,"x":"\ud800"}])",  // lone surrogate
      R"([{"P":[1,2,3],"T":1,"x":"\u12"}])",
      R"([{"P":[1,2,3],"T":1,"x":tru}])",
      "[{\"P\":[1,2,3],\"T\":1,\"x\":" + deep + "}]",
      std::string("[{\"P\":[1,2,3],\"T\":1}]\0", 22),
  };
  for (const std::string& json : cases) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(LevelFileParser::ParseNormal(json).has_value());
  }
  // Every proper prefix of a valid file is malformed.
  const std::string valid = R"([{"P":[1.25,-2,3e0],"T":1},{"T":2,"P":[0,0,0]}])";
  // Checked first, so that the failures below come from the cut and not from the text itself.
  ASSERT_TRUE(LevelFileParser::ParseNormal(valid).has_value());
  // Each view ends in the middle of a longer buffer, so a parser that read past its given length
  // would find the rest of the valid text and wrongly accept it.
  for (size_t n = 0; n < valid.size(); ++n)
    EXPECT_FALSE(LevelFileParser::ParseNormal(std::string_view(valid).substr(0, n)).has_value()) << n;
}

TEST(LevelFileParserTest, NumbersMatchTheJsonLibrary) {
  // The short-decimal fast path must give the floats a full conversion gives.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  // One draw sets the number of decimals printed, from 0 to 17; another, reduced to 0 to 6, sets
  // the power of ten to divide by. A draw of 8 divides by 10. The mix covers short decimals as
  // well as ones with many digits.
  std::uniform_int_distribution<int> precision(0, 17);
  std::string json = "[";
  for (int i = 0; i < 3000; ++i) {
    if (i) json += ',';
    auto number = [&] { return fmt::format("{:.{}f}", wide(rng) / std::pow(10.0, precision(rng) % 7), precision(rng)); };
    json += fmt::format(R"({{"P":[{},{},{}],"T":{}}})", number(), number(), number(), i % 11);
  }
  json += "]";
  auto parsed = LevelFileParser::ParseNormal(json);
  ASSERT_TRUE(parsed.has_value());
  auto reference = nlohmann::json::parse(json).get<std::vector<LevelData>>();
  ASSERT_EQ(parsed->size(), reference.size());
  // Compared with ==, not within a tolerance, because a fast path that is off by one float step
  // would move positions away from what the library reads.
  for (size_t i = 0; i < reference.size(); ++i) ASSERT_EQ((*parsed)[i], reference[i]) << i;
}

TEST(LevelFileParserTest, BossFile) {
  struct Case {
    const char* json;
    bool valid;
    // Tells a missing list from an empty one: "dts":[] sets it with a count of 0, while an absent
    // or null dts leaves it false and the file still valid.
    bool hasDts = false;
    size_t count = 0;
    std::array<float, 3> rotate{};
    float scale = 1.0f;
  };
  // Absent members keep their defaults, a zero rotation and a scale of 1. Null is tolerated for
  // dts but not for initScale, and one bad entry inside dts rejects the whole file.
  const Case cases[] = {
      {R"({"dts":[{"P":[1,2,3],"T":1}],"rotate":[10,20,30],"initScale":0.5})", true, true, 1, {10, 20, 30}, 0.5f},
      {R"({"initScale":2,"rotate":[0,45,0],"dts":[]})", true, true, 0, {0, 45, 0}, 2.0f},
      {R"({"dts":[{"P":[1,2,3],"T":1}]})", true, true, 1, {0, 0, 0}, 1.0f},
      {R"({"rotate":[1,2,3]})", true, false, 0, {1, 2, 3}, 1.0f},
      {R"({"dts":null,"extra":[1,{"a":2}]})", true, false, 0, {0, 0, 0}, 1.0f},
      {"{}", true, false, 0, {0, 0, 0}, 1.0f},
      {R"([{"P":[1,2,3],"T":1}])", false},
      {R"({"dts":[{"P":[1,2,3],"T":1}],"rotate":[1,2]})", false},
      {R"({"dts":[],"initScale":null})", false},
      {R"({"dts":[{"T":1}]})", false},
      {R"({"dts":[]}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto file = LevelFileParser::ParseBoss(c.json);
    ASSERT_EQ(file.has_value(), c.valid);
    // Invalid cases hold no value, so they have to stop here before the optional is dereferenced.
    if (!file) continue;
    EXPECT_EQ(file->hasDts, c.hasDts);
    EXPECT_EQ(file->data.dts.size(), c.count);
    EXPECT_EQ(file->data.rotate, c.rotate);
    EXPECT_EQ(file->data.initScale, c.scale);
  }
}

}  // namespace
}  // namespace orbix
