#pragma once
// UIGiftHolder: the timed gift on the home screen in level mode.
//
// A ring fills over gift_colling_time seconds (GiftCollingTimeSec) of Playing time from
// overall level 5 on (not in endless mode). When full the grey gift turns into the coloured
// one, which loops its "Loop" clip; then the gift panel (PanelPopGift, origin Gift, a gift
// from GiftManager::GetRandomGift) opens at the next removal from level 6 on, or when the
// gift is tapped. Opening starts the ring from zero. The ring stands still on
// GameGiftStopTime{false} until GameGiftStopTime{true}. Its progress lives in the widget
// only: it starts at zero every time the widget is made.
//
// Template (Build; below the widget's node, a UIControls button):
//   ImgLevelProgress (radial fill), ImgGiftGray, ImgGiftColor
//
// Component on the home screen's "UIGiftHolder" node; main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace orbix {

class Button;
class Image;
class SceneObject;
struct GameCubeAwayEvent;
struct GameGiftStopTime;

class UIGiftHolder final : public Component {
 public:
  static constexpr std::string_view kLoopClip = "Loop";
  // Engine time (seconds) of the last timed gift handed out; shared by every widget.
  static inline double LastGiftGotTime = 0.0;

  static UIGiftHolder& Build(SceneObject& node);

  // One frame of `deltaTime` seconds (the launch manager's update passes the frame time).
  void UpdateGift(float deltaTime);
  void OnBtnGiftClick();
  void RefreshStopState(const GameGiftStopTime& event);
  void CleanProcess();
  // The clip the coloured gift runs: "Loop" while ready, else empty.
  const std::string& ColorClip() const { return _colorClip; }

  bool isGiftActive = false;
  bool isCalculate = true;
  bool isGiftPanelShowing = false;
  float timeElapsed = 0.0f;
  int gift_colling_time = 0;

  Button* BtnGift = nullptr;
  Image* ImgLevelProgress = nullptr;
  Image* ImgGiftGray = nullptr;
  Image* ImgGiftColor = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnCubeAway(const GameCubeAwayEvent& event);
  void PlayReadyAnimation();
  // Cleans the ring and opens the panel; false when it did not open.
  bool OpenGiftPanel();

  uint64_t _updateSub = 0;
  std::string _colorClip;
  TweenHandle _colorLoop;
};

}  // namespace orbix
