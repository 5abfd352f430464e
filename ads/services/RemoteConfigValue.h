#pragma once
// RemoteConfigValue: a remote-configuration value boxed with its type, and the types a
// value can be read as. A default keeps the type it is declared with (the six top values
// are single-precision floats), so a getter of another numeric type converts it.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orbix {

enum class RemoteConfigType { Bool, String, Long, Int, Double, Float };

// monostate: no value at all (the key is in neither the service nor the defaults).
using RemoteConfigValue = std::variant<std::monostate, bool, std::string, int64_t, int32_t, double, float>;

std::string_view RemoteConfigTypeName(RemoteConfigType type);
// The value as text for log lines ("" for no value).
std::string RemoteConfigValueText(const RemoteConfigValue& value);

}  // namespace orbix
