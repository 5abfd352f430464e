#include "shell/ui/Effect_Explosion.h"

#include <string>

#include "core/entities/CubeEntity.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "shell/ui/ParticleManager.h"

namespace orbix {
namespace {

ParticleSystem* Piece(const SceneObject& owner, std::string_view name) {
  const SceneObject* child = owner.Find(name);
  return child ? child->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void Effect_Explosion::Awake() {
  if (!Pieces() || !Pieces_2()) ParticleManager::BuildExplosionDebris(Owner());
}

Effect_Explosion* Effect_Explosion::Create() {
  if (!ObjectPoolManager::Exists()) return nullptr;
  SceneObject* object = ObjectPoolManager::Instance().GetObjectFromPool(ObjectPoolName::EXPLOSION_ENTITY_POOL, true, 1);
  return object ? &On(*object) : nullptr;
}

Effect_Explosion& Effect_Explosion::On(SceneObject& explosion) { return explosion.GetOrAddComponent<Effect_Explosion>(); }

void Effect_Explosion::ShowDebris(SceneObject& explosion, CubeEntity& cube) {
  const MaterialRef material = cube.CurMat();
  On(explosion).UpdatePiece(material ? material->mainTexture : std::string());
}

void Effect_Explosion::Recycle() {
  if (ObjectPoolManager::Exists()) ObjectPoolManager::Instance().ReturnObjectToPool(&Owner());
}

void Effect_Explosion::UpdatePiece(std::string_view texture) {
  for (ParticleSystem* piece : {Pieces(), Pieces_2()})
    if (piece) piece->texture = std::string(texture);
}

ParticleSystem* Effect_Explosion::Pieces() const { return Piece(Owner(), "Pieces"); }
ParticleSystem* Effect_Explosion::Pieces_2() const { return Piece(Owner(), "Pieces_2"); }

}  // namespace orbix
