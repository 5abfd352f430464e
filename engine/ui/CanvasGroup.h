#pragma once
// CanvasGroup: alpha and input switches for a UI node and everything below it.
//
// Effective alpha multiplies the alphas of every group from the node up to the UI root (or
// up to a group that ignores its parents). interactable false makes every Selectable below
// refuse input; blocksRaycasts false lets pointer hits pass through the whole subtree.
// Component; main thread only.

#include "engine/scene/Component.h"

namespace orbix {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float Alpha() const { return _alpha; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

  // Walks from `node` upwards over the enabled groups of the node and its ancestors.
  static float EffectiveAlpha(const SceneObject& node);
  static bool AllowsInteraction(const SceneObject& node);
  static bool AllowsRaycasts(const SceneObject& node);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace orbix
