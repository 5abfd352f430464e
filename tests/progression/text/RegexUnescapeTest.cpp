#include "progression/text/RegexUnescape.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

using namespace std::string_literals;

TEST(RegexUnescape, ExpandsEscapes) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"plain text", "plain text"},
      {"line\\nbreak", "line\nbreak"},
      {"\\t\\r\\f\\v\\a\\b\\e", "\t\r\f\v\a\b\x1B"},
      {"back\\\\slash \\\"quoted\\\" \\{0\\}", "back\\slash \"quoted\" {0}"},
      {"\\u4e2d\\u6587", "中文"},
      {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
      {"\\uD83Dx", "\xEF\xBF\xBDx"},  // a lone surrogate
      {"\\x41\\xe9", "A\xC3\xA9"},
      {"\\101\\0z", "A\0z"s},
      {"\\400", "\0"s},  // octal cut to a byte
      {"\\cA\\cz", "\x01\x1A"},
      {"\\中", "中"},
      {"end\\", "end"},
  };
  for (const auto& [in, out] : cases) {
    auto result = RegexUnescape(in);
    ASSERT_TRUE(result.has_value()) << in;
    EXPECT_EQ(*result, out) << in;
  }
}

TEST(RegexUnescape, RejectsUnknownOrShortEscapes) {
  for (std::string_view in : {"\\q", "\\8", "\\_", "\\x4", "\\u12g4", "\\c", "\\c1"})
    EXPECT_FALSE(RegexUnescape(in).has_value()) << in;
}

}  // namespace
}  // namespace orbix
