#pragma once
// PanelPopGetCoin: the coin flight: a burst of coins that fly into the coin counter while
// it counts up to the new balance, then the pop-up closes itself.
//
// The coins are granted before this panel opens (CoinManager::AddCoin); the panel only
// shows it, so closing it early or a crash mid-flight loses nothing. Between 25 and 39
// coins fly for grants above 25; smaller grants fly one coin per granted coin. The last
// coin closes the panel about 0.2 + 0.035 (n - 1) - 0.0005 (n - 1)^2 + 0.75 s after it
// opened. Re-opened while flying, it starts a new burst for the new grant.
//
// Template (no clickable node; the backdrop takes every tap while coins fly):
//   PanelPopGetCoin/PanelBase/ImgBaseUI/ImgPopBg/RTTitleBg/TextTitle   "Coins+<count>"
// Panel of the UI framework, on the PopUI level; main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class PanelBase;
class PanelPopBase;
class SceneObject;

struct PanelPopGetCoinData : UIPanelData {
  int coinCount = 0;
  bool showBg = true;  // handed through; the flight looks the same either way
};

class PanelPopGetCoin : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopGetCoin";
  static constexpr int kMinFlyingCoins = 25;
  static constexpr int kMaxFlyingCoins = 40;  // exclusive
  static constexpr float kBurstSeconds = 1.5f;
  static constexpr float kFlyInSeconds = 0.45f;
  static constexpr float kFadeSeconds = 0.1f;
  static constexpr float kCloseAfterLastSeconds = 0.2f;
  // Canvas units per unit of the burst's spread (the coins land within about 250 units of
  // the screen centre).
  static constexpr float kBurstUnit = 100.0f;

  static void BuildTemplate(SceneObject& root);

  // How many coins fly for a grant: a draw from 25 up to min(coinCount, 40), or for grants
  // of 25 or fewer one per coin (at least one).
  static int FlyingCoinCount(int coinCount);
  // Seconds from the start of the flight until coin i starts towards the counter.
  static float FlyInDelay(int index);

  PanelPopGetCoinData& mData();
  PanelPopGetCoinData& Data() { return mData(); }
  void ClearUIComponents();

  // The coins of the running flight (CoinItem ids), for the debug console and tests.
  const std::vector<ObjectId>& FlyingCoins() const { return _coins; }

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void InitAutoAnimation();
  void CompleteAnim(int index, int count);
  void StopAnimation();
  void RecycleCoins();

  std::shared_ptr<PanelPopGetCoinData> mPrivateData;
  std::vector<ObjectId> _coins;
  std::vector<SequenceHandle> _sequences;
};

}  // namespace orbix
