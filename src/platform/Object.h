#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace kh {

class Object;
class Component;
class Behaviour;
struct ClassInfo;

// Identifies an object slot and its generation; a destroyed object's id never comes back.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

// True while the object with this id exists (a destroy takes effect at the end of its step).
bool isAlive(ObjectId id);

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Vec3 position() const;
  void setPosition(Vec3 p);
  void setPosition(Vec2 p) { setPosition(Vec3{p.x, p.y, position().z}); }
  // Moves the object by d in world space.
  void translate(Vec3 d) { setPosition(position() + d); }

  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees);
  float rotation() const;
  void setRotation(float degrees);

  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // The scale in world space (product of the scales up the hierarchy).
  Vec3 lossyScale() const;

  Object& object() const { return owner_; }
  Transform* parent() const;

  // Maps a point from this object's local space to world space.
  Vec3 transformPoint(Vec3 local) const;
  // Maps a world point into this object's local space.
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Where to draw the object between physics steps: a position changed during the engine's
  // last physics step is placed the fraction (0..1) of the way from where it stood before
  // that step to where it stands now; a position set outside the steps, or moved further
  // than a teleport's distance in one step, is drawn where it is.
  Vec3 drawnPosition(float fraction) const;

 private:
  friend class PhysicsWorld;
  friend class Engine;
  friend class SceneBuilder;
  // Writes a world position coming from the physics engine without marking bodies dirty.
  void setPositionFromPhysics(Vec2 p, float degrees);
  void changed();
  // Remembers the position before the first change in a physics step (see drawnPosition).
  void noteMove();
  Vec3 drawnLocal(float fraction, uint64_t step) const;
  Vec3 drawnPoint(Vec3 local, float fraction, uint64_t step) const;

  Object& owner_;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  Vec3 stepFrom_;          // the local position before the physics step stepMark_
  uint64_t stepMark_ = 0;  // 0: not moved by a physics step since it was last set directly
};

// Base of everything attached to an object: built-in components and the game's behaviours.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  // The registered class of this component (name, fields, operations); null if unregistered.
  const ClassInfo* classInfo() const { return classInfo_; }

  // Calls the parameterless operation registered under this name, or else starts the routine
  // registered under it (with value, for a routine that takes one); false if there is neither.
  bool callOperation(std::string_view name, std::optional<float> value = std::nullopt);

 protected:
  // Runs once the component is attached (before fields are set from a file).
  virtual void attached() {}

 private:
  friend class Object;
  friend class Engine;
  friend class SceneBuilder;
  Object* object_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  Behaviour* behaviour_ = nullptr;  // this component as a behaviour, if it is one
};

// A weak handle to an object or component: reads as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);

  T* get() const { return (target_ && isAlive(id_)) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* target_ = nullptr;
  ObjectId id_{};
};

// A node of the scene graph: name, tag, active flag, transform, children and components.
class Object {
 public:
  explicit Object(std::string name = "Object");
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Active only if this object and every parent are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activates or deactivates; deactivation ends the routines of the subtree's behaviours.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents the object; with keepWorld its world position stays where it was.
  void setParent(Object* parent, bool keepWorld = true);
  // The direct child with this name, or a path "a/b/c" of names; null if none.
  Object* findChild(std::string_view path) const;
  Object& root();

  // True once destroy was requested (it takes effect at the end of the step).
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // First component of type T on this object or its descendants (active ones unless asked).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  template <class T, class... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(std::unique_ptr<Component> component, const ClassInfo* info);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneBuilder;
  friend class PhysicsWorld;
  friend class Behaviour;
  void refreshActive(bool parentActive);
  void transformChanged();

  ObjectId id_{};
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool committed_ = false;         // part of the live world (false while a file is being built)
  int32_t body_ = -1;              // this object's own physics body, -1 if none
  uint16_t foreignColliders_ = 0;  // its colliders that hang on an ancestor's body
  uint64_t serial_ = 0;            // creation order
  Transform transform_{*this};
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // getComponent's answers by type (null ones too), until the next component is added.
  mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
};

inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
  if (!target) return;
  if constexpr (std::is_base_of_v<Object, T>) {
    id_ = target->id();
  } else {
    id_ = target->object().id();
  }
}

template <class T>
T* Object::getComponent() const {
  const std::type_info* type = &typeid(T);
  for (const auto& [known, found] : lookups_)
    if (known == type) return static_cast<T*>(found);
  T* answer = nullptr;
  for (auto& c : components_)
    if ((answer = dynamic_cast<T*>(c.get()))) break;
  lookups_.emplace_back(type, answer);
  return answer;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && committed_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (Object* child : children_)
    if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

const ClassInfo* classInfoFor(const std::type_info& type);

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
  return static_cast<T*>(
      addComponent(std::make_unique<T>(std::forward<Args>(args)...), classInfoFor(typeid(T))));
}

}  // namespace kh
