#pragma once
// DailyRewardData: the reward of one day cell of the sign-in calendar. The skin fields
// travel with every gift record but the calendar grants coins and rockets only.

#include "progression/economy/GiftType.h"
#include "progression/economy/SkinType.h"

namespace orbix {

struct DailyRewardData {
  GiftType ItemType = GiftType::None;
  int ItemCount = 0;
  orbix::SkinType SkinType = orbix::SkinType::Cube;
  int SkinId = -1;
};

}  // namespace orbix
