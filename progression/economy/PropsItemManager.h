#pragma once
// PropsItemManager: the one writer of the two countable props, coins and rockets.
//
// The balances live in the status keys Coins and RocketCount and nowhere else: there is no
// cached copy, so a balance read here is always the stored one. Every write goes through
// StatusUtil, whose preference setters are durable when they return, so a grant or spend
// that returned survives a crash; each write sends GameCoinCntChangeEvent or
// GameRocketCntChangeEvent on the engine's event bus. Rockets stay within 0..99 (every
// write is clamped); coins are not clamped, except that sums saturate at the int32 range
// instead of wrapping.
//
// A lazily created plain singleton with no state of its own. Main thread only.

#include <cstdint>

#include "core/model/PropsType.h"
#include "engine/core/Singleton.h"

namespace orbix {

class PropsItemManager : public Singleton<PropsItemManager> {
 public:
  static constexpr int32_t kMinRocketCount = 0;
  static constexpr int32_t kMaxRocketCount = 99;

  int32_t Coins() const;
  void SetCoins(int32_t value);
  int32_t RocketCount() const;
  // Stores the value clamped to 0..99.
  void SetRocketCount(int32_t value);

  // The balance of Coin or Rocket; 0 for any other type.
  int32_t GetItemCount(PropsType type) const;
  // balance + count, balance - count, balance = count. Other types do nothing.
  void AddItemCount(PropsType type, int32_t count);
  void ReduceItemCount(PropsType type, int32_t count);
  void ResetItemCount(PropsType type, int32_t count);
  // Spends `count` only when the balance holds at least that much; otherwise changes
  // nothing and sends nothing. For purchases, where a check and a separate spend could
  // drift apart.
  bool TryReduceItemCount(PropsType type, int32_t count);

 private:
  friend class Singleton<PropsItemManager>;
  PropsItemManager() = default;

  void Write(PropsType type, int64_t value);
};

}  // namespace orbix
