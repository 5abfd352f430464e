#pragma once
// JsonNumber: reads a JSON number into a C++ field only when the field can hold it. A
// plain get<int>() of 1e40 (or get<float>() of 1e300) is undefined behaviour, and files
// and answers from outside may carry anything. Integer fields take JSON integers only.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace orbix {

template <typename T>
bool ReadJsonNumber(const nlohmann::json& j, T& out) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "ReadJsonNumber reads numbers");
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const uint64_t v = j.get<uint64_t>();
      if (v > uint64_t(std::numeric_limits<T>::max())) return false;
      out = T(v);
      return true;
    }
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    if (v < int64_t(std::numeric_limits<T>::lowest()) ||
        (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<T>::max())))
      return false;
    out = T(v);
    return true;
  } else {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > double(std::numeric_limits<T>::max())) return false;
    out = T(v);
    return true;
  }
}

// As ReadJsonNumber, but a value the field cannot hold throws the library's out_of_range,
// so callers that already treat json exceptions as malformed input need nothing more.
template <typename T>
void GetJsonNumber(const nlohmann::json& j, T& out) {
  if (!ReadJsonNumber(j, out)) throw nlohmann::json::out_of_range::create(406, "number does not fit its field", &j);
}

}  // namespace orbix
