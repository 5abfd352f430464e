#include "progression/economy/PropsItemManager.h"

#include <algorithm>
#include <limits>

#include "core/app/GameEvents.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "progression/status/StatusUtil.h"

namespace orbix {

int32_t PropsItemManager::Coins() const { return StatusUtil::Coins; }

void PropsItemManager::SetCoins(int32_t value) { Write(PropsType::Coin, value); }

int32_t PropsItemManager::RocketCount() const { return StatusUtil::RocketCount; }

void PropsItemManager::SetRocketCount(int32_t value) { Write(PropsType::Rocket, value); }

int32_t PropsItemManager::GetItemCount(PropsType type) const {
  switch (type) {
    case PropsType::Coin:
      return Coins();
    case PropsType::Rocket:
      return RocketCount();
    default:
      return 0;
  }
}

void PropsItemManager::AddItemCount(PropsType type, int32_t count) {
  Write(type, int64_t(GetItemCount(type)) + count);
}

void PropsItemManager::ReduceItemCount(PropsType type, int32_t count) {
  Write(type, int64_t(GetItemCount(type)) - count);
}

void PropsItemManager::ResetItemCount(PropsType type, int32_t count) { Write(type, count); }

bool PropsItemManager::TryReduceItemCount(PropsType type, int32_t count) {
  if (type != PropsType::Coin && type != PropsType::Rocket) return false;
  const int32_t balance = GetItemCount(type);
  if (count < 0 || balance < count) return false;
  Write(type, int64_t(balance) - count);
  return true;
}

void PropsItemManager::Write(PropsType type, int64_t value) {
  EventBus& events = Engine::Get().Events();
  if (type == PropsType::Coin) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    StatusUtil::Coins = int32_t(std::clamp(value, lo, hi));
    events.Send(GameCoinCntChangeEvent{});
  } else if (type == PropsType::Rocket) {
    StatusUtil::RocketCount = int32_t(std::clamp<int64_t>(value, kMinRocketCount, kMaxRocketCount));
    events.Send(GameRocketCntChangeEvent{});
  }
}

}  // namespace orbix
