#include "platform/desktop/ui/TextLayout.h"

#include "engine/core/Utf8.h"
#include "engine/ui/TextCharMetrics.h"

namespace orbix {
namespace {

// Lets the engine's layout measure with a renderer font: whole runs, so kerning counts.
class RunMetrics final : public TextCharMetrics {
 public:
  explicit RunMetrics(TextMetrics& metrics) : _metrics(metrics) {}

  int Advance(char32_t c, int fontSize) override {
    if (c == U'\n' || c == U'\r') return 0;
    std::string utf8;
    AppendUtf8(utf8, uint32_t(c));
    return _metrics.Width(utf8, fontSize);
  }
  int LineHeight(int fontSize) override { return _metrics.LineHeight(fontSize); }
  int Width(std::string_view utf8, int fontSize) override { return _metrics.Width(utf8, fontSize); }

 private:
  TextMetrics& _metrics;
};

}  // namespace

void TextLayout::Layout(std::string_view text, const TextLayoutParams& p, TextMetrics& metrics, TextLayoutResult& out) {
  TextCharLayoutParams q;
  q.rect = {{0.0f, 0.0f}, {p.maxWidth, p.maxHeight}};
  q.alignment = TextAnchor::UpperLeft;
  q.fontSize = p.fontSize;
  q.lineSpacing = p.lineSpacing;
  q.wrap = p.wrap;
  q.truncate = p.truncate;
  q.bestFit = p.bestFit;
  q.minFontSize = p.minFontSize;
  RunMetrics run(metrics);
  TextCharLayout::Layout(text, q, run, out);
}

std::string TextLayout::StripRichText(std::string_view text, bool* bold) {
  if (bold) *bold = text.starts_with("<b>") && text.ends_with("</b>");
  return TextCharLayout::StripRichText(text);
}

}  // namespace orbix
