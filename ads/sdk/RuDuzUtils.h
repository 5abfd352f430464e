#pragma once
// RuDuzUtils: the ad layer's own minimal JSON reader for the plugin's callback messages.
//
// Json2Dict decodes one message: objects become dictionaries from string to value, arrays
// lists, strings with the usual escapes (\uXXXX, surrogate pairs included, as UTF-8),
// numbers 64-bit integers or doubles (a fraction, an exponent or an integer too large makes
// a double), true, false and null. Nesting is limited (kMaxDepth) so a hostile message
// cannot exhaust the stack. Values are immutable and cheap to copy.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbix {

class RuDuzValue;
using RuDuzDict = std::map<std::string, RuDuzValue, std::less<>>;
using RuDuzList = std::vector<RuDuzValue>;

class RuDuzValue {
 public:
  enum class Type { Null, Bool, Integer, Double, String, List, Dict };

  RuDuzValue() = default;
  static RuDuzValue FromBool(bool b);
  static RuDuzValue FromInteger(int64_t i);
  static RuDuzValue FromDouble(double d);
  static RuDuzValue FromString(std::string s);
  static RuDuzValue FromList(RuDuzList list);
  static RuDuzValue FromDict(RuDuzDict dict);

  Type GetType() const { return _type; }
  bool IsNull() const { return _type == Type::Null; }
  bool AsBool() const { return _bool; }
  int64_t AsInteger() const { return _integer; }
  double AsDouble() const { return _double; }
  const std::string& AsString() const { return _string; }
  // Empty for other types.
  const RuDuzList& AsList() const;
  const RuDuzDict& AsDict() const;

  // The value's text: strings as they are, numbers in the invariant form, "True"/"False",
  // "" for null, compact JSON for lists and dictionaries.
  std::string ToString() const;

 private:
  Type _type = Type::Null;
  bool _bool = false;
  int64_t _integer = 0;
  double _double = 0.0;
  std::string _string;
  std::shared_ptr<const RuDuzList> _list;
  std::shared_ptr<const RuDuzDict> _dict;
};

struct RuDuzUtils {
  static constexpr int kMaxDepth = 64;

  // Null text: an empty dictionary. Text that is not one JSON object: none.
  static std::optional<RuDuzDict> Json2Dict(const std::string* text);
  static std::optional<RuDuzDict> Json2Dict(std::string_view text);
  // Any JSON value; none when the text does not parse.
  static std::optional<RuDuzValue> Parse(std::string_view text);
};

}  // namespace orbix
