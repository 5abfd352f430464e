#pragma once
// CoinGroup: the coin counter widget that CoinManager keeps on the always-on-top UI level.
//
// NowCoins is the value on display, which may lag the balance while RefreshCoinCount
// counts it up; the text always shows ToCoinString(NowCoins), which keeps amounts short
// on the narrow counters (whole thousands with "K" from 10000 up). The count-up is one tween
// bound to the widget's object, restarted by every animated refresh.
//
// Template (Build makes it; Awake binds the fields):
//   coingroup (RectTransform, CanvasGroup)  /  ImgCoinBg, ImgCoin, TextCoinCount
// Flying coins are parented to the widget while they fly. The widget takes no pointer
// hits. Component; main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace orbix {

class SceneObject;
class TextBase;

class CoinGroup : public Component {
 public:
  static constexpr float kCountSeconds = 0.5f;

  // Below 10000 the plain decimal number (negative amounts included); from 10000 up the
  // whole thousands and "K": 9999 -> "9999", 10999 -> "10K".
  static std::string ToCoinString(int32_t coins);

  // Builds the template on `root` and adds the component.
  static CoinGroup& Build(SceneObject& root);

  // Counts NowCoins to the current balance over 0.5 s when useAnim, else at once.
  void RefreshCoinCount(bool useAnim);
  // Shows `coins` at once (stops a count-up).
  void SetShownCoins(int32_t coins);
  bool IsCounting() const { return _countTween.IsActive(); }

  int32_t NowCoins = 0;
  TextBase* TextCoinCount = nullptr;

 protected:
  // NowCoins is taken here, not in Start: the widget is created hidden and would only
  // start when first shown, after a grant has already set the value to count up from.
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowText();

  TweenHandle _countTween;
};

}  // namespace orbix
