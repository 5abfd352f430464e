/*
 * Measures text by decoding UTF-8 one code point at a time and adding up a rounded pixel advance
 * for each. Installed() hands out the installed object or falls back to the built-in one. Width
 * calls the virtual Advance, so a subclass that replaces Advance changes Width as well. The
 * installed pointer is not owned.
 */
#include "engine/ui/TextCharMetrics.h"

#include <cmath>

namespace orbix {
namespace {

// Close to the window's face (running Latin text averages 0.45 em), so headless layouts wrap
// about where the window does.
class BuiltinMetrics final : public TextCharMetrics {
 public:
  int Advance(char32_t c, int fontSize) override {
    if (c == U'\n' || c == U'\r') return 0;
    const float em = IsCjk(c) || c == 0x2003 ? 1.0f : 0.45f;
    // Rounding is per character, so it adds up over a run: at size 24 a Latin letter is 10.8,
    // rounded to 11, and ten of them measure 110.
    return static_cast<int>(std::lround(em * static_cast<float>(fontSize)));
  }
  int LineHeight(int fontSize) override { return static_cast<int>(std::lround(1.2f * static_cast<float>(fontSize))); }
};

TextCharMetrics* g_installed = nullptr;

}  // namespace

int TextCharMetrics::Width(std::string_view utf8, int fontSize) {
  int width = 0;
  for (size_t i = 0, n = 0; i < utf8.size(); i += n) width += Advance(Decode(utf8, i, &n), fontSize);
  return width;
}

TextCharMetrics& TextCharMetrics::Default() {
  static BuiltinMetrics metrics;
  return metrics;
}

TextCharMetrics& TextCharMetrics::Installed() { return g_installed ? *g_installed : Default(); }

void TextCharMetrics::Install(TextCharMetrics* metrics) { g_installed = metrics; }

bool TextCharMetrics::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

char32_t TextCharMetrics::Decode(std::string_view s, size_t i, size_t* length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  const size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  // A byte that cannot start a sequence, or a sequence cut off by the end of the view, uses up one
  // byte, so the loop in Width still moves forward.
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
    // Example: C3 A9 starts with c = 3, then (3 << 6) | 0x29 gives 0xE9.
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  *length = n;
  return c;
}

}  // namespace orbix
