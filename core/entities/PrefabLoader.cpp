#include "core/entities/PrefabLoader.h"

#include <algorithm>

#include "core/entities/Animation.h"
#include "core/entities/BoxCollider.h"
#include "core/entities/CubeEntity.h"
#include "core/entities/GiftBoxEntity.h"
#include "core/entities/GlassBombEntity.h"
#include "core/entities/GlassCoinsEntity.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/PresentView.h"
#include "core/entities/SharkRocket.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// Children and the collider come first: the entity component looks them up when it wakes.
void BuildCube(SceneObject& object) {
  object.AddComponent<BoxCollider>();
  object.AddComponent<MeshRenderer>().mesh = "cube001";
  object.AddComponent<CubeEntity>();
}

void BuildGlass(SceneObject& object, const char* mesh) {
  Scene& scene = object.GetScene();
  object.AddComponent<BoxCollider>();
  object.AddComponent<MeshRenderer>().mesh = mesh;
  scene.CreateObject("EffStar", &object).AddComponent<MeshRenderer>().mesh = "effect_star";
}

void BuildGlassBomb(SceneObject& object) {
  BuildGlass(object, "glassbomb");
  object.GetScene().CreateObject("BombModel", &object).AddComponent<MeshRenderer>().mesh = "bomb";
  object.AddComponent<GlassBombEntity>();
}

void BuildGlassCoins(SceneObject& object) {
  BuildGlass(object, "glasscoins");
  object.GetScene().CreateObject("CoinModel", &object).AddComponent<MeshRenderer>().mesh = "coin";
  object.AddComponent<GlassCoinsEntity>();
}

void BuildGiftBox(SceneObject& object) {
  Scene& scene = object.GetScene();
  object.AddComponent<BoxCollider>();
  object.AddComponent<MeshRenderer>().mesh = "giftbox";
  object.AddComponent<Animation>();
  scene.CreateObject("Eff", &object).AddComponent<MeshRenderer>().mesh = "effect_gift_glow";
  object.AddComponent<GiftBoxEntity>();
}

void BuildPresentView(SceneObject& object) { object.AddComponent<PresentView>(); }

void BuildSharkRocket(SceneObject& object) {
  object.AddComponent<MeshRenderer>().mesh = "sharkrocket";
  object.AddComponent<SharkRocket>();
}

// Effects and items: a mesh the renderer knows by the template's name.
template <const char* Mesh>
void BuildMeshOnly(SceneObject& object) {
  object.AddComponent<MeshRenderer>().mesh = Mesh;
}

constexpr char kExplosion[] = "effect_explosion";
constexpr char kOutline[] = "effect_cube_outline";
constexpr char kCoinItem[] = "coinitem";
constexpr char kGlassBreak[] = "effect_glass_break";
constexpr char kSkinShow[] = "cubeskinshowgroup";

}  // namespace

PrefabLoader::PrefabLoader() {
  _prefabs = {
      {"cube001", BuildCube},
      {"glassbomb", BuildGlassBomb},
      {"glasscoins", BuildGlassCoins},
      {"giftbox", BuildGiftBox},
      {"presentview", BuildPresentView},
      {"sharkrocket", BuildSharkRocket},
      {kExplosion, BuildMeshOnly<kExplosion>},
      {kOutline, BuildMeshOnly<kOutline>},
      {kCoinItem, BuildMeshOnly<kCoinItem>},
      {kGlassBreak, BuildMeshOnly<kGlassBreak>},
      {kSkinShow, BuildMeshOnly<kSkinShow>},
  };
}

const Prefab* PrefabLoader::Load(std::string_view name) const {
  auto it = std::find_if(_prefabs.begin(), _prefabs.end(), [name](const Prefab& p) { return p.name == name; });
  return it == _prefabs.end() ? nullptr : &*it;
}

void PrefabLoader::Register(Prefab prefab) {
  auto it = std::find_if(_prefabs.begin(), _prefabs.end(), [&](const Prefab& p) { return p.name == prefab.name; });
  if (it != _prefabs.end())
    *it = std::move(prefab);
  else
    _prefabs.push_back(std::move(prefab));
}

SceneObject* PrefabLoader::Instantiate(std::string_view name, Scene& scene, SceneObject* parent) const {
  const Prefab* prefab = Load(name);
  if (!prefab || !*prefab) {
    VantLog::StaticError("PrefabLoader", "template {0} not found", name);
    return nullptr;
  }
  SceneObject& object = scene.CreateObject(std::string(name), parent);
  prefab->build(object);
  return &object;
}

}  // namespace orbix
