#pragma once
// SceneObject: a named node of the scene tree with a transform and components.
//
// Objects are created and destroyed only through Scene. The parent owns its children;
// everyone else keeps the ObjectId and resolves it through Scene::Find. Destroy is deferred
// to the end of the frame (Scene::FlushDestroyed), so no handler ever sees a half-removed
// subtree: a destroyed object is inactive at once, its ids (and its components' ids) stop
// resolving once its OnDestroy hooks have run, and it stays in its parent's Children() with
// IsDestroyed() true until the flush frees it. Walking Children() or Components() while
// destroying is therefore safe; Find and the component lookups skip destroyed entries.
//
// Transform: local position, rotation (quaternion) and scale relative to the parent.
// Euler angles are degrees applied z, then x, then y (rotation = Ry * Rx * Rz), the
// convention the game's data is written in (engine/scene/Euler.h). UI nodes are scene
// objects too: they carry a RectTransform component beside the plain transform.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectId.h"
#include "engine/scene/Component.h"

namespace orbix {

class Scene;

class SceneObject {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ObjectId Id() const { return _id; }
  Scene& GetScene() const { return *_scene; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // [SECTION] Activity
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyed; }

  // Render layer by name ("Default", "UI", "Board", ...); children do not inherit it.
  const std::string& Layer() const { return _layer; }
  void SetLayer(std::string layer) { _layer = std::move(layer); }

  // [SECTION] Hierarchy
  SceneObject* Parent() const { return _parent; }
  // Null makes it a root object. worldPositionStays keeps the world position, rotation and
  // (as far as a non-uniform parent allows) scale; false keeps the local values.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  const std::vector<SceneObject*>& Children() const { return _children; }
  size_t ChildCount() const { return _children.size(); }
  SceneObject* Child(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by "/" ("PanelBase/ImgBaseUI");
  // the first live child of that name at each step. Null when any step is missing.
  SceneObject* Find(std::string_view path) const;
  // Names from the root down, separated by "/".
  std::string Path() const;
  // True for the ancestor itself and for every object below it.
  bool IsChildOf(const SceneObject& ancestor) const;

  // [SECTION] Transform
  glm::vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(glm::vec3 p) { _localPosition = p; }
  glm::quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(glm::quat q) { _localRotation = glm::normalize(q); }
  // Degrees in [0, 360); feeding them back to SetLocalEulerAngles gives the same rotation.
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(glm::vec3 s) { _localScale = s; }

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 world);
  glm::quat Rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // World scale as far as it can be expressed by a vector.
  glm::vec3 LossyScale() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;
  glm::vec3 InverseTransformDirection(glm::vec3 world) const;
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }

  // [SECTION] Components
  // Adds and awakes a component. Returned reference valid while the component lives.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), typeid(T));
    return ref;
  }
  // The first live component of type T (or derived from it), or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_removed)
        if (auto* hit = dynamic_cast<T*>(c.get())) return hit;
    return nullptr;
  }
  // The arguments are used only when a new component is added.
  template <typename T, typename... Args>
  T& GetOrAddComponent(Args&&... args) {
    if (T* existing = GetComponent<T>()) return *existing;
    return AddComponent<T>(std::forward<Args>(args)...);
  }
  // Searches this object, then its descendants depth first (active or not).
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (SceneObject* child : _children)
      if (T* hit = child->GetComponentInChildren<T>()) return hit;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (!c->_removed)
        if (auto* hit = dynamic_cast<T*>(c.get())) out.push_back(hit);
    for (SceneObject* child : _children) child->GetComponentsInChildren(out);
  }
  // Runs its OnDisable/OnDestroy now and releases its id; the memory goes at the flush.
  void RemoveComponent(Component& component);
  // Includes destroyed components until the flush (check Component::IsDestroyed).
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Delivers a named message to every enabled, live component of this object, in order.
  // Components added by a receiver do not get this message.
  void SendMessage(std::string_view name, std::string_view argument = {});

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene& scene, std::string name);

  void Attach(std::unique_ptr<Component> component, const std::type_info& type);
  void PropagateActive(bool wasActive);
  SceneObject* ChildByName(std::string_view name) const;
  std::vector<SceneObject*>& Siblings() const;

  Scene* _scene = nullptr;
  ObjectId _id;
  std::string _name;
  std::string _layer = "Default";
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _persistent = false;  // survives Scene::LoadScene (roots only)
  SceneObject* _parent = nullptr;
  std::vector<SceneObject*> _children;  // owned
  std::vector<std::unique_ptr<Component>> _components;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
};

}  // namespace orbix
