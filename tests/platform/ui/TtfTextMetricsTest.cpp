/*
 * Checks text measuring with the real font. The per-character layout and the line layout are run
 * on the same texts under the same limits and must agree on font size, breaks and widths. The
 * built-in metrics must come close to the font, and installed metrics must withdraw themselves on
 * destruction.
 */
#include "platform/desktop/ui/TtfTextMetrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/TextCharLayout.h"
#include "platform/desktop/ui/TextLayout.h"

namespace orbix {
namespace {

// metrics is built on rasterizer, so the rasterizer has to be declared first. If the font cannot
// be opened, the tests are skipped.
class TtfTextMetricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rasterizer.Open()) GTEST_SKIP() << "the font does not open here";
  }
  TextRasterizer rasterizer;
  TtfTextMetrics metrics{rasterizer};
};

// One English, one Chinese and one mixed text, to exercise breaks at spaces, between CJK
// characters and around full-width punctuation.
const char* const kTexts[] = {
    ("Tap the rocket to clear the cube nearest to you, then keep going until the whole block is gone and the "
     "next level opens with a brand new shape to solve."),
    "点击火箭可以清除离你最近的方块，然后继续点击直到整个方块消失，下一关会打开一个全新的形状等你解开。",
    "Level 12（困难）：用 3 步清空 the board, 然后 claim your reward!",
};

TEST_F(TtfTextMetricsTest, MeasuresTheRealFont) {
  EXPECT_GT(metrics.Advance(U'W', 40), metrics.Advance(U'i', 40)) << "a proportional face";
  EXPECT_NEAR(metrics.Advance(U'中', 40), 40, 2) << "CJK glyphs are one em";
  EXPECT_GE(metrics.LineHeight(40), 40);
  EXPECT_EQ(metrics.Width("Hello", 40), rasterizer.Width("Hello", 40));
}

// The game's per-character layout and the renderer's line layout break the same way.
TEST_F(TtfTextMetricsTest, CharacterLayoutBreaksLikeTheRenderer) {
  for (const char* text : kTexts) {
    TextCharLayoutParams p;
    p.rect = {{0.0f, 0.0f}, {330.0f, 120.0f}};
    p.alignment = TextAnchor::UpperLeft;
    p.fontSize = 24;
    p.bestFit = true;
    p.minFontSize = 12;
    TextCharLayoutResult mine;
    TextCharLayout::Layout(text, p, metrics, mine);

    // The same limits as p, whose rect is 330 x 120. This side measures with the rasterizer
    // directly, the other through TtfTextMetrics.
    TextLayoutParams q;
    q.fontSize = 24;
    q.maxWidth = 330.0f;
    q.maxHeight = 120.0f;
    q.bestFit = true;
    q.minFontSize = 12;
    TextLayoutResult theirs;
    TextLayout::Layout(text, q, rasterizer, theirs);

    EXPECT_EQ(mine.fontSize, theirs.fontSize) << text;
    // Fatal on a mismatch, because the loop below indexes both line lists with one counter.
    ASSERT_EQ(mine.lines.size(), theirs.lines.size()) << text;
    EXPECT_GT(mine.lines.size(), 2u) << text;
    for (size_t i = 0; i < mine.lines.size(); ++i) {
      EXPECT_EQ(mine.lines[i].begin, theirs.lines[i].begin) << text << " line " << i;
      EXPECT_EQ(mine.lines[i].length, theirs.lines[i].length) << text << " line " << i;
      EXPECT_EQ(mine.lines[i].width, theirs.lines[i].width) << text << " line " << i;
    }
    // The last drawn character of every line ends where the line does.
    for (size_t c = 0; c + 1 < mine.chars.size(); ++c) {
      // A character is the last of its line when the next one has another line index; negative
      // indices are passed over. The rect starts at x = 0 and the text is left-aligned, so the
      // right edge can be compared with the line width directly. The final character has no
      // successor and is not checked.
      const int line = mine.charLine[c];
      if (line >= 0 && mine.charLine[c + 1] != line) {
        EXPECT_FLOAT_EQ(mine.chars[c].Max().x, static_cast<float>(mine.lines[static_cast<size_t>(line)].width))
            << text << " char " << c;
      }
    }
  }
}

// Headless layouts use the built-in metrics; a long text must wrap into about as many lines.
TEST_F(TtfTextMetricsTest, BuiltInMetricsWrapLikeTheFont) {
  for (const char* text : kTexts) {
    TextCharLayoutParams p;
    p.rect = {{0.0f, 0.0f}, {300.0f, 0.0f}};
    p.fontSize = 24;
    TextCharLayoutResult real, builtin;
    TextCharLayout::Layout(text, p, metrics, real);
    TextCharLayout::Layout(text, p, TextCharMetrics::Default(), builtin);
    // The sizes are cast before subtracting, since an unsigned difference would wrap when the
    // built-in metrics give more lines.
    EXPECT_LE(std::abs(static_cast<int>(real.lines.size()) - static_cast<int>(builtin.lines.size())), 1) << text;
    EXPECT_NEAR(builtin.lineHeight, real.lineHeight, 0.25f * static_cast<float>(real.lineHeight)) << text;
  }
}

// Installed metrics are held by address. If the destructor did not restore the default, later
// layouts would use a dead object.
TEST(TtfTextMetricsInstallTest, UninstallsItselfWhenDestroyed) {
  {
    TtfTextMetrics owned;
    TextCharMetrics::Install(&owned);
    EXPECT_EQ(&TextCharMetrics::Installed(), &owned);
  }
  EXPECT_EQ(&TextCharMetrics::Installed(), &TextCharMetrics::Default());
}

}  // namespace
}  // namespace orbix
