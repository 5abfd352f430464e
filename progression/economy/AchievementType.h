#pragma once
// AchievementType and AchievementItem: what an achievement is and one reached level of it.
// The type's name ("Complete", "RichMan") keys its table row and its stored progress.

#include <string_view>

namespace orbix {

enum class AchievementType { None = 0, Complete = 1, RichMan = 2 };

// The member name; "None" for values outside the enumeration.
std::string_view AchievementTypeName(AchievementType type);

struct AchievementItem {
  AchievementType Type = AchievementType::None;
  int Level = 0;  // 1-based
  bool operator==(const AchievementItem&) const = default;
};

}  // namespace orbix
