#pragma once
// GameScriptable: the tuning values of the board animations and the zoom, and the
// materials all cubes share.
//
// Loaded once from the resource "gamescriptable" (JSON: one member per field, named as the
// field; CubeSharedMaterials as an array of {"name", "mainTexture"} objects or of names).
// Every member the file does not give keeps its built-in default below. A missing or
// unreadable file is logged once and leaves every default; a member of the wrong type is
// reported in that same one line and keeps its default. The game manager owns the loaded
// value for the whole run; the shared materials are handed out by reference. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/entities/Material.h"

namespace orbix {

class Resources;

class GameScriptable {
 public:
  static constexpr std::string_view ResourcePath = "gamescriptable";

  // Defaults, with three shared cube materials (the most a cube skin colours).
  GameScriptable();

  // Reads ResourcePath from `resources`; defaults where it gives nothing.
  static GameScriptable Load(const Resources& resources);
  // The same from JSON text; `origin` names the source in the log line.
  static GameScriptable Parse(std::string_view json, std::string_view origin);

  // Camera distance limits of the zoom and its speed (units per pixel of pinch).
  float MinDistance = 12.0f;
  float MaxDistance = 17.0f;
  float ZoomRatio = 0.01f;
  // Hammer tuning, kept for the asset's sake; no feature reads it.
  float HammerRotateTime = 0.3f;
  glm::vec3 HammerStartPosition{0.0f};
  glm::vec3 HammerStartAngle{0.0f};
  // Seconds and units of a cube's move-out, bump and shake.
  float CubeMoveOutDuration = 2.0f;
  float CubeMoveOutDis = 10.0f;
  float CubeMoveBackDuration = 0.05f;  // seconds per unit of slide
  float CubeShakeDuration = 0.1f;
  float CubeShakeDelay = 0.05f;
  float CubeShakeMul = 0.05f;  // units per unit of direction
  float EndlessCubeScaleDuration = 0.05f;
  float CubeToCameraCenterDuration = 0.1f;
  float _pointerLoopTime = 0.1f;
  std::vector<MaterialRef> CubeSharedMaterials;
};

}  // namespace orbix
