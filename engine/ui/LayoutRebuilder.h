#pragma once
// LayoutRebuilder: runs the layout components of a UI subtree now.
//
// Sizes first, children before parents (ContentSizeFitter), then positions, parents before
// children (LayoutGroup), over active objects only. Allocation-free after the first call
// of a given tree size (the walk reuses its stacks). Main thread only.

#include <vector>

namespace orbix {

class SceneObject;

class LayoutRebuilder {
 public:
  void Rebuild(SceneObject& root);
  // One-off rebuild for code that reads positions right after changing children.
  static void ForceRebuild(SceneObject& root);

 private:
  std::vector<SceneObject*> _order;  // pre-order of the active subtree
  std::vector<SceneObject*> _stack;
};

}  // namespace orbix
