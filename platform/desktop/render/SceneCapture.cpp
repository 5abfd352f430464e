#include "platform/desktop/render/SceneCapture.h"

#include "engine/core/Engine.h"
#include "platform/desktop/render/BoardRenderer.h"

namespace orbix {

SceneCapture::SceneCapture(BoardRenderer& board, Engine& engine, DrawUI drawUi)
    : _board(board), _engine(engine), _drawUi(std::move(drawUi)) {}

SceneCapture::~SceneCapture() { Uninstall(); }

void SceneCapture::Install() {
  CameraUtil::SetCaptureBackend([this](const CameraUtil::CaptureRequest& request) { return Capture(request); });
  _installed = true;
}

void SceneCapture::Uninstall() {
  if (_installed) CameraUtil::SetCaptureBackend(nullptr);
  _installed = false;
}

std::optional<std::vector<uint8_t>> SceneCapture::Capture(const CameraUtil::CaptureRequest& request) {
  if (!_board.Ready()) return std::nullopt;
  const glm::ivec2 size(request.width, request.height);
  if (!_target.Create(size, request.antiAliasing)) return std::nullopt;
  _target.Bind();
  if (request.kind == CameraUtil::CaptureRequest::Kind::Camera) {
    const glm::quat q = request.rotation;
    const RenderCamera camera =
        RenderCamera::Perspective(request.position, q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0),
                                  q * glm::vec3(0, 0, 1), request.fieldOfView, float(size.x) / float(size.y));
    BoardRenderer::SceneOptions options;
    options.background = false;
    options.clearColour = glm::vec4(0.0f);
    _board.RenderScene(_engine.GetScene(), camera, size, options);
  } else {
    _board.Render(_engine, size);
    if (_drawUi) _drawUi(size);
    _board.RenderOverlay(_engine, size);
  }
  RgbaImage image = _target.Read();
  if (image.Empty()) return std::nullopt;
  return image.EncodePng();
}

}  // namespace orbix
