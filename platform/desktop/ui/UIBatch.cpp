#include "platform/desktop/ui/UIBatch.h"

namespace orbix {

void UIBatch::Begin() {
  _vertices.clear();
  _commands.clear();
}

void UIBatch::Add(const std::vector<UIShapeVertex>& shape, size_t first, const glm::mat4& toScreen,
                  glm::u8vec4 color, const UITextureRef& texture, const UIScissor& scissor) {
  if (first >= shape.size()) return;
  const uint32_t start = static_cast<uint32_t>(_vertices.size());
  for (size_t i = first; i < shape.size(); ++i) {
    const glm::vec4 p = toScreen * glm::vec4(shape[i].pos, 0.0f, 1.0f);
    const glm::vec2 uv = glm::vec2(texture.uvRect) + shape[i].uv * glm::vec2(texture.uvRect.z, texture.uvRect.w);
    _vertices.push_back({glm::vec2(p), uv, static_cast<float>(texture.layer), color});
  }
  const uint32_t added = static_cast<uint32_t>(_vertices.size()) - start;
  const unsigned own = texture.layer < 0 ? texture.texture : 0;
  if (!_commands.empty() && _commands.back().scissor == scissor &&
      (own == 0 || _commands.back().texture == 0 || _commands.back().texture == own)) {
    _commands.back().count += added;
    if (own) _commands.back().texture = own;
  } else {
    _commands.push_back({own, scissor, start, added});
  }
}

}  // namespace orbix
