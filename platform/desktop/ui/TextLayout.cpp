#include "platform/desktop/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace orbix {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break before and after each character.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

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
  Breaker(std::string_view text, const TextLayoutParams& p, int size, TextMetrics& m, TextLayoutResult& out)
      : _text(text), _p(p), _size(size), _metrics(m), _out(out) {}

  void Paragraph(size_t begin, size_t end) {
    if (!_p.wrap) {
      Push(begin, end);
      return;
    }
    size_t lineBegin = begin, lineEnd = begin;
    size_t i = begin;
    while (i < end) {
      const size_t unitEnd = NextBreak(i, end);
      const size_t candidate = TrimEnd(_text, lineBegin, unitEnd);
      if (Measure(lineBegin, candidate) <= _p.maxWidth) {
        lineEnd = unitEnd;
      } else if (lineEnd == lineBegin) {
        // The unit alone is too wide: cut it between characters.
        lineEnd = CutToWidth(lineBegin, unitEnd);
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
    _out.lines.push_back({begin, end - begin, Measure(begin, end)});
  }

  // End of the unbreakable unit starting at `i`, trailing spaces included.
  size_t NextBreak(size_t i, size_t end) {
    size_t len = 0;
    char32_t c = TextLayout::Decode(_text, i, &len);
    size_t j = i + len;
    char32_t prev = c;
    while (j < end) {
      c = TextLayout::Decode(_text, j, &len);
      const bool breakHere = IsSpace(prev) ? !IsSpace(c)
                                           : ((IsCjk(prev) || IsCjk(c)) && !IsSpace(c) && !IsClosing(c) && !IsOpening(prev));
      if (breakHere) break;
      prev = c;
      j += len;
    }
    return j;
  }

  // The longest prefix of [begin, end) that fits, at least one character.
  size_t CutToWidth(size_t begin, size_t end) {
    size_t len = 0;
    TextLayout::Decode(_text, begin, &len);
    size_t fit = begin + len;
    for (size_t j = fit; j < end; j += len) {
      TextLayout::Decode(_text, j, &len);
      if (Measure(begin, j + len) > _p.maxWidth) break;
      fit = j + len;
    }
    return fit;
  }

  std::string_view _text;
  const TextLayoutParams& _p;
  int _size;
  TextMetrics& _metrics;
  TextLayoutResult& _out;
};

void LayoutAt(std::string_view text, const TextLayoutParams& p, int size, TextMetrics& metrics, TextLayoutResult& out) {
  out.lines.clear();
  out.fontSize = size;
  out.lineHeight = metrics.LineHeight(size);
  out.lineAdvance = static_cast<int>(std::lround(static_cast<float>(out.lineHeight) * p.lineSpacing));
  Breaker breaker(text, p, size, metrics, out);
  size_t begin = 0;
  while (true) {
    const size_t nl = text.find('\n', begin);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    breaker.Paragraph(begin, end > begin && text[end - 1] == '\r' ? end - 1 : end);
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
  if (p.truncate) {
    size_t keep = 0;
    while (keep < out.lines.size() &&
           static_cast<float>(static_cast<int>(keep) * out.lineAdvance + out.lineHeight) <= p.maxHeight + 0.5f)
      ++keep;
    out.lines.resize(keep);
  }
  out.width = 0;
  for (const TextLayoutLine& line : out.lines) out.width = std::max(out.width, line.width);
  const int n = static_cast<int>(out.lines.size());
  out.height = n > 0 ? (n - 1) * out.lineAdvance + out.lineHeight : 0;
}

}  // namespace

void TextLayout::Layout(std::string_view text, const TextLayoutParams& p, TextMetrics& metrics, TextLayoutResult& out) {
  int size = std::max(1, p.fontSize);
  const int minSize = std::clamp(p.minFontSize, 1, size);
  while (true) {
    LayoutAt(text, p, size, metrics, out);
    const bool fits = static_cast<float>(out.height) <= p.maxHeight + 0.5f && static_cast<float>(out.width) <= p.maxWidth + 0.5f;
    if (!p.bestFit || !p.wrap || fits || size <= minSize) return;
    size = std::max(minSize, size - std::max(1, size / 10));
  }
}

std::string TextLayout::StripRichText(std::string_view text, bool* bold) {
  static constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material", "quad"};
  std::string out;
  out.reserve(text.size());
  if (bold) *bold = text.starts_with("<b>") && text.ends_with("</b>");
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with('/')) tag.remove_prefix(1);
        tag = tag.substr(0, tag.find('='));
        if (std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags)) {
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

glm::vec2 TextLayout::BlockOrigin(TextAnchor anchor, const UIRect& rect, glm::vec2 size) {
  const int v = static_cast<int>(anchor);
  const int col = v % 3, row = v / 3;
  const float x = rect.min.x + (rect.size.x - size.x) * 0.5f * static_cast<float>(col);
  const float y = rect.min.y + (rect.size.y - size.y) * 0.5f * static_cast<float>(2 - row);
  return {x, y};
}

int TextLayout::LineOffset(TextAnchor anchor, int blockWidth, int lineWidth) {
  const int col = static_cast<int>(anchor) % 3;
  return col == 0 ? 0 : col == 1 ? (blockWidth - lineWidth) / 2 : blockWidth - lineWidth;
}

char32_t TextLayout::Decode(std::string_view s, size_t i, size_t* length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) {
    *length = 1;
    return b0 < 0x80 ? b0 : 0xFFFD;
  }
  char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      *length = 1;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  *length = n;
  return c;
}

}  // namespace orbix
