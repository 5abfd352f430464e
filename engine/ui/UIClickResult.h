#pragma once
// UIClickResult: what a pointer event or a click by path did, for the input dispatch and
// the automation driver (which reports it as JSON).

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectId.h"

namespace orbix {

struct UIClickResult {
  enum class Outcome : uint8_t {
    Clicked,          // a button clicked, a toggle flipped, an input field focused
    Pressed,          // pointer down reached an interactable selectable
    Released,         // pointer up without a click (moved off, dragged, or nothing pressed)
    Dragged,          // pointer move scrolled a scroll view
    NotInteractable,  // the selectable hit refuses input; nothing happened
    NoHandler,        // a raycast target was hit, but nothing above it takes clicks
    Blocked,          // click by path: another node covers the target's centre
    Missed,           // nothing under the point
    NotFound,         // click by path: no such node
    Inactive,         // click by path: the node is not active in the hierarchy
  };

  Outcome outcome = Outcome::Missed;
  ObjectId target;   // the selectable (or the node hit, when there is no selectable)
  std::string path;  // its path from the UI root; empty when nothing was hit
  std::string message;

  // The action the caller asked for took place (a click, a press, a drag).
  bool Ok() const { return outcome == Outcome::Clicked || outcome == Outcome::Pressed || outcome == Outcome::Dragged; }
  static std::string_view OutcomeName(Outcome outcome);
  // {"ok": bool, "outcome": "...", "path": "...", "message": "..."}
  nlohmann::json ToJson() const;
};

}  // namespace orbix
