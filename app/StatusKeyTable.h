#pragma once
// StatusKeyTable: every status key of StatusUtil by its name, with its value type, read
// and written as JSON for the automation driver.
//
// Types and their JSON: "int" (integer in int32 range), "float" (number), "bool"
// (true/false), "string", "date" ("yyyy-MM-dd HH:mm:ss" local; a plain "yyyy-MM-dd" or an
// ISO "T" form is read too), "LevelType" and "GameMode" (member name; the integer value is
// read too), "bool[]" (array of booleans). Reads and writes go through the StatusUtil
// properties, so they hit the store the game uses and synchronise like the game's writes.
// The list is the one of StatusUtil.h; a test checks that they agree. Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orbix {

class StatusKeyTable {
 public:
  struct Entry {
    std::string_view name;
    std::string_view type;
    std::function<nlohmann::json()> get;
    // Empty on success, else why the value was refused (nothing is written then).
    std::function<std::string(const nlohmann::json&)> set;
  };

  // In StatusUtil's order.
  static std::span<const Entry> Entries();
  // Null for an unknown name (names are case-sensitive, like the keys).
  static const Entry* Find(std::string_view name);
};

}  // namespace orbix
