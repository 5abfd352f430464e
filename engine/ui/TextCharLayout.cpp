/*
 * Breaks text into lines, aligns the block in a rectangle and gives a box to each drawn character.
 * Layout runs BreakLines, which feeds newline-separated paragraphs to Breaker, and repeats it with
 * a smaller font while best fit is on and the block overflows; PlaceCharacters then runs once on
 * the final lines. Lines are byte ranges of the text, while character boxes are indexed by code
 * point. LayoutText does all this for a Text, stripping its tags first when rich text is on.
 */
#include "engine/ui/TextCharLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCharMetrics.h"

namespace orbix {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Must stay on the line of the character before.
bool IsClosing(char32_t c) {
  constexpr std::u32string_view kClosing = U",.!?;:%)]}，。！？、；：）」』》〉】…";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Must stay on the line of the character after.
bool IsOpening(char32_t c) {
  constexpr std::u32string_view kOpening = U"([{（「『《〈【";
  return kOpening.find(c) != std::u32string_view::npos;
}

size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return end;
}

class Breaker {
 public:
  Breaker(std::string_view text, float maxWidth, bool wrap, int size, TextCharMetrics& m, TextCharLayoutResult& out)
      : _text(text), _maxWidth(maxWidth), _wrap(wrap), _size(size), _metrics(m), _out(out) {}

  // Fills lines greedily: [lineBegin, lineEnd) is what has been accepted and i is the next unit to
  // try. With 10 units per character and a width of 50, "aa bb cc" accepts "aa " and "bb "
  // (trimmed width 50), then pushes "aa bb" and starts the next line with "cc".
  void Paragraph(size_t begin, size_t end) {
    if (!_wrap) {
      Push(begin, end);
      return;
    }
    size_t lineBegin = begin, lineEnd = begin;
    size_t i = begin;
    while (i < end) {
      const size_t unitEnd = NextBreak(i, end);
      const size_t candidate = TrimEnd(_text, lineBegin, unitEnd);
      if (static_cast<float>(Measure(lineBegin, candidate)) <= _maxWidth) {
        lineEnd = unitEnd;
      } else if (lineEnd == lineBegin) {
        // The unit alone is too wide: cut it between characters.
        lineEnd = CutToWidth(lineBegin, unitEnd);
        // CutToWidth takes at least one character, so the loop advances even when the width is
        // smaller than a glyph. The rest of the unit is tried again from there.
        Push(lineBegin, lineEnd);
        lineBegin = lineEnd;
        i = lineEnd;
        continue;
      } else {
        Push(lineBegin, lineEnd);
        lineBegin = lineEnd;
        continue;  // the same unit starts the next line
      }
      i = unitEnd;
    }
    // An empty paragraph still takes a line (blank lines in the source stay).
    if (lineEnd > lineBegin || lineBegin == begin) Push(lineBegin, lineEnd);
  }

 private:
  int Measure(size_t begin, size_t end) { return end > begin ? _metrics.Width(_text.substr(begin, end - begin), _size) : 0; }

  void Push(size_t begin, size_t end) {
    end = TrimEnd(_text, begin, end);
    TextCharLayoutLine line;
    line.begin = begin;
    line.length = end - begin;
    line.width = Measure(begin, end);
    _out.lines.push_back(line);
  }

  // End of the unbreakable unit starting at `i`, trailing spaces included.
  size_t NextBreak(size_t i, size_t end) {
    size_t len = 0;
    char32_t c = TextCharMetrics::Decode(_text, i, &len);
    size_t j = i + len;
    char32_t prev = c;
    while (j < end) {
      c = TextCharMetrics::Decode(_text, j, &len);
      // After spaces, a unit ends at the next non-space. Elsewhere it ends only next to a CJK
      // character, unless punctuation binds the pair, so Latin words stay whole and an ideograph
      // keeps the closing mark that follows it.
      const bool breakHere =
          IsSpace(prev) ? !IsSpace(c)
                        : ((TextCharMetrics::IsCjk(prev) || TextCharMetrics::IsCjk(c)) && !IsSpace(c) && !IsClosing(c) &&
                           !IsOpening(prev));
      if (breakHere) break;
      prev = c;
      j += len;
    }
    return j;
  }

  // The longest prefix of [begin, end) that fits, at least one character.
  size_t CutToWidth(size_t begin, size_t end) {
    size_t len = 0;
    TextCharMetrics::Decode(_text, begin, &len);
    size_t fit = begin + len;
    for (size_t j = fit; j < end; j += len) {
      TextCharMetrics::Decode(_text, j, &len);
      if (static_cast<float>(Measure(begin, j + len)) > _maxWidth) break;
      fit = j + len;
    }
    return fit;
  }

  std::string_view _text;
  float _maxWidth;
  bool _wrap;
  int _size;
  TextCharMetrics& _metrics;
  TextCharLayoutResult& _out;
};

void BreakLines(std::string_view text, const TextCharLayoutParams& p, int size, TextCharMetrics& metrics,
                TextCharLayoutResult& out) {
  out.lines.clear();
  out.fontSize = size;
  out.lineHeight = metrics.LineHeight(size);
  out.lineAdvance = static_cast<int>(std::lround(static_cast<float>(out.lineHeight) * p.lineSpacing));
  Breaker breaker(text, p.rect.size.x, p.wrap, size, metrics, out);
  size_t begin = 0;
  while (true) {
    const size_t nl = text.find('\n', begin);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    // The carriage return of a CR LF pair is left out of the paragraph. Text ending in a line feed
    // still gets a last empty line.
    breaker.Paragraph(begin, end > begin && text[end - 1] == '\r' ? end - 1 : end);
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
  if (p.truncate) {
    // A line stays when its lower edge is within the height, with half a unit of tolerance. With
    // height 100, line height 46 and advance 46, the edges are 46, 92 and 138, so two lines stay.
    size_t keep = 0;
    while (keep < out.lines.size() &&
           static_cast<float>(static_cast<int>(keep) * out.lineAdvance + out.lineHeight) <= p.rect.size.y + 0.5f)
      ++keep;
    out.lines.resize(keep);
  }
  out.width = 0;
  for (const TextCharLayoutLine& line : out.lines) out.width = std::max(out.width, line.width);
  const int n = static_cast<int>(out.lines.size());
  out.height = n > 0 ? (n - 1) * out.lineAdvance + out.lineHeight : 0;
}

// Byte offset -> code point index over the whole text.
void PlaceCharacters(std::string_view text, const TextCharLayoutParams& p, TextCharMetrics& metrics,
                     TextCharLayoutResult& out) {
  const int count = TextCharLayout::CountCodePoints(text);
  out.chars.assign(static_cast<size_t>(count), UIRect{});
  out.charLine.assign(static_cast<size_t>(count), -1);
  const glm::vec2 origin = TextCharLayout::BlockOrigin(
      p.alignment, p.rect, {static_cast<float>(out.width), static_cast<float>(out.height)});
  const float top = origin.y + static_cast<float>(out.height);
  // Lines come in text order, so one pass over the code points serves them all.
  size_t byte = 0;
  int index = 0;
  for (size_t l = 0; l < out.lines.size(); ++l) {
    TextCharLayoutLine& line = out.lines[l];
    const float x0 = origin.x + static_cast<float>(TextCharLayout::LineOffset(p.alignment, out.width, line.width));
    // y points up, so each line's lower edge is measured down from the block's top: with top 50,
    // line height 20 and advance 24, the first two lines sit at y 30 and 6.
    const float y0 = top - static_cast<float>(static_cast<int>(l) * out.lineAdvance + out.lineHeight);
    line.rect = {{x0, y0}, {static_cast<float>(line.width), static_cast<float>(out.lineHeight)}};
    size_t len = 0;
    // Steps over the spaces and line breaks between lines; they keep line -1, but must still be
    // counted or later boxes would land on the wrong index.
    for (; byte < line.begin; byte += len, ++index) TextCharMetrics::Decode(text, byte, &len);
    const std::string_view shown = text.substr(line.begin, line.length);
    int before = 0;
    for (size_t j = 0; j < shown.size(); j += len, ++index) {
      TextCharMetrics::Decode(shown, j, &len);
      // Each box is the growth of the prefix's width, so the boxes add up to the measured line
      // width even if a character's width depends on its neighbours.
      const int after = metrics.Width(shown.substr(0, j + len), out.fontSize);
      out.chars[static_cast<size_t>(index)] = {{x0 + static_cast<float>(before), y0},
                                               {static_cast<float>(after - before), static_cast<float>(out.lineHeight)}};
      out.charLine[static_cast<size_t>(index)] = static_cast<int>(l);
      before = after;
    }
    byte = line.begin + line.length;
  }
}

}  // namespace

void TextCharLayout::Layout(std::string_view text, const TextCharLayoutParams& p, TextCharMetrics& metrics,
                            TextCharLayoutResult& out) {
  int size = std::max(1, p.fontSize);
  const int minSize = std::clamp(p.minFontSize, 1, size);
  while (true) {
    BreakLines(text, p, size, metrics, out);
    const bool fits = static_cast<float>(out.height) <= p.rect.size.y + 0.5f &&
                      static_cast<float>(out.width) <= p.rect.size.x + 0.5f;
    if (!p.bestFit || !p.wrap || fits || size <= minSize) break;
    // Shrinks by a tenth, at least 1, down to minSize: from 40 with a floor of 20 the sizes are
    // 36, 33, 30, 27, 25, 23, 21, 20. At the floor the result is kept even if it overflows.
    size = std::max(minSize, size - std::max(1, size / 10));
  }
  PlaceCharacters(text, p, metrics, out);
}

TextCharLayoutParams TextCharLayout::ParamsFor(const Text& text) {
  TextCharLayoutParams p;
  if (const RectTransform* rt = text.Owner().GetComponent<RectTransform>()) p.rect = rt->Rect();
  p.alignment = text.Alignment();
  p.fontSize = std::max(1, text.FontSize());
  p.lineSpacing = text.LineSpacing();
  // A rect without width has nothing to wrap in: the text overflows.
  p.wrap = text.HorizontalOverflow() == Text::HorizontalWrap::Wrap && p.rect.size.x >= 1.0f;
  p.truncate = text.VerticalOverflow() == Text::VerticalWrap::Truncate;
  // The renderer wraps and fits to whole pixels.
  p.rect.size = glm::floor(p.rect.size + 0.5f);
  p.bestFit = p.wrap && p.rect.size.y > 0.0f;
  p.minFontSize = std::max(8, p.fontSize / 2);
  return p;
}

// The ranges in out.lines are byte offsets into plainOut, not into the Text's own string, so the
// two outputs belong together.
void TextCharLayout::LayoutText(const Text& text, std::string& plainOut, TextCharLayoutResult& out) {
  plainOut = text.RichText() ? StripRichText(text.GetText()) : text.GetText();
  Layout(plainOut, ParamsFor(text), TextCharMetrics::Installed(), out);
}

std::string TextCharLayout::StripRichText(std::string_view text, std::vector<size_t>* sourceByte) {
  static constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material", "quad"};
  std::string out;
  out.reserve(text.size());
  if (sourceByte) sourceByte->clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with('/')) tag.remove_prefix(1);
        // Only the name before '=' is matched, so a 12-byte color tag in front of "Hi" gives
        // source bytes 12 and 13. Pairing is not checked, and an unknown name or a '<' without a
        // '>' stays as ordinary text.
        tag = tag.substr(0, tag.find('='));
        if (std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags)) {
          i = close + 1;
          continue;
        }
      }
    }
    if (sourceByte) sourceByte->push_back(i);
    out.push_back(text[i++]);
  }
  return out;
}

glm::vec2 TextCharLayout::BlockOrigin(TextAnchor anchor, const UIRect& rect, glm::vec2 size) {
  const int v = static_cast<int>(anchor);
  const int col = v % 3, row = v / 3;
  // Column 0, 1 or 2 takes none, half or all of the spare width; the row is flipped because y
  // points up. A block of 80 by 40 in a 200 by 100 rect at the origin lands at (60, 30) for
  // MiddleCenter and (0, 60) for UpperLeft.
  const float x = rect.min.x + (rect.size.x - size.x) * 0.5f * static_cast<float>(col);
  const float y = rect.min.y + (rect.size.y - size.y) * 0.5f * static_cast<float>(2 - row);
  return {x, y};
}

int TextCharLayout::LineOffset(TextAnchor anchor, int blockWidth, int lineWidth) {
  const int col = static_cast<int>(anchor) % 3;
  return col == 0 ? 0 : col == 1 ? (blockWidth - lineWidth) / 2 : blockWidth - lineWidth;
}

// Must step through the text exactly as PlaceCharacters does, since the count sizes the arrays
// that function indexes.
int TextCharLayout::CountCodePoints(std::string_view text) {
  int count = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n, ++count) TextCharMetrics::Decode(text, i, &n);
  return count;
}

}  // namespace orbix
