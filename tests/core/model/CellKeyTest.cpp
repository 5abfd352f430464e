#include "core/model/CellKey.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace orbix {
namespace {

// An independent two-decimal text: the decimal expansion of the float (glibc prints exact
// digits; 40 places are exact for every value that can sit near a tie), rounded half away
// from zero by hand, without a minus sign on zero.
std::string ReferenceCoord(float v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.40f", double(v));
  std::string s(buf);
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t dot = s.find('.');
  std::string digits = s.substr(0, dot) + s.substr(dot + 1, 2);  // whole part + two decimals
  bool roundUp = s[dot + 3] >= '5';
  if (roundUp) {
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
    if (i < 0)
      digits.insert(0, "1");
    else
      ++digits[size_t(i)];
  }
  std::string text = digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

std::string Reference(glm::vec3 p) {
  return "(" + ReferenceCoord(p.x) + ", " + ReferenceCoord(p.y) + ", " + ReferenceCoord(p.z) + ")";
}

TEST(CellKeyTest, TextOfTrickyValues) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.005f, "0.00"},    // stored as 0.00499999989
      {-0.005f, "0.00"},   // rounds to zero: no minus sign
      {1.125f, "1.13"},    // an exact tie goes away from zero ("%.2f" gives 1.12)
      {-1.125f, "-1.13"},
      {0.125f, "0.13"},
      {2.675f, "2.67"},    // stored as 2.67499995
      {-2.5f, "-2.50"},
      {1e-7f, "0.00"},
      {-0.0f, "0.00"},
      {99.995f, "100.00"},  // stored as 99.9950027: carries into the whole part
      {-3.0f, "-3.00"},
      {1234567.5f, "1234567.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string expected = std::string("(") + c.text + ", 1.00, " + c.text + ")";
    EXPECT_EQ(CellKey::ToText({c.value, 1.0f, c.value}), expected);
    EXPECT_EQ(Reference({c.value, 1.0f, c.value}), expected);
    EXPECT_EQ(CellKey::From({c.value, 1.0f, c.value}).Text(), expected);
  }
  EXPECT_EQ(CellKey::ToText({1.0f, -2.5f, 0.0f}), "(1.00, -2.50, 0.00)");
}

TEST(CellKeyTest, KeysAreEqualExactlyWhenTextsAgree) {
  // Values crowd around ties and zero, where a rounding slip shows; neighbouring floats of
  // each value are paired with it.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> hundredths(-100000, 100000);
  std::vector<float> values = {0.005f, -0.005f, 1.125f, 2.675f, -2.5f, 1e-7f, -1e-7f, 0.0f, -0.0f, 0.015f, -0.015f};
  for (int i = 0; i < 2000; ++i) {
    float tie = (float(hundredths(rng)) + 0.5f) / 100.0f;
    values.push_back(tie);
    values.push_back(float(hundredths(rng)) / 8.0f);  // eighths: exact binary ties
  }
  size_t checked = 0;
  for (float v : values) {
    for (float w : {v, std::nextafter(v, 1e9f), std::nextafter(v, -1e9f), std::nextafter(std::nextafter(v, 1e9f), 1e9f)}) {
      glm::vec3 a{v, 0.5f, -v};
      glm::vec3 b{w, 0.5f, -w};
      std::string ta = CellKey::ToText(a);
      std::string tb = CellKey::ToText(b);
      ASSERT_EQ(ta, Reference(a));
      ASSERT_EQ(tb, Reference(b));
      ASSERT_EQ(CellKey::From(a) == CellKey::From(b), ta == tb) << ta << " vs " << tb;
      ++checked;
    }
  }
  EXPECT_GT(checked, 16000u);
}

TEST(CellKeyTest, NeighbourCellsHashApart) {
  std::unordered_set<size_t> hashes;
  for (int x = -10; x < 10; ++x)
    for (int y = -10; y < 10; ++y)
      for (int z = -10; z < 10; ++z) hashes.insert(CellKey::From({float(x), float(y), float(z)}).Hash());
  EXPECT_EQ(hashes.size(), 8000u);
}

TEST(CellKeyTest, OutOfDomainSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(CellKey::From({3e10f, 0, 0}), CellKey::From({inf, 0, 0}));
  EXPECT_NE(CellKey::From({inf, 0, 0}), CellKey::From({-inf, 0, 0}));
  EXPECT_EQ(CellKey::ToText({3e10f, 0, 0}), "(30000001024.00, 0.00, 0.00)");
  EXPECT_EQ(CellKey::ToText({std::nanf(""), 0, 0}), "(NaN, 0.00, 0.00)");
}

}  // namespace
}  // namespace orbix
