/*
 * Flattens the active subtree into a list, then walks it backwards for the fitters and forwards
 * for the groups. A fitter measures its children, so they must be sized first.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace orbix {

void LayoutRebuilder::Rebuild(SceneObject& root) {
  _order.clear();
  _stack.clear();
  if (!root.ActiveInHierarchy()) return;
  _stack.push_back(&root);
  while (!_stack.empty()) {
    SceneObject* node = _stack.back();
    _stack.pop_back();
    _order.push_back(node);
    const auto& children = node->Children();
    // Pushed last to first, so that siblings pop in their own order.
    for (size_t i = children.size(); i-- > 0;)
      if (!children[i]->IsDestroyed() && children[i]->ActiveSelf()) _stack.push_back(children[i]);
  }
  // Reverse pre-order visits every child before its parent.
  for (size_t i = _order.size(); i-- > 0;)
    if (auto* fitter = _order[i]->GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->SetLayout();
  // A group may resize a child, so that child's own group has to run after it.
  for (SceneObject* node : _order)
    if (auto* group = node->GetComponent<LayoutGroup>(); group && group->Enabled()) group->SetLayout();
}

void LayoutRebuilder::ForceRebuild(SceneObject& root) {
  LayoutRebuilder rebuilder;
  rebuilder.Rebuild(root);
}

}  // namespace orbix
