/*
 * Turns a click result into a JSON object, giving the outcome as a fixed lower-case name that
 * readers of the report can match on.
 */
#include "engine/ui/UIClickResult.h"

#include <nlohmann/json.hpp>

namespace orbix {

std::string_view UIClickResult::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Clicked: return "clicked";
    case Outcome::Pressed: return "pressed";
    case Outcome::Released: return "released";
    case Outcome::Dragged: return "dragged";
    case Outcome::NotInteractable: return "not_interactable";
    case Outcome::NoHandler: return "no_handler";
    case Outcome::Blocked: return "blocked";
    case Outcome::Missed: return "missed";
    case Outcome::NotFound: return "not_found";
    case Outcome::Inactive: return "inactive";
  }
  // Reached only by a value outside the enumerators; with no default label, compilers can warn
  // when a new outcome lacks a case.
  return "unknown";
}

nlohmann::json UIClickResult::ToJson() const {
  return {{"ok", Ok()}, {"outcome", OutcomeName(outcome)}, {"path", path}, {"message", message}};
}

}  // namespace orbix
