#pragma once
// Effect_Explosion: the pooled debris effect of a struck cube. Two particle systems,
// `Pieces` (chunks) and `Pieces_2` (spray), children of the pooled object, drawn with the
// exploding cube's texture. The pool's template is a bare object: the first use of each copy
// adds this component and its pieces (ParticleManager's explosion template), later uses find
// them. The pieces play whenever the object is taken (activated) from its pool.
//
// Lifetime: owned by the pool (EXPLOSION_ENTITY_POOL); Create takes, Recycle returns.
// Main thread only.

#include <string_view>

#include "engine/scene/Component.h"

namespace orbix {

class CubeEntity;
class ParticleSystem;
class SceneObject;

class Effect_Explosion : public Component {
 public:
  // An explosion from the pool, active; null when the pool does not exist.
  static Effect_Explosion* Create();
  // The component on a pooled explosion object, added (with its pieces) on first use.
  static Effect_Explosion& On(SceneObject& explosion);
  // The rocket impact: the debris takes the cube's current texture.
  static void ShowDebris(SceneObject& explosion, CubeEntity& cube);

  void Recycle();
  // Both pieces are drawn with `texture`.
  void UpdatePiece(std::string_view texture);

  ParticleSystem* Pieces() const;
  ParticleSystem* Pieces_2() const;

 protected:
  void Awake() override;
};

}  // namespace orbix
