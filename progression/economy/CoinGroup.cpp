/*
 * Builds the coin counter and keeps its label in step with a displayed amount that can differ from
 * the real balance. Build creates the named child nodes before it adds the component, so Awake can
 * find the label by name; Awake also takes the balance as the first value. After that
 * RefreshCoinCount moves the display towards the balance and SetShownCoins sets it outright. Both
 * stop a running count first, and both write NowCoins to the label through ShowText.
 */
#include "progression/economy/CoinGroup.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "progression/economy/PropsItemManager.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

CoinGroup& CoinGroup::Build(SceneObject& root) {
  constexpr glm::vec2 kSize{300.0f, 96.0f};
  root.SetLayer("UI");
  root.GetOrAddComponent<RectTransform>().SetSizeDelta(kSize);
  root.GetOrAddComponent<CanvasGroup>().SetBlocksRaycasts(false);

  Image& bg = UIControls::CreateImage(root, "ImgCoinBg", "bg_coin_count", kSize);
  bg.SetColor({0.0f, 0.0f, 0.0f, 0.45f});
  bg.SetRaycastTarget(false);
  Image& coin = UIControls::CreateImage(root, "ImgCoin", "icon_coin", {86.0f, 86.0f});
  coin.SetRaycastTarget(false);
  RectTransform& coinRect = *coin.Owner().GetComponent<RectTransform>();
  coinRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  coinRect.SetAnchoredPosition({40.0f, 0.0f});
  TextBase& text = UIExtension::CreateTextBase(root, "TextCoinCount", {190.0f, 80.0f});
  text.SetFontSize(48);
  text.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({40.0f, 0.0f});
  return root.AddComponent<CoinGroup>();
}

std::string CoinGroup::ToCoinString(int32_t coins) {
  if (coins < 10000) return fmt::format("{}", coins);
  // Integer division drops the remainder, and there is no larger unit: 1250000 gives "1250K".
  return fmt::format("{}K", coins / 1000);
}

void CoinGroup::Awake() {
  UIExtension::BindElement(TextCoinCount, Owner(), "TextCoinCount");
  NowCoins = PropsItemManager::Instance().Coins();
  ShowText();
}

void CoinGroup::OnDestroy() { _countTween.Kill(); }

void CoinGroup::RefreshCoinCount(bool useAnim) {
  // A count still running would keep writing NowCoins against the new one, so it is stopped before
  // either branch.
  _countTween.Kill();
  const int32_t target = PropsItemManager::Instance().Coins();
  if (!useAnim) {
    SetShownCoins(target);
    return;
  }
  // The getter reads NowCoins, so a refresh during a count carries on from the amount on display:
  // with 140 shown and a balance of 200, it counts from 140 to 200.
  _countTween = Engine::Get()
                    .Tweens()
                    .To(Owner().Id(), [this] { return float(NowCoins); },
                        [this](float value) {
                          NowCoins = int32_t(std::lround(value));
                          ShowText();
                        },
                        float(target), kCountSeconds)
                    // The last step lands exactly, whatever the float rounding on the way.
                    .OnComplete([this, target] {
                      NowCoins = target;
                      ShowText();
                    });
}

void CoinGroup::SetShownCoins(int32_t coins) {
  _countTween.Kill();
  NowCoins = coins;
  ShowText();
}

void CoinGroup::ShowText() {
  if (TextCoinCount) TextCoinCount->SetText(ToCoinString(NowCoins));
}

}  // namespace orbix
