#pragma once
// PanelPopRocket: buys rockets when the rocket button has no way to pay (no rocket, too few
// coins for a strike, no video loaded). Two offers of kRockets rockets each: kPriceCoins
// coins (the price shown is the price taken: kRockets strikes at BombCostCoins each), or a
// rewarded video (AddBomb). Rockets are granted before the rocket image flies to the home
// screen's rocket button; then the panel closes. Too few coins shows
// "common_insufficient_coins" and keeps the panel open.
//
// Template (paths below "PanelPopRocket/PanelBase/ImgBaseUI/ImgPopBg/"; clickable *):
//   TextTitle, BtnClose * (PanelPopBase), ImgRocket, BtnCoin * (BtnCommon), BtnVideo *
//   (BtnCommon, rewarded AddBomb)
//
// Panel of the UI framework on the Common level; main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "progression/status/GameConfig.h"

namespace orbix {

class BtnCommon;
class Image;
class PanelPopBase;
class SceneObject;

struct PanelPopRocketData : UIPanelData {};

class PanelPopRocket : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopRocket";
  static constexpr int kRockets = 2;
  static constexpr int kPriceCoins = kRockets * GameConfig::BombCostCoins;

  static void BuildTemplate(SceneObject& root);

  void OnBtnCoinClick();
  void OnVideoCallback(bool rewarded);
  void OnBtnCloseClick();

  orbix::PanelPopBase* PanelPopBase = nullptr;
  BtnCommon* BtnCoin = nullptr;
  BtnCommon* BtnVideo = nullptr;
  Image* ImgRocket = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  // Rockets already granted: the fly to the home button, then close.
  void FlyAndClose();
  bool _answered = false;
};

}  // namespace orbix
