/*
 * Checks where text breaks into lines and where each character's box ends up, using metrics whose
 * widths can be added up by hand. Most tests pass parameters and a result object straight to the
 * layout. The last one starts from a real text component, whose tags are stripped before its rect,
 * alignment and the installed metrics are applied. Line ranges refer to the string that was laid
 * out, so they have to be read against the stripped text there.
 */
#include "engine/ui/TextCharLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCharMetrics.h"
#include "engine/ui/UIControls.h"

namespace orbix {
namespace {

// Lines are stored as byte ranges, so the text given here must be the very string that was laid
// out.
std::vector<std::string> LinesOf(std::string_view text, const TextCharLayoutResult& r) {
  std::vector<std::string> out;
  for (const TextCharLayoutLine& l : r.lines) out.emplace_back(text.substr(l.begin, l.length));
  return out;
}

// The rect starts at the origin and y grows upwards, so the first line of upper-left text hangs
// from y = height.
TextCharLayoutParams Params(float width, float height, int fontSize = 20) {
  TextCharLayoutParams p;
  p.rect = {{0.0f, 0.0f}, {width, height}};
  p.alignment = TextAnchor::UpperLeft;
  p.fontSize = fontSize;
  return p;
}

// Built-in metrics at 20 px: ASCII 9 px, CJK 20 px, lines 24 px.
TEST(TextCharLayoutTest, BreaksLinesLikeTheRenderer) {
  struct Row {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // Width alone does not decide a break. In 50 px "你好" takes 40 and the comma would make 60, but a
  // comma may not start a line, so "好" moves down with it. In the same way an opening bracket may
  // not end a line and moves down to join "金".
  const Row rows[] = {
      {"hello world foo", 90.0f, {"hello", "world foo"}},
      {"你好世界", 50.0f, {"你好", "世界"}},
      {"你好，世界", 50.0f, {"你", "好，", "世界"}},
      {"买（金币）", 50.0f, {"买", "（金", "币）"}},
      {"abcdefghij", 40.0f, {"abcd", "efgh", "ij"}},
      {"ab\n\ncd", 200.0f, {"ab", "", "cd"}},
      {"Tap 这里 now", 50.0f, {"Tap", "这里", "now"}},
  };
  for (const Row& row : rows) {
    TextCharLayoutResult r;
    TextCharLayout::Layout(row.text, Params(row.width, 1000.0f), TextCharMetrics::Default(), r);
    EXPECT_EQ(LinesOf(row.text, r), row.lines) << row.text;
    for (const TextCharLayoutLine& l : r.lines) EXPECT_LE(l.width, row.width) << row.text;
  }
}

TEST(TextCharLayoutTest, PlacesEachCharacterOnItsLine) {
  const std::string text = "hello world";
  TextCharLayoutResult r;
  TextCharLayout::Layout(text, Params(70.0f, 100.0f), TextCharMetrics::Default(), r);
  ASSERT_EQ(LinesOf(text, r), (std::vector<std::string>{"hello", "world"}));
  // There is an entry for the space at the break too, so an index into this text is also an index
  // into the boxes.
  ASSERT_EQ(r.chars.size(), text.size());
  EXPECT_EQ(r.lineHeight, 24);
  // Upper-left: the first line's top is the rect's top.
  EXPECT_EQ(r.chars[0], (UIRect{{0.0f, 76.0f}, {9.0f, 24.0f}}));
  EXPECT_EQ(r.chars[4], (UIRect{{36.0f, 76.0f}, {9.0f, 24.0f}}));
  EXPECT_EQ(r.charLine[5], -1) << "the space at the break is not drawn";
  // The second line lies one line height lower, 76 - 24 = 52, and starts again at x = 0.
  EXPECT_EQ(r.chars[6], (UIRect{{0.0f, 52.0f}, {9.0f, 24.0f}}));
  EXPECT_EQ(r.charLine[10], 1);

  // Centred: the block sits in the middle, each line centred in the block.
  TextCharLayoutParams centred = Params(200.0f, 100.0f);
  centred.alignment = TextAnchor::MiddleCenter;
  // The result object is reused, so the layout has to replace the earlier lines instead of adding
  // to them.
  TextCharLayout::Layout("ab\nabcd", centred, TextCharMetrics::Default(), r);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.width, 36);
  EXPECT_FLOAT_EQ(r.chars[0].min.x, 82.0f + 9.0f) << "block at (200-36)/2, short line offset (36-18)/2";
  EXPECT_FLOAT_EQ(r.chars[3].min.x, 82.0f);
  // Two lines make a block 48 high, centred in 100, so its top is at 50 + 24.
  EXPECT_FLOAT_EQ(r.chars[0].Max().y, 50.0f + 24.0f);
  EXPECT_EQ(r.charLine[2], -1) << "the line break itself is not drawn";
}

TEST(TextCharLayoutTest, BestFitShrinksUntilTheBlockFitsAndTruncateDropsLines) {
  const std::string text = "one two three four five six seven eight";
  TextCharLayoutParams p = Params(100.0f, 50.0f, 20);
  p.bestFit = true;
  p.minFontSize = 8;
  TextCharLayoutResult r;
  TextCharLayout::Layout(text, p, TextCharMetrics::Default(), r);
  EXPECT_LT(r.fontSize, 20);
  EXPECT_LE(r.height, 50);

  p.bestFit = false;
  p.truncate = true;
  TextCharLayout::Layout(text, p, TextCharMetrics::Default(), r);
  EXPECT_EQ(r.fontSize, 20);
  ASSERT_EQ(r.lines.size(), 2u) << "two 24 px lines fit in 50 px";
  // The end of the last kept line plus one skips the space at the break. The second line "three
  // four" ends at 18, so index 19 is the "f" of "five".
  const size_t hidden = r.lines.back().begin + r.lines.back().length + 1;
  EXPECT_EQ(r.charLine[hidden], -1) << "characters of dropped lines are not drawn";
}

TEST(TextCharLayoutTest, StripRichTextMapsKeptBytesToTheirSource) {
  std::vector<size_t> source;
  const std::string plain = TextCharLayout::StripRichText("<b>a</b><color=#f00>bc</color><x>", &source);
  EXPECT_EQ(plain, "abc<x>") << "unknown tags stay visible, as the renderer shows them";
  // The opening b tag fills bytes 0 to 2, so "a" comes from byte 3. The colour tag ends at byte
  // 19, which puts "bc" at 20 and 21.
  EXPECT_EQ(source, (std::vector<size_t>{3, 20, 21, 30, 31, 32}));
}

// Ignores the character and the font size. Its 30 px lines differ from the built-in 24 px, so the
// heights below show which metrics were used.
class FixedMetrics final : public TextCharMetrics {
 public:
  int Advance(char32_t, int) override { return 10; }
  int LineHeight(int) override { return 30; }
};

TEST(TextCharLayoutTest, LayoutTextUsesTheTextsRectAlignmentAndInstalledMetrics) {
  testing::UITestWorld world;
  Text& text = UIControls::CreateText(world.ui.LevelNode(0), "Label", "<color=red>abcd</color> ef", {35.0f, 200.0f});
  text.SetFontSize(20);
  text.SetAlignment(TextAnchor::LowerRight);
  const UIRect rect = text.Owner().GetComponent<RectTransform>()->Rect();

  FixedMetrics fixed;
  TextCharMetrics::Install(&fixed);
  std::string plain;
  TextCharLayoutResult r;
  TextCharLayout::LayoutText(text, plain, r);
  // The installed pointer refers to a local object, so it must be taken out before the test ends.
  // Passing null brings the default metrics back, as the last check confirms.
  TextCharMetrics::Install(nullptr);

  EXPECT_EQ(plain, "abcd ef");
  ASSERT_EQ(LinesOf(plain, r), (std::vector<std::string>{"abc", "d", "ef"})) << "three 10 px letters fit in 35 px";
  EXPECT_FLOAT_EQ(r.chars[6].Max().x, rect.Max().x) << "lower-right: the last line ends at the right edge";
  EXPECT_FLOAT_EQ(r.chars[6].min.y, rect.min.y);
  // Three lines of 30 px stack up from the bottom edge, which puts the top of the first at 90.
  EXPECT_FLOAT_EQ(r.chars[0].Max().y, rect.min.y + 90.0f);
  EXPECT_EQ(&TextCharMetrics::Installed(), &TextCharMetrics::Default());
}

}  // namespace
}  // namespace orbix
