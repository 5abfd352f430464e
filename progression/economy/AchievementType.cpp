#include "progression/economy/AchievementType.h"

namespace orbix {

std::string_view AchievementTypeName(AchievementType type) {
  switch (type) {
    case AchievementType::Complete: return "Complete";
    case AchievementType::RichMan: return "RichMan";
    case AchievementType::None: break;
  }
  return "None";
}

}  // namespace orbix
