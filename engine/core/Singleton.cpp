#include "engine/core/Singleton.h"

#include <vector>

namespace orbix {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void detail::RegisterSingletonReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void DestroySingletons() {
  // A destructor may touch another singleton and re-create it; loop until none is left.
  auto& resets = Resets();
  while (!resets.empty()) {
    auto reset = std::move(resets.back());
    resets.pop_back();
    reset();
  }
}

}  // namespace orbix
