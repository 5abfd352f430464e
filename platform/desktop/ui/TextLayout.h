#pragma once
// TextLayout: the renderer's entry to TextCharLayout, so the window wraps, fits and places
// text by the same rules game code uses to find characters. Widths and line heights come
// from a TextMetrics (the rasterizer's SDL_ttf font, or a test's fake).
//
// Best fit (wrapped text only) lowers the font size step by step until the block fits or
// the minimum is reached: the engine's Text has no best-fit switch, and localized strings
// vary in length while the templates' rects are fixed. Lines are byte ranges of the source,
// so laying out copies no text. Stateless; any thread.

#include <string>
#include <string_view>

#include "engine/ui/TextCharLayout.h"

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

// The engine's result types: the renderer draws the lines the engine lays out.
using TextLayoutLine = TextCharLayoutLine;
using TextLayoutResult = TextCharLayoutResult;

class TextLayout {
 public:
  // Replaces `out`'s contents (its storage is reused).
  static void Layout(std::string_view text, const TextLayoutParams& params, TextMetrics& metrics, TextLayoutResult& out);

  // Rich-text tags removed. `bold` says whether the whole text was wrapped in <b>.
  static std::string StripRichText(std::string_view text, bool* bold = nullptr);
};

}  // namespace orbix
