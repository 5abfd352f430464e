#pragma once
// UIPanelData: base of the data objects handed to panels when they open. A panel class
// X keeps an XData derived from it; openers create it with std::make_shared and keep no
// other claim on it once the panel has it (shared ownership).

namespace orbix {

struct UIPanelData {
  virtual ~UIPanelData() = default;
};

}  // namespace orbix
