#pragma once
// AbsGlassEntity: the shared part of the two glass blocks (bomb, coins): a glass mesh with a
// sparkle effect on the "Entity" layer that breaks into a pooled glass-break effect.

#include "core/entities/GameEntity.h"

namespace orbix {

class MeshRenderer;

class AbsGlassEntity : public GameEntity {
 public:
  // Shows the mesh and the sparkle and puts the object and its children on layer "Entity".
  void Init(const EntityData& data) override;
  // Hides the mesh and the sparkle and plays a glass-break effect at the block for 0.5 s.
  virtual void GlassBreak();

  static constexpr float kBreakEffectSeconds = 0.5f;

  MeshRenderer* CurMeshRenderer = nullptr;
  SceneObject* EffStar = nullptr;  // child "EffStar"

 protected:
  void Awake() override;
};

}  // namespace orbix
