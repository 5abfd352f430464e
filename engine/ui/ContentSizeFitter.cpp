#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace orbix {

void ContentSizeFitter::SetLayout() {
  SceneObject& owner = Owner();
  const LayoutGroup* group = owner.GetComponent<LayoutGroup>();
  RectTransform* rect = owner.GetComponent<RectTransform>();
  if (!group || !rect) return;
  // Width first: a flexible grid's height depends on how many columns the width holds.
  if (_horizontal == FitMode::PreferredSize)
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, group->PreferredSize(0));
  if (_vertical == FitMode::PreferredSize)
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, group->PreferredSize(1));
}

}  // namespace orbix
