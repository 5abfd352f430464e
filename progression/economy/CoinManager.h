#pragma once
// CoinManager: the coin counter widget on the always-on-top UI level and the coin-grant
// flow with its coin flight (PanelPopGetCoin).
//
// The counter ("coingroup", a CoinGroup) is built on first access, anchored to the top
// right corner at (-220, -73) and hidden; it shows only while coins fly, moved onto the
// "CoinGroup" placeholder of the open panel when there is one. If the UI root is rebuilt
// the counter is built again on the next use. Its text, for the automation driver:
// "Level7/coingroup/TextCoinCount" (nothing in it is clickable).
//
// Grants are durable before anything is shown: AddCoin writes the balance through
// PropsItemManager first and then plays the flight, so a crash during the animation
// loses nothing and the callback never grants. Callers pass their follow-up as callBack;
// with the animation it runs after PanelPopGetCoin has closed and the counter is hidden.
//
// A lazily created plain singleton. Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/ObjectId.h"
#include "engine/core/Singleton.h"

namespace orbix {

class CoinGroup;
class CoinItem;
class SceneObject;

class CoinManager : public Singleton<CoinManager> {
 public:
  static constexpr std::string_view kCoinGroupName = "coingroup";
  // The placeholder node a panel holds for the counter (ImgHeader's "CoinGroup").
  static constexpr std::string_view kPlaceholderName = "CoinGroup";
  static constexpr glm::vec2 kCounterPosition{-220.0f, -73.0f};

  // The counter widget, built when missing. Valid until the UI root goes.
  CoinGroup& coinObj();

  // count > 0 grants (with the coin flight when useAnim), count < 0 spends, 0 changes
  // nothing; callBack runs once the flow is over. showbg is handed to the flight panel.
  void AddCoin(int32_t count, bool useAnim = true, std::function<void()> callBack = {}, bool showbg = true);
  // The flight of coins that are already granted: the counter starts at shownCoins and
  // counts up to the balance. callBack runs after the panel closed and the counter hid.
  void ShowGetCoin(int32_t count, int32_t shownCoins, std::function<void()> callBack = {}, bool showbg = true);

  // Puts the counter on the open panel's "CoinGroup" placeholder if there is one, then
  // shows or hides it.
  void RefreshShowState(bool isActive);
  void RefreshCoin(bool animation);

  // A flying coin from COIN_OBJ_POOL, shown and parented to the counter; null when the
  // pool cannot give one (then the flight simply shows fewer coins).
  CoinItem* AllocateObjCoin();
  void RecycleObjCoin(CoinItem& coin);

 protected:
  void OnSingletonInit() override;

 private:
  friend class Singleton<CoinManager>;
  CoinManager() = default;

  CoinGroup& BuildCounter();
  SceneObject* FindPlaceholder() const;

  ObjectId _coinObj;
};

}  // namespace orbix
