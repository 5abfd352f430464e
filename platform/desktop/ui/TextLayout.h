#pragma once
// TextLayout: breaks a UI string into lines that fit a width, and places the block in a
// rect, without knowing the font: widths and line heights come from a TextMetrics.
//
// Lines break after spaces and around CJK characters (Chinese has no spaces), never
// before closing punctuation such as "，" or "!" nor after an opening one; a word wider
// than the line is cut between characters. Best fit (wrapped text only) lowers the font
// size step by step until the block fits the rect or the minimum is reached: the engine's
// Text has no best-fit switch, and localized strings vary in length while the templates'
// rects are fixed. Lines are byte ranges of the source, so laying out copies no text.
// Stateless; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIRect.h"

namespace orbix {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Pixel width of one line of UTF-8 text at a font size in pixels.
  virtual int Width(std::string_view utf8, int fontSize) = 0;
  // Distance between baselines of single-spaced lines.
  virtual int LineHeight(int fontSize) = 0;
};

struct TextLayoutParams {
  int fontSize = 40;
  float lineSpacing = 1.0f;
  float maxWidth = 0.0f;   // pixels; used when wrapping and for best fit
  float maxHeight = 0.0f;  // pixels; used by best fit and truncation
  bool wrap = true;
  bool truncate = false;  // drop lines that do not fit maxHeight
  bool bestFit = false;
  int minFontSize = 10;
};

struct TextLayoutLine {
  size_t begin = 0;  // byte offset in the laid-out text
  size_t length = 0;
  int width = 0;
};

struct TextLayoutResult {
  std::vector<TextLayoutLine> lines;
  int fontSize = 0;     // after best fit
  int lineHeight = 0;
  int lineAdvance = 0;  // lineHeight times the spacing
  int width = 0;        // widest line
  int height = 0;       // first line top to last line bottom
};

class TextLayout {
 public:
  // Replaces `out`'s contents (its storage is reused).
  static void Layout(std::string_view text, const TextLayoutParams& params, TextMetrics& metrics, TextLayoutResult& out);

  // Rich-text tags (<b>, <i>, <color=...>, <size=...> and their ends) removed. `bold` says
  // whether the whole text was wrapped in <b>.
  static std::string StripRichText(std::string_view text, bool* bold = nullptr);

  // Lower-left corner of a block of `size` aligned in `rect` (y up).
  static glm::vec2 BlockOrigin(TextAnchor anchor, const UIRect& rect, glm::vec2 size);
  // A line's left offset inside a block `blockWidth` wide.
  static int LineOffset(TextAnchor anchor, int blockWidth, int lineWidth);

  // The next code point of UTF-8 `text` at byte `i` and its byte length (bad bytes count as
  // one byte each, U+FFFD).
  static char32_t Decode(std::string_view text, size_t i, size_t* length);
};

}  // namespace orbix
