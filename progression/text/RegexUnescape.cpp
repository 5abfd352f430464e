#include "progression/text/RegexUnescape.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace orbix {
namespace {

// Exactly `digits` hex digits at text[pos]; advances pos.
std::optional<uint32_t> ScanHex(std::string_view text, size_t& pos, int digits) {
  if (text.size() - pos < size_t(digits)) return std::nullopt;
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexDigitValue(text[pos + size_t(i)]);
    if (d < 0) return std::nullopt;
    value = value * 16 + uint32_t(d);
  }
  pos += size_t(digits);
  return value;
}

bool IsAsciiWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::optional<std::string> RegexUnescape(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos++];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (pos == text.size()) break;
    char e = text[pos++];
    if (e >= '0' && e <= '7') {
      // Up to three octal digits; higher bits are cut so the value stays a byte.
      uint32_t value = uint32_t(e - '0');
      for (int more = 0; more < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++more)
        value = value * 8 + uint32_t(text[pos++] - '0');
      AppendUtf8(out, value & 0xFF);
      continue;
    }
    switch (e) {
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'e': out.push_back('\x1B'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'v': out.push_back('\v'); break;
      case 'x': {
        auto value = ScanHex(text, pos, 2);
        if (!value) return std::nullopt;
        AppendUtf8(out, *value);
        break;
      }
      case 'u': {
        auto unit = ScanHex(text, pos, 4);
        if (!unit) return std::nullopt;
        uint32_t cp = *unit;
        if (IsHighSurrogate(cp) && text.substr(pos, 2) == "\\u") {
          size_t next = pos + 2;
          auto low = ScanHex(text, next, 4);
          if (low && IsLowSurrogate(*low)) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
            pos = next;
          }
        }
        // A surrogate without its partner has no UTF-8 form.
        AppendUtf8(out, IsHighSurrogate(cp) || IsLowSurrogate(cp) ? 0xFFFD : cp);
        break;
      }
      case 'c': {
        if (pos == text.size()) return std::nullopt;
        char letter = text[pos++];
        if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
        if (letter < '@' || letter > '_') return std::nullopt;
        out.push_back(char(letter - '@'));
        break;
      }
      default:
        if (IsAsciiWordChar(e)) return std::nullopt;
        out.push_back(e);  // a UTF-8 lead byte here is followed by its continuation bytes
        break;
    }
  }
  return out;
}

}  // namespace orbix
