/*
 * Reads JSON text into a tree of typed values and writes such values back as text. Parsing is a
 * strict recursive descent over one string view with a single position that only moves forward; an
 * error at any level comes back as an empty optional and fails the whole document, so no partial
 * tree gets out. Json2Dict is the entry for plugin messages and also demands that the root be an
 * object. For writing, ToString handles scalars itself and hands lists and dictionaries to
 * AppendJson.
 */
#include "ads/sdk/RuDuzUtils.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace orbix {

// [SECTION] Values

RuDuzValue RuDuzValue::FromBool(bool b) {
  RuDuzValue v;
  v._type = Type::Bool;
  v._bool = b;
  return v;
}
RuDuzValue RuDuzValue::FromInteger(int64_t i) {
  RuDuzValue v;
  v._type = Type::Integer;
  v._integer = i;
  return v;
}
RuDuzValue RuDuzValue::FromDouble(double d) {
  RuDuzValue v;
  v._type = Type::Double;
  v._double = d;
  return v;
}
RuDuzValue RuDuzValue::FromString(std::string s) {
  RuDuzValue v;
  v._type = Type::String;
  v._string = std::move(s);
  return v;
}
RuDuzValue RuDuzValue::FromList(RuDuzList list) {
  RuDuzValue v;
  v._type = Type::List;
  // The list sits behind a shared pointer to const, so copies of the value can share it and none
  // can change it for the others.
  v._list = std::make_shared<const RuDuzList>(std::move(list));
  return v;
}
RuDuzValue RuDuzValue::FromDict(RuDuzDict dict) {
  RuDuzValue v;
  v._type = Type::Dict;
  v._dict = std::make_shared<const RuDuzDict>(std::move(dict));
  return v;
}

// A value of another type yields a shared empty list, so callers can loop without checking the
// type, but can't tell an empty list from a wrong type. AsDict works the same way.
const RuDuzList& RuDuzValue::AsList() const {
  static const RuDuzList empty;
  return _list ? *_list : empty;
}

const RuDuzDict& RuDuzValue::AsDict() const {
  static const RuDuzDict empty;
  return _dict ? *_dict : empty;
}

namespace {

void AppendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
  out += '"';
}

// Inside a container the JSON spelling is used: null, true and false. ToString on the bare value
// gives an empty string, True and False instead.
void AppendJson(std::string& out, const RuDuzValue& v) {
  switch (v.GetType()) {
    case RuDuzValue::Type::String: AppendQuoted(out, v.AsString()); return;
    case RuDuzValue::Type::Null: out += "null"; return;
    case RuDuzValue::Type::Bool: out += v.AsBool() ? "true" : "false"; return;
    case RuDuzValue::Type::List: {
      out += '[';
      bool first = true;
      for (const RuDuzValue& item : v.AsList()) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      return;
    }
    case RuDuzValue::Type::Dict: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.AsDict()) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, key);
        out += ':';
        AppendJson(out, item);
      }
      out += '}';
      return;
    }
    // Integer and Double end up here. ToString formats them directly and does not call back, so
    // the mutual recursion ends.
    default: out += v.ToString(); return;
  }
}

}  // namespace

std::string RuDuzValue::ToString() const {
  switch (_type) {
    case Type::Null: return {};
    case Type::Bool: return _bool ? "True" : "False";
    case Type::Integer: return std::to_string(_integer);
    case Type::Double: return fmt::format("{}", _double);
    case Type::String: return _string;
    case Type::List:
    case Type::Dict: {
      std::string out;
      AppendJson(out, *this);
      return out;
    }
  }
  return {};
}

// [SECTION] Reader

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : _text(text) {}

  // Blanks may follow the value but nothing else may, so "{} x" is refused.
  std::optional<RuDuzValue> Document() {
    std::optional<RuDuzValue> value = Value(0);
    SkipBlank();
    if (!value || _pos != _text.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipBlank() {
    while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
      ++_pos;
  }
  // Moves the position only on a match. Near the end of the text substr gives a shorter piece,
  // which simply doesn't match.
  bool Literal(std::string_view word) {
    if (_text.substr(_pos, word.size()) != word) return false;
    _pos += word.size();
    return true;
  }

  std::optional<RuDuzValue> Value(int depth) {
    // The root has depth 0 and each container passes on depth + 1. The limit bounds the recursion,
    // so a deeply nested message fails to parse instead of exhausting the stack.
    if (depth > RuDuzUtils::kMaxDepth) return std::nullopt;
    SkipBlank();
    if (_pos >= _text.size()) return std::nullopt;
    const char c = _text[_pos];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      return RuDuzValue::FromString(std::move(*s));
    }
    // Only the prefix is compared: "truex" matches here, and the leftover x is then refused by
    // Document or the enclosing container.
    if (Literal("true")) return RuDuzValue::FromBool(true);
    if (Literal("false")) return RuDuzValue::FromBool(false);
    if (Literal("null")) return RuDuzValue();
    return Number();
  }

  std::optional<RuDuzValue> Object(int depth) {
    ++_pos;  // {
    RuDuzDict dict;
    SkipBlank();
    if (_pos < _text.size() && _text[_pos] == '}') {
      ++_pos;
      return RuDuzValue::FromDict(std::move(dict));
    }
    for (;;) {
      // Runs again after each comma and insists on a quoted key, so a trailing comma as in
      // {"a":1,} fails.
      SkipBlank();
      if (_pos >= _text.size() || _text[_pos] != '"') return std::nullopt;
      std::optional<std::string> key = String();
      if (!key) return std::nullopt;
      SkipBlank();
      if (_pos >= _text.size() || _text[_pos] != ':') return std::nullopt;
      ++_pos;
      std::optional<RuDuzValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      dict.insert_or_assign(std::move(*key), std::move(*value));  // a repeated key: the last wins
      SkipBlank();
      if (_pos >= _text.size()) return std::nullopt;
      if (_text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_text[_pos] != '}') return std::nullopt;
      ++_pos;
      return RuDuzValue::FromDict(std::move(dict));
    }
  }

  std::optional<RuDuzValue> Array(int depth) {
    ++_pos;  // [
    RuDuzList list;
    SkipBlank();
    if (_pos < _text.size() && _text[_pos] == ']') {
      ++_pos;
      return RuDuzValue::FromList(std::move(list));
    }
    for (;;) {
      // After a trailing comma, as in [1,], Value meets the closing bracket, which can't start a
      // number, and the array fails.
      std::optional<RuDuzValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      list.push_back(std::move(*value));
      SkipBlank();
      if (_pos >= _text.size()) return std::nullopt;
      if (_text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_text[_pos] != ']') return std::nullopt;
      ++_pos;
      return RuDuzValue::FromList(std::move(list));
    }
  }

  // Splits a code point into groups of six bits, with the lead byte telling the length. U+20AC
  // takes the three-byte branch and becomes E2 82 AC. Surrogates must be sorted out by the caller,
  // since this doesn't check for them.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  std::optional<uint32_t> Hex4() {
    // Checking all four digits at once lets the loop index without a bounds test.
    if (_pos + 4 > _text.size()) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _text[_pos++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f') value |= uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= uint32_t(c - 'A' + 10);
      else return std::nullopt;
    }
    return value;
  }

  // Returns the decoded text without its quotes. Raw control characters, unknown escapes and a
  // missing closing quote fail; bytes from 0x80 up are copied without checking that they are valid
  // UTF-8.
  std::optional<std::string> String() {
    ++_pos;  // opening quote
    std::string out;
    while (_pos < _text.size()) {
      const char c = _text[_pos++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (_pos >= _text.size()) return std::nullopt;
      const char e = _text[_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<uint32_t> cp = Hex4();
          if (!cp) return std::nullopt;
          // Characters above U+FFFF arrive as two escapes. For D83D and DE00 the sum is 0x10000 +
          // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80. A low half that comes first is
          // refused below.
          if (*cp >= 0xD800 && *cp <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (!Literal("\\u")) return std::nullopt;
            std::optional<uint32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
            return std::nullopt;
          }
          AppendUtf8(out, *cp);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // First checks the JSON grammar by hand and notes where the number ends, then converts exactly
  // that span.
  std::optional<RuDuzValue> Number() {
    const size_t start = _pos;
    if (_pos < _text.size() && _text[_pos] == '-') ++_pos;
    const size_t digits = _pos;
    while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
    if (_pos == digits) return std::nullopt;
    // The count starts after the minus sign, so -01 is refused like 01, while 0, -0 and 0.5 pass.
    if (_text[digits] == '0' && _pos - digits > 1) return std::nullopt;  // no leading zeros
    bool isDouble = false;
    if (_pos < _text.size() && _text[_pos] == '.') {
      isDouble = true;
      const size_t frac = ++_pos;
      while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
      if (_pos == frac) return std::nullopt;
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
      isDouble = true;
      ++_pos;
      if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) ++_pos;
      const size_t exp = _pos;
      while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
      if (_pos == exp) return std::nullopt;
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    // A fraction or exponent makes a Double even when the value is whole, so 1.0 and 1e3 are not
    // Integers. An integer too big for int64, such as 9223372036854775808, falls through and is
    // read as a Double.
    if (!isDouble) {
      int64_t i = 0;
      auto [ptr, ec] = std::from_chars(first, last, i);
      if (ec == std::errc() && ptr == last) return RuDuzValue::FromInteger(i);
    }
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // A magnitude beyond the range of double does not fail the document; a conversion that stops
    // short of the end does.
    if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return std::nullopt;
    return RuDuzValue::FromDouble(d);
  }

  std::string_view _text;
  size_t _pos = 0;
};

}  // namespace

std::optional<RuDuzValue> RuDuzUtils::Parse(std::string_view text) { return Reader(text).Document(); }

// A null pointer counts as an empty dictionary, whereas an empty string is not valid JSON and
// gives no result.
std::optional<RuDuzDict> RuDuzUtils::Json2Dict(const std::string* text) {
  if (!text) return RuDuzDict{};
  return Json2Dict(std::string_view(*text));
}

std::optional<RuDuzDict> RuDuzUtils::Json2Dict(std::string_view text) {
  std::optional<RuDuzValue> value = Parse(text);
  // Valid JSON with another root, such as [1], is refused too.
  if (!value || value->GetType() != RuDuzValue::Type::Dict) return std::nullopt;
  // Returns a copy of the dictionary, because the parsed value that holds it goes away on return.
  return value->AsDict();
}

}  // namespace orbix
