#pragma once
// GameEvents: the puzzle core's records on the engine's event bus. Plain structs with
// public fields; sent and received on the main thread. Send of a record reaches every
// handler registered for its type, in registration order.

#include "core/model/GameMode.h"
#include "core/model/LevelType.h"
#include "progression/economy/GiftType.h"

namespace orbix {

// A game started or restarted (GameManager); the home screen lays itself out for it.
struct GameStartEvent {
  int levelIndex = 0;  // the level number within its type; 0 in endless mode
  orbix::LevelType levelType = orbix::LevelType::Normal;
  GameMode mode = GameMode::None;
};

// The level's taps left changed (level controller); the home screen's counter.
struct GameRefreshSteps {
  int steps = 0;
};

// A board object left and the board is not empty yet (level and endless controllers).
struct GameCubeAwayEvent {};

// The endless run's layer count changed (endless controller).
struct GameElLayerOutEvent {
  int layers = 0;
};

// A special block should appear on the board: Coin a glass block with coins, Bomb a glass
// block with a bomb (GiftManager's glass timer), Skin a gift box (the level controller in a
// boss level); the level controller places it.
struct CubeGlassAndGiftBoxShowEvent {
  orbix::GiftType GiftType = orbix::GiftType::None;
};

// The rocket button asks for a strike; the level controller picks the target, charges and
// launches.
struct GameRocketReadyEvent {};

// A rocket has hit (level controller); the rocket button may arm again.
struct GameRocketFinishEvent {};

// The player has not touched the screen for a while: the rocket button pulses as a hint.
struct GameRocketBreatheAnimEvent {};

// The rocket or coin count changed (PropsItemManager).
struct GameRocketCntChangeEvent {};
struct GameCoinCntChangeEvent {};

// isStart false: a gift panel or the skin shop opened, both gift clocks stop; true: it
// closed, they run again.
struct GameGiftStopTime {
  bool isStart = false;
};

// The current cube, background or trail skin changed; the game manager reloads the
// cube textures and the background (the trail has no receiver).
struct GameCubeSkinChangeEvent {};
struct GameBgSkinChangeEvent {};
struct GameTailSkinChangeEvent {};

// The step tutorial pop-up was tapped: the home screen shows the step counter again.
struct GameStepTutorialFinishedEvent {};

}  // namespace orbix
