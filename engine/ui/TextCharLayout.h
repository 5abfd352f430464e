#pragma once
// TextCharLayout: where each character of a text lands in a rect, computed over a
// TextCharMetrics, so game code can find a link's or a picture's place without a renderer.
//
// The rules are the window renderer's: lines break after spaces and around CJK characters,
// never before closing punctuation nor after opening punctuation; a word wider than the line
// is cut between characters; trailing spaces of a line are dropped; wrapped text in a rect
// with a height shrinks its font step by step (down to half, at least 8) until it fits;
// the block is placed by the Text's alignment. Results are in the rect's space (for a Text:
// its local rect, relative to the pivot, y up). Stateless; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIRect.h"

namespace orbix {

class Text;
class TextCharMetrics;

struct TextCharLayoutParams {
  UIRect rect;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  int fontSize = 40;
  float lineSpacing = 1.0f;
  bool wrap = true;       // break lines at rect.size.x
  bool truncate = false;  // drop lines below rect.size.y
  bool bestFit = false;   // shrink the font until the block fits the rect
  int minFontSize = 10;
};

struct TextCharLayoutLine {
  size_t begin = 0;  // byte range in the laid-out text, trailing spaces excluded
  size_t length = 0;
  int width = 0;
  UIRect rect;  // the line's box in the rect's space
};

struct TextCharLayoutResult {
  std::vector<TextCharLayoutLine> lines;
  // One per code point of the text; a character not drawn (a dropped space, a line break, a
  // truncated line) has line -1 and an empty rect.
  std::vector<UIRect> chars;
  std::vector<int> charLine;
  int fontSize = 0;  // after best fit
  int lineHeight = 0;
  int lineAdvance = 0;
  int width = 0;   // widest line
  int height = 0;  // first line top to last line bottom
};

class TextCharLayout {
 public:
  // Lays out plain text (no tags). Replaces `out`'s contents, reusing its storage.
  static void Layout(std::string_view text, const TextCharLayoutParams& params, TextCharMetrics& metrics,
                     TextCharLayoutResult& out);
  // The settings the renderer uses for `text` in its current local rect.
  static TextCharLayoutParams ParamsFor(const Text& text);
  // The characters `text` shows (tags removed when rich text is on) in `plainOut`, laid out in
  // the Text's local rect with the installed metrics.
  static void LayoutText(const Text& text, std::string& plainOut, TextCharLayoutResult& out);

  // Rich-text tags the renderer hides (<b>, <i>, <color=...>, <size=...>, <material=...>,
  // <quad ...> and their ends) removed. `sourceByte`, when given, receives for each kept
  // byte its offset in `text`.
  static std::string StripRichText(std::string_view text, std::vector<size_t>* sourceByte = nullptr);

  // Lower-left corner of a block of `size` aligned in `rect`.
  static glm::vec2 BlockOrigin(TextAnchor anchor, const UIRect& rect, glm::vec2 size);
  // A line's left offset inside a block `blockWidth` wide.
  static int LineOffset(TextAnchor anchor, int blockWidth, int lineWidth);
  // Code points in UTF-8 text.
  static int CountCodePoints(std::string_view text);
};

}  // namespace orbix
