#include "platform/desktop/ui/TtfTextMetrics.h"

namespace orbix {

TtfTextMetrics::TtfTextMetrics(std::filesystem::path fontFile)
    : _owned(std::make_unique<TextRasterizer>(std::move(fontFile))), _rasterizer(_owned.get()) {}

TtfTextMetrics::~TtfTextMetrics() {
  // A layout after this must not reach a dead font.
  if (&TextCharMetrics::Installed() == this) TextCharMetrics::Install(nullptr);
}

int TtfTextMetrics::Advance(char32_t c, int fontSize) {
  if (c == U'\n' || c == U'\r') return 0;
  char utf8[4];
  size_t n = 0;
  if (c < 0x80) {
    utf8[n++] = static_cast<char>(c);
  } else if (c < 0x800) {
    utf8[n++] = static_cast<char>(0xC0 | (c >> 6));
    utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8[n++] = static_cast<char>(0xE0 | (c >> 12));
    utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8[n++] = static_cast<char>(0xF0 | (c >> 18));
    utf8[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return _rasterizer->Width(std::string_view(utf8, n), fontSize);
}

}  // namespace orbix
