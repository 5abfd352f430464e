/*
 * Turns a boxed configuration value and its type into text.
 */
#include "ads/services/RemoteConfigValue.h"

#include <fmt/format.h>

namespace orbix {

std::string_view RemoteConfigTypeName(RemoteConfigType type) {
  switch (type) {
    case RemoteConfigType::Bool: return "Boolean";
    case RemoteConfigType::String: return "String";
    case RemoteConfigType::Long: return "Int64";
    case RemoteConfigType::Int: return "Int32";
    case RemoteConfigType::Double: return "Double";
    case RemoteConfigType::Float: return "Single";
  }
  // Reached only by a number cast to the enum that matches none of its names.
  return "Unknown";
}

std::string RemoteConfigValueText(const RemoteConfigValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // The branch is picked at compile time from the held type. Bool needs its own branch
        // because fmt would print "true" where "True" is wanted; an int64_t of 42 falls through to
        // fmt and gives "42".
        if constexpr (std::is_same_v<T, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else
          return fmt::format("{}", v);
      },
      value);
}

}  // namespace orbix
