/*
 * Turns analytics parameters into text and builds them from JSON, keeping each value's type until
 * a consumer asks for text.
 */
#include "ads/services/AnalyticParams.h"

#include <cstdint>

#include <fmt/format.h>

namespace orbix {

std::string AnalyticValueText(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Strings pass through unformatted; booleans need their own branch because fmt would print
        // "true" in lower case.
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else
          return fmt::format("{}", v);
      },
      value);
}

AnalyticParams AnalyticParamsFromJson(const nlohmann::json& params) {
  AnalyticParams out;
  if (!params.is_object()) return out;
  for (auto it = params.begin(); it != params.end(); ++it) {
    const nlohmann::json& value = it.value();
    AnalyticValue converted;
    // Must come before the integer test, which unsigned numbers also pass: 9223372036854775808 is
    // one above the int64_t maximum, so it becomes a double.
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX))
      converted = value.get<double>();
    else if (value.is_number_integer())
      converted = value.get<int64_t>();
    else if (value.is_number())
      converted = value.get<double>();
    else if (value.is_boolean())
      converted = value.get<bool>();
    else if (value.is_string())
      converted = value.get<std::string>();
    else
      converted = value.dump();
    out.emplace_back(it.key(), std::move(converted));
  }
  return out;
}

}  // namespace orbix
