#pragma once
// SceneCapture: the platform side of the game's snapshots (CameraUtil's capture back end).
//
// A Camera request renders the board alone from the requested pose into an offscreen
// target of the requested size and sample count, on a transparent background (the result
// panel shows the block over its own art); a FullScreen request renders the frame as the
// window shows it, background and UI included. Either answers PNG bytes. Install makes it
// CameraUtil's back end; Uninstall (or the destructor) removes it, before the renderer or
// the GL context go. GL context current, main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/app/CameraUtil.h"
#include "platform/desktop/render/OffscreenTarget.h"

namespace orbix {

class BoardRenderer;
class Engine;

class SceneCapture {
 public:
  // Draws the UI over a full-screen capture; empty: no UI.
  using DrawUI = std::function<void(glm::ivec2 size)>;

  // `board` and `engine` must outlive the capture.
  SceneCapture(BoardRenderer& board, Engine& engine, DrawUI drawUi = {});
  ~SceneCapture();
  SceneCapture(const SceneCapture&) = delete;
  SceneCapture& operator=(const SceneCapture&) = delete;

  // Nullopt when the renderer is not ready or the target cannot be made.
  std::optional<std::vector<uint8_t>> Capture(const CameraUtil::CaptureRequest& request);
  void Install();
  void Uninstall();

 private:
  BoardRenderer& _board;
  Engine& _engine;
  DrawUI _drawUi;
  OffscreenTarget _target;
  bool _installed = false;
};

}  // namespace orbix
