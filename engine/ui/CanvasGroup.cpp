/*
 * Combines the groups on a node and its ancestors into one alpha or one yes/no answer. The three
 * queries share one upward walk; a node without groups gets 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace orbix {

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

namespace {
// Calls visit(group) for the enabled groups from `node` up, until visit answers false or a
// group ignores its parents.
template <typename Visit>
void ForGroups(const SceneObject& node, Visit visit) {
  for (const SceneObject* o = &node; o; o = o->Parent()) {
    const CanvasGroup* group = o->GetComponent<CanvasGroup>();
    // A disabled group is skipped whole, so its ignore-parents flag does not end the walk.
    if (!group || !group->Enabled()) continue;
    if (!visit(*group) || group->IgnoreParentGroups()) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& node) {
  float alpha = 1.0f;
  ForGroups(node, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& node) {
  bool allowed = true;
  // The assigned value is also the visitor's answer, so the first false ends the walk and stands.
  ForGroups(node, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& node) {
  bool allowed = true;
  ForGroups(node, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
  return allowed;
}

}  // namespace orbix
