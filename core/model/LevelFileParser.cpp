/*
 * Reads level files in one forward pass, straight into LevelData vectors, without building a tree.
 * ParseNormal and ParseBoss each drive a Cursor over the text, and a value method that returns
 * false makes them drop the whole result. A failed value method leaves the position wherever it
 * stopped, so parsing cannot resume with that cursor. Both parsers end with AtEnd, which is what
 * rejects trailing text.
 */
#include "core/model/LevelFileParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Utf8.h"

namespace orbix {
namespace {

// Bounds the recursion in SkipValue, so deeply nested unknown members cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Exact powers of ten in a double (10^22 is the largest).
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over untrusted text. Every method checks the end before reading; a false answer
// means the text is malformed and the caller gives up on the whole file.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  void SkipWs() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }
  bool Consume(char c) {
    SkipWs();
    if (_p < _end && *_p == c) {
      ++_p;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipWs();
    return _p == _end;
  }
  // Skips leading whitespace but leaves the word itself unread, so the caller can still parse it
  // as something else.
  bool PeekLiteral(std::string_view word) {
    SkipWs();
    return size_t(_end - _p) >= word.size() && std::string_view(_p, word.size()) == word;
  }
  bool ConsumeNull() {
    if (!PeekLiteral("null")) return false;
    _p += 4;
    return true;
  }

  // A string; the view points into the text when it has no escapes, else into _scratch
  // (valid until the next String call).
  bool String(std::string_view& out) {
    if (!Consume('"')) return false;
    const char* start = _p;
    while (_p < _end && *_p != '"' && *_p != '\\') {
      // JSON does not allow raw control characters inside strings; they must be escaped.
      if (static_cast<unsigned char>(*_p) < 0x20) return false;
      ++_p;
    }
    if (_p >= _end) return false;
    if (*_p == '"') {
      out = std::string_view(start, size_t(_p - start));
      ++_p;
      return true;
    }
    // The loop stopped at a backslash: keep the plain prefix and build the rest of the decoded
    // text in _scratch.
    _scratch.assign(start, size_t(_p - start));
    while (_p < _end && *_p != '"') {
      char c = *_p++;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        _scratch.push_back(c);
        continue;
      }
      if (_p >= _end) return false;
      char e = *_p++;
      switch (e) {
        case '"': _scratch.push_back('"'); break;
        case '\\': _scratch.push_back('\\'); break;
        case '/': _scratch.push_back('/'); break;
        case 'b': _scratch.push_back('\b'); break;
        case 'f': _scratch.push_back('\f'); break;
        case 'n': _scratch.push_back('\n'); break;
        case 'r': _scratch.push_back('\r'); break;
        case 't': _scratch.push_back('\t'); break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
            _p += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Joins two 10-bit halves: for D83D and DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;  // a lone low surrogate
          }
          AppendUtf8(_scratch, cp);
          break;
        }
        default: return false;
      }
    }
    if (_p >= _end) return false;
    ++_p;
    out = _scratch;
    return true;
  }

  // A number in JSON's grammar, as the nearest double.
  bool Number(double& out) {
    SkipWs();
    const char* start = _p;
    bool negative = false;
    if (_p < _end && *_p == '-') {
      negative = true;
      ++_p;
    }
    if (_p >= _end || !IsDigit(*_p)) return false;
    uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    // A leading zero ends the integer part. In 012 the 1 stays unread, and the caller fails when
    // it looks for a comma or bracket.
    if (*_p == '0') {
      ++_p;
    } else {
      while (_p < _end && IsDigit(*_p)) {
        // Nineteen digits fit in uint64_t. Further ones are counted but not stored, and any count
        // above 15 goes to from_chars below.
        if (digits < 19) mantissa = mantissa * 10 + uint64_t(*_p - '0');
        ++digits;
        ++_p;
      }
    }
    if (_p < _end && *_p == '.') {
      ++_p;
      if (_p >= _end || !IsDigit(*_p)) return false;
      while (_p < _end && IsDigit(*_p)) {
        if (digits < 19) mantissa = mantissa * 10 + uint64_t(*_p - '0');
        // Zeros before the first significant digit are not counted: 0.005 ends with mantissa 5,
        // digits 1 and fractionDigits 3.
        if (mantissa != 0 || *_p != '0') ++digits;
        ++fractionDigits;
        ++_p;
      }
    }
    bool exponent = false;
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      exponent = true;
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p >= _end || !IsDigit(*_p)) return false;
      while (_p < _end && IsDigit(*_p)) ++_p;
    }
    // Short decimals (every coordinate a level file holds): an exact mantissa divided by an
    // exact power of ten rounds once, like a full conversion.
    if (!exponent && digits <= 15 && fractionDigits <= 22) {
      // For -1.25 the mantissa is 125 and fractionDigits is 2, so 125 / 100 is negated at the end.
      // Fifteen digits stay below 2^53, so the mantissa converts exactly.
      double v = fractionDigits == 0 ? double(mantissa) : double(mantissa) / kPow10[fractionDigits];
      out = negative ? -v : v;
      return true;
    }
    // Converts again from `start`, sign included, because the exponent was checked but not stored.
    // A value outside the range of double comes back as an error and rejects the number.
    auto [ptr, ec] = std::from_chars(start, _p, out);
    return ec == std::errc() && ptr == _p && std::isfinite(out);
  }

  bool Float(float& out) {
    double d = 0;
    // The range test has to precede the cast, since converting a double beyond float's range is
    // undefined.
    if (!Number(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
  }

  bool Int32(int32_t& out) {
    double d = 0;
    // Tests the value and not its spelling, so 8, 8.0 and 8e0 all give 8. Both bounds are exact in
    // a double, which keeps the cast defined.
    if (!Number(d) || d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    out = int32_t(d);
    return true;
  }

  bool Vec3(std::array<float, 3>& out) {
    return Consume('[') && Float(out[0]) && Consume(',') && Float(out[1]) && Consume(',') && Float(out[2]) &&
           Consume(']');
  }

  // Any JSON value, discarded.
  bool SkipValue(int depth) {
    // Depth starts at 1 for a boss-file member and 2 for an entry member, and grows by one per
    // nested container; a value at depth 65 rejects the file.
    if (depth > kMaxDepth) return false;
    SkipWs();
    if (_p >= _end) return false;
    switch (*_p) {
      case '"': {
        std::string_view ignored;
        return String(ignored);
      }
      case '{': {
        ++_p;
        if (Consume('}')) return true;
        // After a comma the loop demands another member, so a trailing comma before the closing
        // brace fails in String.
        do {
          std::string_view ignored;
          if (!String(ignored) || !Consume(':') || !SkipValue(depth + 1)) return false;
        } while (Consume(','));
        return Consume('}');
      }
      case '[': {
        ++_p;
        if (Consume(']')) return true;
        do {
          if (!SkipValue(depth + 1)) return false;
        } while (Consume(','));
        return Consume(']');
      }
      case 't': return Literal("true");
      case 'f': return Literal("false");
      case 'n': return Literal("null");
      default: {
        double ignored = 0;
        return Number(ignored);
      }
    }
  }

  bool Entry(LevelData& out) {
    if (!Consume('{')) return false;
    out = LevelData{};
    bool hasP = false;
    // An empty object can be refused at once, since it has no P.
    if (Consume('}')) return false;
    do {
      std::string_view key;
      if (!String(key) || !Consume(':')) return false;
      if (key == "P") {
        if (!Vec3(out.P)) return false;
        hasP = true;
      } else if (key == "T") {
        if (!Int32(out.T)) return false;
      } else if (!SkipValue(2)) {
        return false;
      }
    } while (Consume(','));
    return Consume('}') && hasP;
  }

  bool Entries(std::vector<LevelData>& out) {
    if (!Consume('[')) return false;
    // Drops entries read from an earlier dts member, so a repeated member replaces the list and
    // does not extend it.
    out.clear();
    if (Consume(']')) return true;
    do {
      // The entry is parsed in place. The reference is dropped before the next emplace_back, which
      // may move the elements.
      LevelData& entry = out.emplace_back();
      if (!Entry(entry)) return false;
    } while (Consume(','));
    return Consume(']');
  }

  size_t Remaining() const { return size_t(_end - _p); }

 private:
  // Reads the most significant digit first, so 00e9 gives 0xE9. The position moves on only when
  // all four digits are valid.
  bool Hex4(uint32_t& out) {
    if (_end - _p < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = HexDigitValue(_p[i]);
      if (h < 0) return false;
      out = out * 16 + uint32_t(h);
    }
    _p += 4;
    return true;
  }
  // Skips no whitespace, because SkipValue already stands on the first letter. Only the word is
  // matched: in truex the x is left over, and the caller's next Consume fails on it.
  bool Literal(std::string_view word) {
    if (size_t(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    return true;
  }

  // Never passes _end. Both pointers refer to the caller's text, which must outlive the cursor.
  const char* _p;
  const char* _end;
  // Reused by each escaped string, so a key has to be compared before parsing moves on to its
  // value.
  std::string _scratch;
};

}  // namespace

std::optional<std::vector<LevelData>> LevelFileParser::ParseNormal(std::string_view json) {
  Cursor cursor(json);
  std::vector<LevelData> entries;
  // A written entry takes at least 20 characters; this avoids most regrowth.
  entries.reserve(json.size() / 24);
  if (!cursor.Entries(entries) || !cursor.AtEnd()) return std::nullopt;
  return entries;
}

std::optional<LevelFileParser::BossFile> LevelFileParser::ParseBoss(std::string_view json) {
  Cursor cursor(json);
  BossFile file;
  if (!cursor.Consume('{')) return std::nullopt;
  // An empty object is accepted and returns the defaults with hasDts false.
  if (!cursor.Consume('}')) {
    do {
      std::string_view key;
      if (!cursor.String(key) || !cursor.Consume(':')) return std::nullopt;
      if (key == "dts") {
        // A null dts means no list, and it also undoes a list read from an earlier dts member.
        if (cursor.ConsumeNull()) {
          file.data.dts.clear();
          file.hasDts = false;
        } else {
          // Estimates from the text still ahead: 2400 characters reserve room for 100 entries. The
          // vector still grows if there are more.
          file.data.dts.reserve(cursor.Remaining() / 24);
          if (!cursor.Entries(file.data.dts)) return std::nullopt;
          file.hasDts = true;
        }
      } else if (key == "rotate") {
        if (!cursor.Vec3(file.data.rotate)) return std::nullopt;
      } else if (key == "initScale") {
        if (!cursor.Float(file.data.initScale)) return std::nullopt;
      } else if (!cursor.SkipValue(1)) {
        return std::nullopt;
      }
    } while (cursor.Consume(','));
    if (!cursor.Consume('}')) return std::nullopt;
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return file;
}

}  // namespace orbix
