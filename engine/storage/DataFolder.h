#pragma once
// DataFolder: where the program keeps its data when the command line names no folder
// (the app's --data-dir wins over this).
//
// The XDG data home, "$XDG_DATA_HOME/orbix", or "~/.local/share/orbix" when the variable
// is unset, empty or relative (relative values are invalid by the XDG rules). Pure
// lookup: nothing is created.

#include <filesystem>

namespace orbix {

class DataFolder {
 public:
  // From this process's environment.
  static std::filesystem::path Default();
  // From given values; null means unset. Without a usable home: "./orbix-data".
  static std::filesystem::path Resolve(const char* xdgDataHome, const char* home);
};

}  // namespace orbix
