/*
 * Keeps a tree of objects with local transforms, activity flags and owned components. World-space
 * values are computed on demand by walking up the parents, so moving a parent needs no update
 * below it. Activity and component changes are recorded here, then passed to the scene, which runs
 * the hooks. Destroyed objects and removed components stay listed until the scene's flush, so
 * lookups and message delivery test their flags.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"

namespace orbix {

// [SECTION] Life

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Destroy has normally released every id already; this keeps the registry honest for
  // objects freed without it (Release of a dead id is a no-op).
  ObjectRegistry& registry = *_scene->_registry;
  for (const auto& c : _components) registry.Release(c->_id);
  registry.Release(_id);
  // Deleting a child does not edit this list, so the loop can walk it directly. Descendants queued
  // for destruction on their own were unlinked by FlushDestroyed beforehand and are not freed
  // twice.
  for (SceneObject* child : _children) delete child;
}

// [SECTION] Activity

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->_parent)
    if (!o->_activeSelf || o->_destroyed) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (_destroyed || _activeSelf == active) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so the
  // flag is stored without hooks and counts once the parent becomes active.
  bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  PropagateActive(wasActive);
}

void SceneObject::PropagateActive(bool wasActive) {
  if (ActiveInHierarchy() != wasActive) _scene->SyncSubtree(*this);
}

// [SECTION] Hierarchy

std::vector<SceneObject*>& SceneObject::Siblings() const { return _parent ? _parent->_children : _scene->_roots; }

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (_destroyed) {
    Log::Warning(fmt::format("SetParent on destroyed object '{}' ignored", _name));
    return;
  }
  if (parent) {
    assert(parent->_scene == _scene && "SetParent across scenes");
    assert(!parent->IsChildOf(*this) && "SetParent would make the object its own ancestor");
    // Repeats the asserts for builds that drop them. A cycle would make every walk up the parents
    // endless; IsChildOf counts the object itself, so self-parenting is refused too.
    if (parent->_scene != _scene || parent->IsChildOf(*this)) return;
    if (parent->_destroyed) {
      Log::Error(fmt::format("SetParent of '{}' to destroyed object '{}' ignored", _name, parent->_name));
      return;
    }
  }
  glm::mat4 world{1.0f};
  glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The world pose has to be captured while the old parent is still linked.
  if (worldPositionStays) {
    world = LocalToWorld();
    worldRotation = Rotation();
  }
  bool wasActive = ActiveInHierarchy();
  // Only roots are persistent; a child leaving a persistent root stays with it across loads.
  const SceneObject* oldRoot = this;
  while (oldRoot->_parent) oldRoot = oldRoot->_parent;
  _persistent = parent ? false : oldRoot->_persistent;

  // Siblings() follows _parent, so the erase must come before the assignment and the push after
  // it.
  std::erase(Siblings(), this);
  _parent = parent;
  Siblings().push_back(this);

  if (worldPositionStays) {
    // With an unrotated parent at x = 10 with scale 2, an object at world x = 14 with scale 1 gets
    // local x = 2 and local scale 0.5.
    glm::mat4 local = parent ? parent->WorldToLocal() * world : world;
    glm::quat rotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation);
    // What is left of the matrix once the rotation is taken out is the scale (plus any
    // shear a non-uniform parent adds, which a scale vector cannot hold).
    glm::mat3 scale = glm::mat3_cast(glm::inverse(rotation)) * glm::mat3(local);
    _localPosition = glm::vec3(local[3]);
    _localRotation = rotation;
    _localScale = glm::vec3(scale[0][0], scale[1][1], scale[2][2]);
  }
  PropagateActive(wasActive);
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = Siblings();
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  // Destroyed siblings awaiting the flush still occupy positions. In A B C D, moving A to 2 gives
  // B C A D; moving D to 1 gives A D B C.
  int target = std::clamp(index, 0, int(siblings.size()) - 1);
  int current = SiblingIndex();
  if (current < target)
    std::rotate(siblings.begin() + current, siblings.begin() + current + 1, siblings.begin() + target + 1);
  else if (current > target)
    std::rotate(siblings.begin() + target, siblings.begin() + current, siblings.begin() + current + 1);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(int(Siblings().size()) - 1); }

SceneObject* SceneObject::ChildByName(std::string_view name) const {
  for (SceneObject* child : _children)
    if (!child->_destroyed && child->_name == name) return child;
  return nullptr;
}

// Empty segments are skipped, so "/a//b" equals "a/b", while "" and "/" answer null rather than
// this object. Each step takes the first live match without backtracking: a second "a" is not
// tried when the first lacks "b".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  bool stepped = false;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    current = current->ChildByName(name);
    if (!current) return nullptr;
    stepped = true;
  }
  return stepped ? const_cast<SceneObject*>(current) : nullptr;
}

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->_parent)
    if (o == &ancestor) return true;
  return false;
}

// [SECTION] Transform

glm::vec3 SceneObject::LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
// Reading the angles back gives an equivalent turn, not necessarily the same numbers: -30 comes
// back as about 330.
void SceneObject::SetLocalEulerAngles(glm::vec3 degrees) { _localRotation = QuatFromEuler(degrees); }

glm::vec3 SceneObject::Position() const { return glm::vec3(LocalToWorld()[3]); }

void SceneObject::SetPosition(glm::vec3 world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat SceneObject::Rotation() const {
  return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void SceneObject::SetRotation(glm::quat world) {
  _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

glm::vec3 SceneObject::EulerAngles() const { return EulerFromQuat(Rotation()); }
void SceneObject::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

// Removes the world rotation and reads the diagonal, dropping shear. A child turned 90 degrees
// about z under a parent scaled (2, 1, 1) reports (1, 2, 1).
glm::vec3 SceneObject::LossyScale() const {
  glm::mat3 scale = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(LocalToWorld());
  return glm::vec3(scale[0][0], scale[1][1], scale[2][2]);
}

glm::mat4 SceneObject::LocalMatrix() const {
  // Scaling the columns applies scale along the object's own axes, before rotation and then
  // translation.
  glm::mat4 m = glm::mat4_cast(_localRotation);
  m[0] *= _localScale.x;
  m[1] *= _localScale.y;
  m[2] *= _localScale.z;
  m[3] = glm::vec4(_localPosition, 1.0f);
  return m;
}

glm::mat4 SceneObject::LocalToWorld() const {
  return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// Needs a non-zero scale on every axis up to the root, otherwise the matrix has no inverse.
glm::mat4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Directions turn with the rotation only; scale does not stretch them.
glm::vec3 SceneObject::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 SceneObject::InverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(Rotation()) * world;
}

// [SECTION] Components

void SceneObject::Attach(std::unique_ptr<Component> component, const std::type_info& type) {
  Component& added = *component;
  added._owner = this;
  _components.push_back(std::move(component));
  if (_destroyed) {
    // Kept so the caller's reference stays valid until the flush, but never comes alive.
    Log::Error(fmt::format("AddComponent<{}> on destroyed object '{}'", type.name(), _name));
    added._removed = true;
    return;
  }
  // Owner and list entry are already set, so Awake can use both.
  _scene->OnAttached(added);
}

void SceneObject::RemoveComponent(Component& component) {
  assert(component._owner == this && "RemoveComponent on an object that does not hold the component");
  if (component._owner != this || component._removed) return;
  // Sets _removed before running hooks, so a nested call for the same component returns early and
  // it is queued once.
  _scene->DestroyComponent(component);
  _scene->_removedComponents.push_back(Scene::RemovedComponent{this, &component});
}

void SceneObject::SendMessage(std::string_view name, std::string_view argument) {
  // Index loop: receivers may add components (not reached now) but never erase any.
  size_t count = _components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _components[i].get();
    // Tests only the component's own flag, so inactive objects still receive messages.
    if (!c->_removed && c->_enabled) c->OnMessage(name, argument);
  }
}

}  // namespace orbix
