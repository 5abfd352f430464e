#pragma once
// GameManager: the one owner of the game in progress.
//
// Keeps one controller per game mode (made by GameControllerFactory on first use and
// reused for the rest of the run), starts, restarts and switches games, gates taps on board
// objects before they reach the current controller, pauses, resumes and saves it (on focus
// loss), and runs the per-frame step on LaunchManager's UpdateEvent: the block eases toward
// its rotation goal, the idle hint, and the game timers. It also reloads the cube textures
// and the background on a skin change and plays the bump-and-shake of a blocked cube.
// Rules stay in the controllers; this class only routes.
//
// An engine-bound singleton (the framework's scene-object singleton): Instance() creates
// the "GameManager" object and, beside it, the root "CubeCenter" (parent of every board
// holder; turning it turns the block) and finds or creates the "MainCamera" object. Both
// live as long as the manager. Before the first StartGame there is no controller, and
// taps, pauses and saves do nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/app/GameEvents.h"
#include "core/board/IGameController.h"
#include "core/entities/GameScriptable.h"
#include "core/model/GameEnterFrom.h"
#include "core/model/GameMode.h"
#include "core/model/GameState.h"
#include "core/model/LevelType.h"
#include "engine/core/ObjectId.h"
#include "engine/events/Multicast.h"
#include "engine/scene/MonoSingleton.h"

namespace orbix {

class GameEntity;
class Image;
class SceneObject;

class GameManager : public MonoSingleton<GameManager> {
 public:
  static constexpr std::string_view TAG = "GameManager";
  // The camera's base position for a block of normal size.
  static constexpr glm::vec3 CameraInitPosition{-15.78f, 8.27f, 0.0f};
  // The camera's rotation in both modes: looking along +x, tilted down onto the block.
  static constexpr glm::vec3 CameraInitEuler{30.0f, 90.0f, 0.0f};
  static constexpr float turnSpeed = 0.07f;
  // Seconds without a touch during a game before the rocket button pulses.
  static constexpr float kIdleHintSeconds = 20.0f;
  // Pixels the finger must move (squared: 100) before a touch turns the block.
  static constexpr float kDragThresholdSquared = 100.0f;
  static constexpr float diff = 25.0f;  // pixels per degree of turn

  ~GameManager() override;

  // [SECTION] Start-up
  // Announces the current cube skin, so the cube textures are set before the first level.
  void Init();

  // [SECTION] Games
  // data: the level number within its type in level mode; ignored in endless mode.
  void StartGame(GameMode mode, int data, LevelType type, GameEnterFrom enterFrom);
  // The current level again, from its file (only while the controller is ready or Failed).
  void RestartGame();
  // Saves the current game, then starts endless mode.
  void StartEndlessGame();
  // Created on first request and kept; null for a mode without a controller.
  IGameController* GetController(GameMode mode);
  IGameController* CurController() const { return _curController; }
  // Puts `controller` in the mode's slot instead of the factory's (tests drive the manager
  // with their own controller). Replacing the current controller leaves no game current.
  void SetController(GameMode mode, std::unique_ptr<IGameController> controller);
  // Level when the current controller is the level controller, else Endless.
  GameMode GetGameMode() const;
  // False when there is no controller.
  bool IsThisState(GameState state) const;
  // Engine time (seconds) when the current game was started or restarted.
  double StartTime() const { return _startTime; }

  // [SECTION] Taps, pause, focus, save
  // A tap on a board object: dropped when the finger turned the block during this touch,
  // when no game is Playing, or when a pop-up covers the home screen.
  void ClickCube(GameEntity& entity);
  void Pause();
  void Resume();
  // Focus lost with no full-screen ad showing: the controller saves, whatever its state.
  void ApplicationFocus(bool hasFocus);
  // The controller saves only while Playing.
  void SaveData();
  // Extra taps for the level controller; nothing in other modes.
  void AddSteps(int count);

  // [SECTION] Per-frame game timers (called while the game is Playing)
  // Keyed by owner: callers unregister before registering, nothing prevents duplicates.
  void TimerRegister(const void* owner, std::function<void()> callFunc);
  void TimerUnregister(const void* owner);
  void TimerClean();
  size_t TimerCount() const { return GameTimerCallFunc.Count(); }

  // [SECTION] Block and camera
  SceneObject* CubeCenter() const;
  SceneObject* MainCamera() const;
  void SetRotGoal(glm::quat rotation) { rotGoal = rotation; }
  glm::quat RotGoal() const { return rotGoal; }
  // Camera at CameraInitPosition x (curBoard / 7) when curBoard is above 6, else at the
  // base position; `turns` is not used.
  void ZoomAdapter(float curBoard, int turns);
  // Camera at CameraInitPosition x scale x ScreenScale (taller screens sit further away).
  void ZoomAdapterScale(float scale);
  // The background image of the scene; the background skin is shown in it. Optional.
  void SetImgBg(Image* image);
  Image* ImgBg() const;

  // [SECTION] Turning the block by dragging (the input layer calls these)
  void InputOnBeginDrag(glm::vec3 pointPos);
  void InputOnDrag(glm::vec3 pointPos, glm::vec3 delta);
  void InputOnEndDrag(glm::vec3 pointPos);
  void TryRotateWorld(glm::vec3 dragPosition);
  // A controller exists and is ready, and no pop-up covers the home screen.
  bool CanRotateWorld() const;
  // The finger has turned the block during the current touch; its tap is not a cube tap.
  bool IsWorldMoved() const { return _isWorldMoved; }

  // [SECTION] Zoom (pinch and wheel; the input layer calls these)
  // One pinch frame: the first only records the finger distance, later ones zoom by its
  // change (fingers apart: in). Ignored in endless mode, while a pop-up is open, while the
  // controller is not ready, and in level mode until zooming is unlocked.
  void InputOnZoom(glm::vec3 left, glm::vec3 right);
  // Slides the camera along its line to the block by delta x ZoomRatio (positive: away),
  // clamped to MinDistance..MaxDistance from the block's centre; raises ZoomWorld.
  void ZoomByDelta(float delta);
  void InputEndZoom() { _twinTouchDistance = 0.0f; }
  // A mouse wheel step as a pinch of `delta` pixels, through InputOnZoom's gates.
  void InputOnWheel(float delta);
  // The gates of InputOnZoom.
  bool CanZoom() const;
  // World click on the screen point: the nearest board object under it gets the pointer
  // click. True when one was hit. Registered with the engine's input while the manager lives.
  bool WorldClick(glm::vec2 screenPos);

  // Raised on every turn step and every zoom step (the rotate and zoom tutorials).
  Multicast<> RotateWorld;
  Multicast<> ZoomWorld;

  // [SECTION] Level difficulty and board animations
  // 0 easy (overall levels 1-5), 2 hard (the boss levels: n - 1 a multiple of 4), else 1.
  static int GetLevelDiffculty(int index);
  // The bump of a blocked cube: it slides `offset` and back (or shakes in place), then the
  // hit objects shake one after another with their colliders off until the last has ended.
  // `first` and `second` are further rows (endless mode); null or empty for none.
  void EntityMoveAndShakeEntities(GameEntity& cube, glm::vec3 offset, glm::vec3 direction,
                                  const std::vector<GameEntity*>& entities,
                                  const std::vector<GameEntity*>* continNeighborFirstEntities = nullptr,
                                  const std::vector<GameEntity*>* continNeighborSecondEntities = nullptr);
  // Sends GameRocketBreatheAnimEvent.
  void SendRocketTipEvent();

  // [SECTION] Debug actions (the cheat panel's input groups call these with the entered
  // text; a number that does not parse counts as 0)
  // Jumps to an overall level: counters, type and number, toast, save cleared, level started.
  void CheatJumpLevel(std::string_view text);
  // Adds rockets.
  void CheatAddRocket(std::string_view text);

  // Tuning data of the board animations and the zoom, loaded from "gamescriptable".
  GameScriptable Scriptable;
  // (screen height / screen width) / 1.77777: taller screens put the camera further away.
  float ScreenScale = 1.0f;

 protected:
  void OnSingletonInit() override;
  void OnDestroy() override;

 private:
  void AppUpdate();
  void OnCubeSkinChange(const GameCubeSkinChangeEvent& event);
  void OnBgSkinChange(const GameBgSkinChangeEvent& event);
  void RegisterDebugTools();
  void PlayTapSound();
  bool IsPopupOpen() const;
  void SetCameraPosition(glm::vec3 position);
  static int ParseCheatNumber(std::string_view text);

  std::map<std::string, std::unique_ptr<IGameController>, std::less<>> _allGameControllers;
  IGameController* _curController = nullptr;
  GameStartEvent _curGameStartEvent;
  double _startTime = 0.0;
  Multicast<> GameTimerCallFunc;

  ObjectId _cubeCenter;
  ObjectId _mainCamera;
  ObjectId _imgBg;
  glm::quat rotGoal{1.0f, 0.0f, 0.0f, 0.0f};

  glm::quat _startQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _startPosition{0.0f};
  bool _isWorldMoved = false;
  float _twinTouchDistance = 0.0f;
  float _noneInputTime = 0.0f;
  // A drag or tap reached the manager since the last frame step; together with the input
  // manager's frame flag it restarts the idle count.
  bool _frameHadInput = false;

  uint64_t _updateSub = 0;
};

}  // namespace orbix
