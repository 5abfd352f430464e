#include "core/model/CellKey.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace orbix {
namespace {

constexpr float kDomain = 16777216.0f;  // 2^24
constexpr int32_t kNaN = std::numeric_limits<int32_t>::min();
constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
constexpr int32_t kLow = std::numeric_limits<int32_t>::min() + 1;

int32_t Hundredths(float v) {
  if (std::isnan(v)) return kNaN;
  if (v >= kDomain) return kHigh;
  if (v <= -kDomain) return kLow;
  // A float has 24 significant bits and 100 needs 7, so the product is exact in a double
  // and std::round sees the true value (half away from zero).
  return int32_t(std::round(double(v) * 100.0));
}

bool InDomain(int32_t h) { return h != kNaN && h != kHigh && h != kLow; }

void AppendCoord(fmt::memory_buffer& out, int32_t h) {
  if (!InDomain(h)) {
    fmt::format_to(std::back_inserter(out), "{}", h == kNaN ? "NaN" : h == kHigh ? "Infinity" : "-Infinity");
    return;
  }
  int64_t a = std::llabs(int64_t(h));
  fmt::format_to(std::back_inserter(out), "{}{}.{:02}", h < 0 ? "-" : "", a / 100, a % 100);
}

void AppendFloat(fmt::memory_buffer& out, float v) {
  int32_t h = Hundredths(v);
  // Past the domain every float is a whole number; write it as one.
  if (!InDomain(h) && std::isfinite(v))
    fmt::format_to(std::back_inserter(out), "{:.2f}", double(v));
  else
    AppendCoord(out, h);
}

}  // namespace

CellKey CellKey::From(glm::vec3 pos) { return CellKey{Hundredths(pos.x), Hundredths(pos.y), Hundredths(pos.z)}; }

std::string CellKey::ToText(glm::vec3 pos) {
  fmt::memory_buffer out;
  out.push_back('(');
  AppendFloat(out, pos.x);
  out.append(std::string_view(", "));
  AppendFloat(out, pos.y);
  out.append(std::string_view(", "));
  AppendFloat(out, pos.z);
  out.push_back(')');
  return fmt::to_string(out);
}

std::string CellKey::Text() const {
  fmt::memory_buffer out;
  out.push_back('(');
  AppendCoord(out, x);
  out.append(std::string_view(", "));
  AppendCoord(out, y);
  out.append(std::string_view(", "));
  AppendCoord(out, z);
  out.push_back(')');
  return fmt::to_string(out);
}

}  // namespace orbix
