#pragma once
// TextCharMetrics: how wide text is and how tall a line is, so that game code can know where
// each character of a Text lands without a renderer (link rectangles, inline pictures).
//
// Width of a run defaults to the sum of the code points' advances; a font-backed metrics may
// override it to include kerning. The installed metrics is process-wide: the built-in
// deterministic one (ASCII 0.45 em; CJK, full-width and the em space 1 em) until the window
// installs a font-backed one, which must outlive its installation. Main thread only.

#include <string_view>

namespace orbix {

class TextCharMetrics {
 public:
  virtual ~TextCharMetrics() = default;
  // Pixel advance of one code point at a font size in pixels.
  virtual int Advance(char32_t codePoint, int fontSize) = 0;
  // Distance between baselines of single-spaced lines.
  virtual int LineHeight(int fontSize) = 0;
  // Pixel width of one line of UTF-8 text.
  virtual int Width(std::string_view utf8, int fontSize);

  // The deterministic built-in metrics.
  static TextCharMetrics& Default();
  // What layouts use when no metrics is passed: the installed one, else Default().
  static TextCharMetrics& Installed();
  // Null puts Default() back.
  static void Install(TextCharMetrics* metrics);

  // The next code point of UTF-8 `text` at byte `i` and its byte length (a bad byte counts as
  // one byte, U+FFFD).
  static char32_t Decode(std::string_view text, size_t i, size_t* length);
  // Scripts written without spaces: a line may break around each of their characters.
  static bool IsCjk(char32_t c);
};

}  // namespace orbix
