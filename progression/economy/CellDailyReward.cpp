#include "progression/economy/CellDailyReward.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UITweens.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/Util.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {
namespace {

constexpr glm::vec4 kCellTint{0.78f, 0.86f, 0.96f, 1.0f};
constexpr glm::vec4 kAmountTint{0.55f, 0.6f, 0.7f, 1.0f};
constexpr glm::vec4 kDayTextTint{0.21f, 0.14f, 0.08f, 1.0f};
constexpr float kStampStartScale = 3.0f;

Image& Decor(SceneObject& parent, std::string name, std::string sprite, glm::vec2 size) {
  Image& image = UIControls::CreateImage(parent, std::move(name), std::move(sprite), size);
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

// [SECTION] Template

CellDailyReward& CellDailyReward::Build(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& root = UIControls::CreateNode(parent, std::move(name), size);

  Decor(root, "ImgLight", "img_daily_light", size * 1.3f).Owner().SetActive(false);
  Image& bg = Decor(root, "ImgBg", "bg_daily", size);
  bg.Owner().GetComponent<RectTransform>()->StretchToParent();
  bg.SetColor(kCellTint);

  TextBase& day = UIExtension::CreateTextBase(root, "TextDay", {size.x, 56.0f});
  day.SetFontSize(40);
  day.SetColor(kDayTextTint);
  RectTransform& dayRect = *day.Owner().GetComponent<RectTransform>();
  dayRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  dayRect.SetPivot({0.5f, 1.0f});
  dayRect.SetAnchoredPosition({0.0f, -8.0f});

  Decor(root, "ImgIcon", "img_daily_coins", {size.x * 0.6f, size.x * 0.6f});

  Image& amountBg = Decor(root, "ImgAmountBg", "bg_daily_amount", {size.x, 56.0f});
  amountBg.SetColor(kAmountTint);
  RectTransform& amountRect = *amountBg.Owner().GetComponent<RectTransform>();
  amountRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  amountRect.SetPivot({0.5f, 0.0f});
  amountRect.SetSizeDelta({0.0f, 56.0f});
  amountRect.SetAnchoredPosition({0.0f, 0.0f});
  TextBase& amount = UIExtension::CreateTextBase(amountBg.Owner(), "TextAmount", {size.x, 56.0f});
  amount.SetFontSize(38);
  amount.Owner().GetComponent<RectTransform>()->StretchToParent();

  Image& mask = Decor(root, "ImgMask", "bg_daily_mask", size);
  mask.Owner().GetComponent<RectTransform>()->StretchToParent();
  mask.SetColor({0.0f, 0.0f, 0.0f, kMaskAlpha});
  Decor(mask.Owner(), "ImgStamp", "img_daily_claimed", {size.x * 0.7f, size.x * 0.7f});
  mask.Owner().SetActive(false);

  return root.AddComponent<CellDailyReward>();
}

void CellDailyReward::Awake() {
  const SceneObject& self = Owner();
  UIExtension::BindElement(ImgLight, self, "ImgLight");
  UIExtension::BindElement(ImgBg, self, "ImgBg");
  UIExtension::BindElement(TextDay, self, "TextDay");
  UIExtension::BindElement(ImgIcon, self, "ImgIcon");
  UIExtension::BindElement(ImgAmountBg, self, "ImgAmountBg");
  UIExtension::BindElement(TextAmount, self, "ImgAmountBg/TextAmount");
  UIExtension::BindElement(ImgMask, self, "ImgMask");
  UIExtension::BindElement(ImgStamp, self, "ImgMask/ImgStamp");
}

// [SECTION] State

void CellDailyReward::Init(const DailyRewardData& data, int index) {
  _data = data;
  _index = index;
  const int claimed = std::clamp(StatusUtil::DailySignCount - 1, 0, 7);
  _state = index < claimed ? CellState::Rewarded : index == claimed ? CellState::Select : CellState::Lock;

  RefreshText();
  if (ImgIcon) ImgIcon->SetSprite(data.ItemType == GiftType::Bomb ? "img_daily_torpedo" : "img_daily_coins");
  RefreshState();
}

void CellDailyReward::RefreshText() {
  if (TextDay)
    TextDay->SetText(LanguageService::Instance().GetFormatText(
        GLanguageKey::common_day, _index >= 7 ? std::string("7+") : std::to_string(_index + 1)));
  if (TextAmount) TextAmount->SetText("+ " + std::to_string(_data.ItemCount));
}

void CellDailyReward::RefreshState() {
  StopLight();
  switch (_state) {
    case CellState::Select:
      if (ImgAmountBg) ImgAmountBg->SetColor(Util::ColorHtmlString("217AC5", 1.0f));
      if (TextDay) TextDay->SetColor(glm::vec4(1.0f));
      if (ImgBg) {
        ImgBg->SetColor(glm::vec4(1.0f));
        ImgBg->SetSprite("bg_daily_sel");
        ImgBg->SetType(Image::Type::Sliced);
      }
      UIExtension::SetActive(ImgLight, true);
      _stopLight = false;
      _lightRoutine = Engine::Get().Routines().Start(Id(), RotateLight(), "RotateLight");
      break;
    case CellState::Rewarded:
      UIExtension::SetActive(ImgMask, true);
      UIExtension::SetActive(ImgLight, false);
      break;
    case CellState::Lock:
    case CellState::None:
      UIExtension::SetActive(ImgLight, false);
      break;
  }
}

Routine CellDailyReward::RotateLight() {
  while (!_stopLight) {
    if (ImgLight) {
      SceneObject& light = ImgLight->Owner();
      const glm::quat step = glm::angleAxis(glm::radians(kLightDegreesPerFrame), glm::vec3(0.0f, 0.0f, 1.0f));
      light.SetLocalRotation(light.LocalRotation() * step);
    }
    co_await NextFrame();
  }
}

bool CellDailyReward::LightTurning() const {
  return !_stopLight && Engine::Get().Routines().IsRunning(_lightRoutine);
}

void CellDailyReward::StopLight() {
  _stopLight = true;
  Engine::Get().Routines().Stop(_lightRoutine);
  _lightRoutine = {};
}

// [SECTION] Claim

void CellDailyReward::SignAnim() {
  if (!ImgMask || !ImgStamp) return;
  TweenManager& tweens = Engine::Get().Tweens();
  SceneObject& stamp = ImgStamp->Owner();
  ImgMask->Owner().SetActive(true);
  ImgMask->SetAlpha(0.0f);
  stamp.SetActive(false);
  stamp.SetLocalScale(glm::vec3(kStampStartScale));

  DOFade(tweens, *ImgMask, kMaskAlpha, 0.2f).OnComplete([this] {
    StopLight();
    UIExtension::SetActive(ImgLight, false);
    if (!ImgStamp) return;
    ImgStamp->Owner().SetActive(true);
    DOScale(Engine::Get().Tweens(), ImgStamp->Owner(), 1.0f, 0.4f).SetEase(Ease::OutBack);
  });
}

}  // namespace orbix
