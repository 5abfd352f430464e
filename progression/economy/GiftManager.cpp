/*
 * Times the arrival of glass blocks in a level and draws what gifts contain. Init sets the
 * starting count and the first interval, StartProcess registers the game-timer callback and loads
 * the saved time, and UpdateProcess adds up the ticks until it sends an event asking for a block.
 * GlassGiftCubeChanged keeps giftCount and decides from it whether the clock runs. Init has to
 * come before StartProcess, because the cap check there uses the count it sets. The gift draws are
 * separate from the timer and share only the random source.
 */
#include "progression/economy/GiftManager.h"

#include <algorithm>

#include "core/app/GameEvents.h"
#include "core/app/GameManager.h"
#include "core/entities/GiftBoxEntity.h"
#include "core/entities/GlassBombEntity.h"
#include "core/entities/GlassCoinsEntity.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "progression/economy/ThemeManager.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"

namespace orbix {

void GiftManager::OnSingletonInit() {
  // Once for the singleton's life: Init runs every level and the bus would add a handler each time.
  Engine::Get().Events().Register(this, &GiftManager::RefreshProcessState);
}

GiftManager::~GiftManager() {
  if (Engine* engine = Engine::TryGet()) engine->Events().UnregisterAll(this);
  Unregister();
}

void GiftManager::Init(int glassCount) {
  giftCount = glassCount;
  glassGiftCollingTime = glassCount != 0 ? GameConfig::GlassCollingTimeSec : GameConfig::GlassCollingTimeSecFirst;
}

void GiftManager::StartProcess() {
  if (StatusUtil::TotalHighestLevel.Get() < GameConfig::GlassStartLevel) return;
  // Drops an earlier registration first, so a second start does not add another callback.
  Unregister();
  if (GameManager::Exists()) {
    GameManager::Instance().TimerRegister(this, [this] { UpdateProcess(Engine::Get().Time().deltaTime); });
    _registered = true;
  }
  // A change of 0 leaves the count alone but applies the cap rule again, which sets isGiftProcess
  // for this level.
  GlassGiftCubeChanged(0);
  giftTimeElapsed = StatusUtil::GlassTimeElapsed.Get();
}

void GiftManager::GlassGiftCubeChanged(int changeValue) {
  giftCount += changeValue;
  if (giftCount < GameConfig::GlassCubeMaxCount) {
    isGiftProcess = true;
  } else {
    isGiftProcess = false;
    giftTimeElapsed = 0.0f;
  }
}

void GiftManager::PauseProcess() { isGiftProcess = false; }

void GiftManager::ResumeProcess() { GlassGiftCubeChanged(0); }

void GiftManager::SaveProcess() { StatusUtil::GlassTimeElapsed.Set(giftTimeElapsed); }

// Clears the running clock but not the saved one, so time stored by SaveProcess survives leaving
// the level; CleanProcess wipes both.
void GiftManager::Leave() {
  Unregister();
  isGiftProcess = false;
  giftTimeElapsed = 0.0f;
}

void GiftManager::CleanProcess() {
  Unregister();
  isGiftProcess = false;
  giftTimeElapsed = 0.0f;
  giftCount = 0;
  StatusUtil::GlassTimeElapsed.Set(0.0f);
}

void GiftManager::RefreshProcessState(const GameGiftStopTime& event) { _stopped = !event.isStart; }

void GiftManager::UpdateProcess(float deltaTime) {
  // A stop by a panel is kept apart from the count rule, so a count change while the skin
  // shop is open cannot restart the clock.
  if (!isGiftProcess || _stopped) return;
  giftTimeElapsed += deltaTime;
  if (giftTimeElapsed < float(glassGiftCollingTime)) return;
  if (giftCount < GameConfig::GlassCubeMaxCount) {
    glassGiftCollingTime = GameConfig::GlassCollingTimeSec;
    giftTimeElapsed = 0.0f;
    // Maps a draw in [0, 1) to 1..100: 0.5 gives 51. The clamp covers a source that returns
    // exactly 1.0, which would give 101.
    const int number = std::clamp(int(Draw() * 100.0f) + 1, 1, 100);
    // Sending the event does not raise giftCount; a placed block is reported through
    // GlassGiftCubeChanged.
    Engine::Get().Events().Send(
        CubeGlassAndGiftBoxShowEvent{number < kCoinPercent ? GiftType::Coin : GiftType::Bomb});
  } else {
    isGiftProcess = false;
    giftTimeElapsed = 0.0f;
  }
}

GameEntity* GiftManager::GetEntityByGiftType(GiftType type) {
  switch (type) {
    case GiftType::Coin: return GlassCoinsEntity::Create(true);
    case GiftType::Bomb: return GlassBombEntity::Create(true);
    case GiftType::Skin: return GiftBoxEntity::Create(true);
    default: return nullptr;
  }
}

GiftType GiftManager::GetRandomGift(SkinType& skinType, int& skinId) {
  // Set first, so the coin and bomb results leave the caller with defined values and no skin id.
  skinType = SkinType::BackGround;
  skinId = -1;
  const float r = Draw();
  if (r < 0.3f) return GiftType::Coin;
  if (r < 0.9f) return GiftType::Bomb;
  return GetRandomSkin(skinType, skinId);
}

GiftType GiftManager::GetRandomSkin(SkinType& skinType, int& skinId) {
  skinType = SkinType::BackGround;
  skinId = -1;
  ThemeManager& themes = ThemeManager::Instance();
  if (!themes.CheckUnlockTheme()) return GiftType::Coin;
  const int bg = themes.GetRandomUnlockBgSkin();
  const int cube = themes.GetRandomUnlockCubeSkin();
  if (bg > 0 && cube > 0) {
    // This extra draw happens only when both kinds are available, so a scripted source must supply
    // one value more in that case.
    if (Draw() > 0.5f) {
      skinType = SkinType::BackGround;
      skinId = bg;
    } else {
      skinType = SkinType::Cube;
      skinId = cube;
    }
  } else if (bg > 0) {
    skinType = SkinType::BackGround;
    skinId = bg;
  } else if (cube > 0) {
    skinType = SkinType::Cube;
    skinId = cube;
  } else {
    // No skin to hand out after all: a skin gift without an id would grant nothing.
    return GiftType::Coin;
  }
  return GiftType::Skin;
}

void GiftManager::SetRandom(std::function<float()> uniform01) { _uniform = std::move(uniform01); }

float GiftManager::Draw() {
  if (_uniform) return _uniform();
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine);
}

void GiftManager::Unregister() {
  if (_registered && GameManager::Exists()) GameManager::Instance().TimerUnregister(this);
  _registered = false;
}

}  // namespace orbix
