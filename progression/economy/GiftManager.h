#pragma once
// GiftManager: the glass-block timer of level mode and the random gift draws.
//
// While a level from GlassStartLevel on is played, the timer asks the level controller for
// a new glass block (CubeGlassAndGiftBoxShowEvent, Coin or Bomb): the first after 30 s on a
// board without glass, every 75 s after that, and only while fewer than GlassCubeMaxCount
// glass blocks stand on the board. It ticks on GameManager's game timer (so only while the
// game is Playing) and pauses on GameGiftStopTime{false} until GameGiftStopTime{true}. Its
// progress is kept in GlassTimeElapsed when the level saves and read back when it starts.
//
// GetRandomGift / GetRandomSkin draw what a timed gift or a gift box holds. The draws come
// from SetRandom's source (uniform in [0, 1)), a seeded engine by default.
//
// A lazily created plain singleton; main thread only.

#include <functional>
#include <random>

#include "engine/core/Singleton.h"
#include "progression/economy/GiftType.h"
#include "progression/economy/SkinType.h"

namespace orbix {

class GameEntity;
struct GameGiftStopTime;

class GiftManager : public Singleton<GiftManager> {
 public:
  // Chance in percent of a glass block holding coins; the rest hold a bomb.
  static constexpr int kCoinPercent = 33;

  // A level was laid out with `glassCount` glass blocks on it.
  void Init(int glassCount);
  // The level's fly-in ended: from GlassStartLevel on, the timer ticks from the saved progress.
  void StartProcess();
  // +1 a glass block was placed, -1 one was tapped; the timer runs below the cap and is reset
  // at the cap.
  void GlassGiftCubeChanged(int changeValue);
  void PauseProcess();
  void ResumeProcess();
  void SaveProcess();
  void Leave();
  // A new level without a saved board: no progress, no glass blocks.
  void CleanProcess();
  // One game-timer tick of `deltaTime` seconds.
  void UpdateProcess(float deltaTime);
  void RefreshProcessState(const GameGiftStopTime& event);

  // A board object from the pool of the gift's block (glass coins, glass bomb, gift box);
  // null for other types or when the pool has none.
  GameEntity* GetEntityByGiftType(GiftType type);

  // Coin 30 %, Bomb 60 %, else the skin draw.
  GiftType GetRandomGift(SkinType& skinType, int& skinId);
  // A locked background or cube skin (Skin with its id), or Coin when no skin can be won.
  GiftType GetRandomSkin(SkinType& skinType, int& skinId);

  // Null restores the default engine.
  void SetRandom(std::function<float()> uniform01);

  bool isGiftProcess = false;
  float giftTimeElapsed = 0.0f;
  int giftCount = 0;
  int glassGiftCollingTime = 0;
  // Whether the game timer callback is registered.
  bool IsRegistered() const { return _registered; }

 protected:
  void OnSingletonInit() override;
  ~GiftManager() override;

 private:
  friend class Singleton<GiftManager>;
  GiftManager() = default;

  float Draw();
  void Unregister();

  std::function<float()> _uniform;
  std::mt19937 _engine{std::random_device{}()};
  bool _registered = false;
  // Stopped by GameGiftStopTime{false} (a gift panel or the skin shop is open).
  bool _stopped = false;
};

}  // namespace orbix
