#pragma once
// LoadAdStatus: where one ad unit stands between load requests and the plugin's answers.
// Idle is also the answer for an unknown or empty unit id.

#include <string_view>

namespace orbix {

enum class LoadAdStatus : int {
  Idle = 0,
  Loading = 1,
  Success = 2,
  Showing = 3,
  Shown = 4,
  Failed = 5,
};

constexpr std::string_view LoadAdStatusName(LoadAdStatus status) {
  switch (status) {
    case LoadAdStatus::Idle: return "Idle";
    case LoadAdStatus::Loading: return "Loading";
    case LoadAdStatus::Success: return "Success";
    case LoadAdStatus::Showing: return "Showing";
    case LoadAdStatus::Shown: return "Shown";
    case LoadAdStatus::Failed: return "Failed";
  }
  return "Unknown";
}

}  // namespace orbix
