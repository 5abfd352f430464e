#pragma once
// AchievementTemplate: one row of the achievement table, keyed by the achievement type's
// name ("Complete", "RichMan"). level holds the ascending thresholds: level n is reached
// when the progress is at least level[n - 1].

#include <string>
#include <vector>

namespace orbix {

struct AchievementTemplate {
  std::string id;
  std::vector<float> level;
  std::string note;
};

}  // namespace orbix
