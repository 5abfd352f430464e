#pragma once
// ItemTemplate: one row of the item table, keyed by its integer id written in decimal.
// Loaded for completeness; no game flow reads it.

#include <string>

namespace orbix {

struct ItemTemplate {
  int id = 0;
  std::string name;
  std::string note;
  std::string icon;
  std::string text;
};

}  // namespace orbix
