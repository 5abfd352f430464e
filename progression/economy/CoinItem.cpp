#include "progression/economy/CoinItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

CoinItem& CoinItem::Build(SceneObject& root) {
  root.SetLayer("UI");
  root.GetOrAddComponent<RectTransform>().SetSizeDelta({90.0f, 90.0f});
  // A coin in flight must never take the tap meant for the panel below.
  root.GetOrAddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  if (!root.Find("ImgCoin"))
    UIControls::CreateImage(root, "ImgCoin", "icon_coin", {90.0f, 90.0f}).SetRaycastTarget(false);
  return root.GetOrAddComponent<CoinItem>();
}

void CoinItem::Awake() {
  if (!Group) Group = Owner().GetComponent<CanvasGroup>();
  UIExtension::BindElement(ImgCoin, Owner(), "ImgCoin");
}

}  // namespace orbix
