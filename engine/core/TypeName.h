#pragma once
// TypeName<T>(): the unqualified name of a type ("LaunchManager"), at compile time.
// Used where the game needs a type's own name: log lines, singleton object names.

#include <string_view>

namespace orbix {

template <typename T>
constexpr std::string_view TypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  // GCC and Clang both write "... [with T = ns::Name]" or "... [T = ns::Name]".
  size_t start = pretty.find("T = ");
  if (start == std::string_view::npos) return "Unknown";
  start += 4;
  size_t end = pretty.find_first_of(";]", start);
  std::string_view full = pretty.substr(start, end - start);
  // Drop namespaces but keep template arguments intact.
  size_t angle = full.find('<');
  std::string_view head = full.substr(0, angle);
  size_t colon = head.rfind("::");
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace orbix
