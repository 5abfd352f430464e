/*
 * Owns the coin counter and runs the coin grant around it. AddCoin sets the counter to the old
 * balance, changes the stored amount, and for an animated grant hands over to ShowGetCoin, which
 * opens the flight panel and leaves the closing work in its OnClosedAction. AllocateObjCoin and
 * RecycleObjCoin lend out pooled coins, and RefreshShowState puts the counter where the open panel
 * wants it. The counter is held by id, not by pointer, so coinObj can look it up on each use and
 * build a new one when it is gone.
 */
#include "progression/economy/CoinManager.h"

#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "core/model/PropsType.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/economy/CoinGroup.h"
#include "progression/economy/CoinItem.h"
#include "progression/economy/PanelPopGetCoin.h"
#include "progression/economy/PropsItemManager.h"
#include "shell/ui/UILevel.h"

namespace orbix {
namespace {

// Depth first, the first active node of that name at or below `node`.
SceneObject* FindActiveByName(SceneObject& node, std::string_view name) {
  // An inactive node ends the search for its whole subtree, so a placeholder on a hidden page is
  // not used.
  if (!node.ActiveInHierarchy()) return nullptr;
  if (node.Name() == name) return &node;
  for (SceneObject* child : node.Children())
    if (!child->IsDestroyed())
      if (SceneObject* hit = FindActiveByName(*child, name)) return hit;
  return nullptr;
}

void PlaceAtDefault(SceneObject& counter) {
  RectTransform& rect = counter.GetOrAddComponent<RectTransform>();
  rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(CoinManager::kCounterPosition);
}

}  // namespace

void CoinManager::OnSingletonInit() { BuildCounter(); }

CoinGroup& CoinManager::coinObj() {
  if (auto* counter = dynamic_cast<CoinGroup*>(Engine::Get().GetScene().FindComponent(_coinObj))) return *counter;
  return BuildCounter();
}

CoinGroup& CoinManager::BuildCounter() {
  Engine& engine = Engine::Get();
  SceneObject& widget = engine.GetScene().CreateObject(std::string(kCoinGroupName));
  CoinGroup& counter = CoinGroup::Build(widget);
  engine.UI().AddWidget(widget, UILevel_AlwayTop);
  widget.SetLocalPosition(glm::vec3(0.0f));
  // glm::quat takes w first, so this is the identity rotation.
  widget.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  widget.SetLocalScale(glm::vec3(1.0f));
  PlaceAtDefault(widget);
  widget.SetActive(false);
  _coinObj = counter.Id();
  return counter;
}

// [SECTION] Grants

void CoinManager::AddCoin(int32_t count, bool useAnim, std::function<void()> callBack, bool showbg) {
  PropsItemManager& props = PropsItemManager::Instance();
  // Read before the grant, since the flight counts up from this amount: with 100 coins and a grant
  // of 50, the counter starts at 100 while the balance is already 150.
  const int32_t before = props.Coins();
  coinObj().SetShownCoins(before);
  if (count > 0) {
    props.AddItemCount(PropsType::Coin, count);
    if (useAnim) {
      // The follow-up goes with the flight, so the return keeps it from also running below.
      ShowGetCoin(count, before, std::move(callBack), showbg);
      return;
    }
  } else if (count < 0) {
    RefreshCoin(useAnim);
    props.AddItemCount(PropsType::Coin, count);
  }
  if (callBack) callBack();
}

void CoinManager::ShowGetCoin(int32_t count, int32_t shownCoins, std::function<void()> callBack, bool showbg) {
  coinObj().SetShownCoins(shownCoins);
  UIManager& ui = Engine::Get().UI();
  // A flight still running is restarted for this grant; its opener's follow-up must not
  // be lost, so both run when the panel closes, the earlier first.
  std::function<void()> earlier;
  if (PanelPopGetCoin* running = ui.GetPanel<PanelPopGetCoin>()) earlier = std::move(running->OnClosedAction);

  auto data = std::make_shared<PanelPopGetCoinData>();
  data->coinCount = count;
  data->showBg = showbg;
  PanelPopGetCoin* panel = ui.OpenPanel<PanelPopGetCoin>(UILevel_PopUI, data);
  // Grants that overlap nest their follow-ups: if B arrives during A and C during B, C's action
  // holds B's, which holds A's, and they run as A, B, C.
  std::function<void()> done = [earlier = std::move(earlier), callBack = std::move(callBack)] {
    // The manager may be gone by the time the panel closes, and Instance() would create it again.
    if (CoinManager::Exists()) CoinManager::Instance().coinObj().Owner().SetActive(false);
    if (earlier) earlier();
    if (callBack) callBack();
  };
  if (!panel) {
    // With no panel there is nothing to close, so the follow-ups run at once instead of being
    // lost.
    done();
    return;
  }
  panel->OnClosedAction = std::move(done);
}

// [SECTION] Counter

void CoinManager::RefreshShowState(bool isActive) {
  SceneObject& counter = coinObj().Owner();
  // Without a placeholder it goes back to its corner: a panel that moved it earlier must
  // not leave it stranded where that panel's header was.
  if (SceneObject* placeholder = FindPlaceholder())
    counter.SetPosition(placeholder->Position());
  else
    PlaceAtDefault(counter);
  counter.SetActive(isActive);
}

void CoinManager::RefreshCoin(bool animation) { coinObj().RefreshCoinCount(animation); }

SceneObject* CoinManager::FindPlaceholder() const {
  UIManager& ui = Engine::Get().UI();
  const std::vector<UIManager::PanelInfo> panels = ui.OpenPanels();
  // Walks the list from its end, so the panel listed last wins when several hold a placeholder.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if (UIPanel* panel = ui.GetPanel(it->name))
      if (SceneObject* hit = FindActiveByName(panel->Owner(), kPlaceholderName)) return hit;
  return nullptr;
}

// [SECTION] Flying coins

CoinItem* CoinManager::AllocateObjCoin() {
  SceneObject* object = ObjectPoolManager::Instance().GetObjectFromPool(ObjectPoolName::COIN_OBJ_POOL, false, 1);
  if (!object) return nullptr;
  // Whatever the pool's template holds, a coin gets the parts the flight animates.
  CoinItem* coin = object->GetComponent<CoinItem>();
  if (!coin) coin = &CoinItem::Build(*object);
  SceneObject& counter = coinObj().Owner();
  object->SetParent(&counter, false);
  object->SetActive(true);
  return coin;
}

void CoinManager::RecycleObjCoin(CoinItem& coin) { ObjectPoolManager::Instance().ReturnObjectToPool(&coin.Owner()); }

}  // namespace orbix
