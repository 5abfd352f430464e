/*
 * Keeps one non-owning scene pointer: the latest SetCurrent wins, and clearing an older scene
 * leaves it alone.
 */
#include "engine/scene/SceneLocator.h"

namespace orbix {
namespace {
Scene* gCurrent = nullptr;
}

Scene* SceneLocator::Current() { return gCurrent; }
void SceneLocator::SetCurrent(Scene* scene) { gCurrent = scene; }
void SceneLocator::Clear(const Scene* scene) {
  if (gCurrent == scene) gCurrent = nullptr;
}

}  // namespace orbix
