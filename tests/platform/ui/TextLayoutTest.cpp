/*
 * Checks line breaking, best fit, truncation, alignment, rich text stripping and UTF-8 decoding.
 * Most layout tests go through LayOut, which measures with FakeMetrics so that every width can be
 * worked out by hand, and Lines then turns the resulting byte ranges back into strings.
 */
#include "platform/desktop/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextCharMetrics.h"

namespace orbix {
namespace {

// Monospaced: ASCII is half the font size wide, anything else (CJK) a full size.
class FakeMetrics : public TextMetrics {
 public:
  int Width(std::string_view s, int size) override {
    int w = 0;
    // Decode stores the character's byte length in n, which is also the loop's step, so it must be
    // at least 1 or the loop would not end. At size 10, "A关" is 5 + 10 = 15 wide.
    for (size_t i = 0, n = 0; i < s.size(); i += n) w += TextCharMetrics::Decode(s, i, &n) < 0x80 ? size / 2 : size;
    return w;
  }
  int LineHeight(int size) override { return size + 2; }
};

// begin and length are byte offsets, so text must be the very string that was laid out.
std::vector<std::string> Lines(std::string_view text, const TextLayoutResult& r) {
  std::vector<std::string> out;
  for (const TextLayoutLine& l : r.lines) out.emplace_back(text.substr(l.begin, l.length));
  return out;
}

TextLayoutResult LayOut(std::string_view text, TextLayoutParams p) {
  FakeMetrics metrics;
  TextLayoutResult r;
  TextLayout::Layout(text, p, metrics, r);
  return r;
}

TEST(TextLayoutTest, WrapsAtSpacesAroundCjkAndKeepsPunctuationOnItsLine) {
  struct Row {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // Font size 10: ASCII 5 px, CJK 10 px per character.
  const Row rows[] = {
      {"hello big world", 50, {"hello big", "world"}},
      {"hello big world", 100, {"hello big world"}},
      {"一二三四五六", 30, {"一二三", "四五六"}},
      {"一二，三四", 30, {"一二，", "三四"}},   // "，" cannot start a line...
      {"一二三，四", 30, {"一二", "三，四"}},   // ...so it takes the character before along
      {"买（金币）", 20, {"买", "（金", "币）"}},  // "（" stays with what follows, "）" with what precedes
      {"Level 12关卡", 35, {"Level", "12关卡"}},
      {"abcdefghij", 25, {"abcde", "fghij"}},  // a word longer than the line is cut
      {"one\n\ntwo", 100, {"one", "", "two"}},
  };
  // The height of 1000 leaves width as the only limit. At width 50, "hello big" takes 45 and
  // adding " world" would make 75, so the line breaks there and the space belongs to neither line.
  for (const Row& row : rows) {
    TextLayoutParams p;
    p.fontSize = 10;
    p.maxWidth = row.width;
    p.maxHeight = 1000;
    const TextLayoutResult r = LayOut(row.text, p);
    EXPECT_EQ(Lines(row.text, r), row.lines) << row.text << " @" << row.width;
    for (const TextLayoutLine& l : r.lines) EXPECT_LE(l.width, row.width) << row.text;
  }
}

TEST(TextLayoutTest, OverflowModeKeepsOnlyExplicitBreaks) {
  TextLayoutParams p;
  p.fontSize = 10;
  p.maxWidth = 20;
  p.wrap = false;
  const TextLayoutResult r = LayOut("a long line\nnext", p);
  EXPECT_EQ(Lines("a long line\nnext", r), (std::vector<std::string>{"a long line", "next"}));
  // The widest line has 11 characters of 5 px, well past the maxWidth of 20, which does not matter
  // with wrap off.
  EXPECT_EQ(r.width, 55);
  EXPECT_EQ(r.height, 12 + 12);
}

// Eight CJK characters fit on one line of 200 px up to size 25. At 27 they would be 216 wide, and
// two lines of 29 are 58 high, over the limit of 50.
TEST(TextLayoutTest, BestFitShrinksUntilTheBlockFits) {
  TextLayoutParams p;
  p.fontSize = 40;
  p.maxWidth = 200;
  p.maxHeight = 50;  // one line of size <= 48
  p.bestFit = true;
  p.minFontSize = 10;
  const TextLayoutResult r = LayOut("一二三四五六七八", p);  // 320 px at 40
  EXPECT_LT(r.fontSize, 40);
  EXPECT_GE(r.fontSize, 10);
  EXPECT_LE(r.height, 50);
  EXPECT_LE(r.width, 200);
  // The largest size that fits: one step larger would not.
  const int bigger = r.fontSize + std::max(1, r.fontSize / 10);
  // Laid out again at the larger size with bestFit off, so that the size is taken as given and the
  // block has to break a limit.
  p.bestFit = false;
  p.fontSize = bigger;
  const TextLayoutResult tooBig = LayOut("一二三四五六七八", p);
  EXPECT_TRUE(tooBig.height > 50 || tooBig.width > 200) << "size " << bigger << " would have fitted";

  // Without room for even the minimum size it stops there.
  p.bestFit = true;
  p.fontSize = 40;
  p.maxHeight = 5;
  // A line at the minimum size is 12 high and still exceeds 5. The minimum wins over the height
  // limit.
  EXPECT_EQ(LayOut("一二三四五六七八", p).fontSize, 10);
}

TEST(TextLayoutTest, TruncateDropsLinesBelowTheRectAndSpacingSetsTheAdvance) {
  TextLayoutParams p;
  p.fontSize = 10;
  p.maxWidth = 10;
  p.maxHeight = 30;
  p.truncate = true;
  p.lineSpacing = 1.5f;
  const TextLayoutResult r = LayOut("一二三四", p);
  // The line height of 12 times 1.5. Spacing stretches the distance between line tops but not the
  // last line, hence the height 18 + 12 = 30.
  EXPECT_EQ(r.lineAdvance, 18);
  ASSERT_EQ(r.lines.size(), 2u);  // 0 and 18 fit (18 + 12 = 30), 36 does not
  EXPECT_EQ(r.height, 30);
}

TEST(TextLayoutTest, BlocksAndLinesAlignByAnchor) {
  const UIRect rect{{100, 200}, {300, 100}};
  const glm::vec2 block{100, 40};
  // y points up and the origin is the block's lower-left corner: the upper anchor gives 200 + 100
  // - 40 = 260, the middle one 200 + (100 - 40) / 2 = 230.
  EXPECT_EQ(TextCharLayout::BlockOrigin(TextAnchor::UpperLeft, rect, block), glm::vec2(100, 260));
  EXPECT_EQ(TextCharLayout::BlockOrigin(TextAnchor::MiddleCenter, rect, block), glm::vec2(200, 230));
  EXPECT_EQ(TextCharLayout::BlockOrigin(TextAnchor::LowerRight, rect, block), glm::vec2(300, 200));
  // A 60 px line in a 100 px block has 40 px to spare: none, half or all of it goes to the left.
  EXPECT_EQ(TextCharLayout::LineOffset(TextAnchor::UpperLeft, 100, 60), 0);
  EXPECT_EQ(TextCharLayout::LineOffset(TextAnchor::MiddleCenter, 100, 60), 20);
  EXPECT_EQ(TextCharLayout::LineOffset(TextAnchor::LowerRight, 100, 60), 40);
}

// Only recognised tags are removed. The bold flag reports whether a <b> was seen, and callers may
// leave it out.
TEST(TextLayoutTest, RichTextTagsAreRemovedAndOtherAngleBracketsKept) {
  bool bold = false;
  EXPECT_EQ(TextLayout::StripRichText("<color=#FF0000>+5</color> coins", &bold), "+5 coins");
  EXPECT_FALSE(bold);
  EXPECT_EQ(TextLayout::StripRichText("<b>WIN</b>", &bold), "WIN");
  EXPECT_TRUE(bold);
  EXPECT_EQ(TextLayout::StripRichText("1 < 2 <size=40>x</size>"), "1 < 2 x");
  EXPECT_EQ(TextLayout::StripRichText("<unknown>"), "<unknown>");
}

TEST(TextLayoutTest, DecodeReadsUtf8AndSurvivesBrokenBytes) {
  size_t n = 0;
  EXPECT_EQ(TextCharMetrics::Decode("关", 0, &n), U'关');
  EXPECT_EQ(n, 3u);
  const std::string broken = "\xE5\x85";  // a cut three-byte sequence
  // Bad input yields the replacement character and uses up one byte, so a scan resumes at the next
  // byte and still moves forward.
  EXPECT_EQ(TextCharMetrics::Decode(broken, 0, &n), char32_t(0xFFFD));
  EXPECT_EQ(n, 1u);
}

}  // namespace
}  // namespace orbix
