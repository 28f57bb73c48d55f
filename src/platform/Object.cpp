/*
 * Keeps a tree of objects with local transforms and tells the current engine about changes to
 * committed ones. World position, rotation and scale are worked out by walking up the parents on
 * each call, so moving a parent needs no update of its children. Position setters call noteMove
 * before they write, which lets the drawn positions blend between physics steps. The active state
 * is stored instead, and refreshActive pushes it down the subtree when a flag or parent changes.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace kh {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

bool isAlive(ObjectId id) {
  Engine* e = Engine::current();
  return e && e->isAlive(id);
}

// ---- Transform ----

Transform* Transform::parent() const {
  return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

// Scales, rotates, then shifts, and passes the result to the parent. With scale 2, rotation 90 and
// position (1, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 s = localScale_;
  Vec2 p = rotate({local.x * s.x, local.y * s.y}, localRotation_);
  Vec3 inParent{p.x + localPosition_.x, p.y + localPosition_.y, local.z * s.z + localPosition_.z};
  const Transform* up = parent();
  return up ? up->transformPoint(inParent) : inParent;
}

// Undoes transformPoint in reverse: the outermost parent first, and within each level the shift,
// the rotation, then the scale.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  Vec3 inParent = up ? up->inverseTransformPoint(world) : world;
  Vec2 d = rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  Vec3 s = localScale_;
  // An axis scaled to zero has no inverse; it maps to 0 rather than to infinity or NaN.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(inParent.z - localPosition_.z, s.z)};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->transformPoint(localPosition_) : localPosition_;
}

void Transform::noteMove() {
  Engine* e = Engine::current();
  if (!e || !e->inPhysicsStep()) {
    stepMark_ = 0;
    return;
  }
  // Only the first move in a step records the start, so several writes in one step still blend
  // from where the object stood before it. This must run before localPosition_ changes.
  if (stepMark_ != e->stepSerial()) {
    stepFrom_ = localPosition_;
    stepMark_ = e->stepSerial();
  }
}

namespace {
// A move longer than this in one step is a jump (a recycle, a respawn), never drawn halfway.
constexpr float kTeleport = 1.5f;
}  // namespace

// A move from x = 2 to x = 3 at fraction 0.25 is drawn at 2.25. The jump test looks at x and y
// separately, in the parent's units: a change of 1.4 is blended, one of 2 is not.
Vec3 Transform::drawnLocal(float fraction, uint64_t step) const {
  // A mark from an earlier step means the object did not move in the latest one, so it is drawn at
  // rest.
  if (stepMark_ == 0 || stepMark_ != step) return localPosition_;
  Vec3 d = localPosition_ - stepFrom_;
  if (std::abs(d.x) > kTeleport || std::abs(d.y) > kTeleport) return localPosition_;
  return stepFrom_ + d * fraction;
}

// Follows transformPoint but uses each ancestor's drawn position, so a child keeps in line with a
// parent that is itself between steps. Rotation and scale are not blended.
Vec3 Transform::drawnPoint(Vec3 local, float fraction, uint64_t step) const {
  Vec3 s = localScale_;
  Vec2 p = rotate({local.x * s.x, local.y * s.y}, localRotation_);
  Vec3 at = drawnLocal(fraction, step);
  Vec3 inParent{p.x + at.x, p.y + at.y, local.z * s.z + at.z};
  const Transform* up = parent();
  return up ? up->drawnPoint(inParent, fraction, step) : inParent;
}

Vec3 Transform::drawnPosition(float fraction) const {
  Engine* e = Engine::current();
  if (!e) return position();
  const uint64_t step = e->stepSerial();
  Vec3 at = drawnLocal(fraction, step);
  const Transform* up = parent();
  return up ? up->drawnPoint(at, fraction, step) : at;
}

void Transform::setLocalPosition(Vec3 p) {
  noteMove();
  localPosition_ = p;
  changed();
}

void Transform::setPosition(Vec3 p) {
  noteMove();
  const Transform* up = parent();
  localPosition_ = up ? up->inverseTransformPoint(p) : p;
  changed();
}

float Transform::rotation() const {
  const Transform* up = parent();
  return up ? up->rotation() + localRotation_ : localRotation_;
}

void Transform::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  changed();
}

void Transform::setRotation(float degrees) {
  const Transform* up = parent();
  localRotation_ = up ? degrees - up->rotation() : degrees;
  changed();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  if (!up) return localScale_;
  Vec3 p = up->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

// Keeps the world z, since the physics position has only x and y, and skips changed() so the
// engine is not told of a move that came from physics.
void Transform::setPositionFromPhysics(Vec2 p, float degrees) {
  noteMove();
  const Transform* up = parent();
  Vec3 world{p.x, p.y, position().z};
  localPosition_ = up ? up->inverseTransformPoint(world) : world;
  localRotation_ = up ? degrees - up->rotation() : degrees;
}

void Transform::changed() { owner_.transformChanged(); }

// ---- Component ----

bool Component::callOperation(std::string_view name, std::optional<float> value) {
  if (!classInfo_) return false;
  if (const OperationInfo* op = classInfo_->findOperation(name)) {
    op->call(*this);
    return true;
  }
  // A routine bound in a scene or an animation event starts as its own code would start it.
  if (!behaviour_) return false;
  return value ? behaviour_->startCoroutine(name, *value) : behaviour_->startCoroutine(name);
}

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() = default;

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  // Under an inactive parent only activeSelf_ changes; the object becomes active later, when
  // refreshActive comes down from that parent.
  if ((parentActive && active) == activeInHierarchy_) return;
  refreshActive(parentActive);
  if (committed_)
    if (Engine* e = Engine::current()) e->objectActivationChanged(*this);
}

void Object::refreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Object* child : children_) child->refreshActive(activeInHierarchy_);
}

// Does nothing for the current parent, for itself or for one of its own descendants. A null parent
// makes the object a root; the engine's root list is touched only for committed objects.
void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before the links change, as it depends on the old parent.
  Vec3 world = transform_.position();
  float rotation = transform_.rotation();
  bool wasActive = activeInHierarchy_;
  Engine* e = committed_ ? Engine::current() : nullptr;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (e) {
    auto& roots = e->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (e) {
    e->roots_.push_back(this);
  }
  if (keepWorld) {
    // These convert through parent_, so the new link must already be in place. Scale is not
    // converted: localScale_ stays, and the world scale can change with the parent.
    transform_.setPosition(world);
    transform_.setRotation(rotation);
  } else {
    transformChanged();
  }
  refreshActive(!parent_ || parent_->activeInHierarchy_);
  if (e && wasActive != activeInHierarchy_) e->objectActivationChanged(*this);
}

// Takes the first child that matches at each step and does not go back: with two children named
// "a", "a/b" searches only the first. An empty path gives null, not this object.
Object* Object::findChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* child : at->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at == this ? nullptr : at);
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Takes ownership. The back pointers are set before attached() runs, so an override can already
// use object() and classInfo().
Component* Object::addComponent(std::unique_ptr<Component> component, const ClassInfo* info) {
  Component* c = component.get();
  c->object_ = this;
  c->classInfo_ = info;
  c->behaviour_ = dynamic_cast<Behaviour*>(c);
  components_.push_back(std::move(component));
  // getComponent also remembers null answers, so one asked for before this component existed would
  // otherwise stay null.
  lookups_.clear();
  c->attached();
  if (committed_)
    if (Engine* e = Engine::current()) e->componentAdded(*this, *c);
  return c;
}

void Object::transformChanged() {
  // While an object is still being built its transform can change freely without the engine
  // hearing of it.
  if (!committed_) return;
  if (Engine* e = Engine::current()) e->objectTransformChanged(*this);
}

}  // namespace kh
