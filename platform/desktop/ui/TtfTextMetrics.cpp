#include "platform/desktop/ui/TtfTextMetrics.h"

#include <string>

#include "engine/core/Utf8.h"

namespace orbix {

TtfTextMetrics::TtfTextMetrics(std::filesystem::path fontFile)
    : _owned(std::make_unique<TextRasterizer>(std::move(fontFile))), _rasterizer(_owned.get()) {}

TtfTextMetrics::~TtfTextMetrics() {
  // A layout after this must not reach a dead font.
  if (&TextCharMetrics::Installed() == this) TextCharMetrics::Install(nullptr);
}

int TtfTextMetrics::Advance(char32_t c, int fontSize) {
  if (c == U'\n' || c == U'\r') return 0;
  std::string utf8;
  AppendUtf8(utf8, uint32_t(c));
  return _rasterizer->Width(utf8, fontSize);
}

}  // namespace orbix
