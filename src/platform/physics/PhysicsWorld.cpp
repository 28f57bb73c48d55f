#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"

namespace kh {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kMinExtent = 0.005f;      // Box2D needs shapes with some area
constexpr float kKinematicMass = 1.0e6f;  // kinematic bodies are not pushed by dynamic ones
// Bounds of what reaches Box2D, whatever a file or a behaviour asks for: beyond them its
// arithmetic overflows to infinity and trips its assertions.
constexpr float kMaxCoordinate = 1.0e9f;
constexpr float kMaxExtent = 1.0e6f;
constexpr float kMaxSpeed = 1.0e6f;
constexpr float kMaxMass = 1.0e12f;
constexpr float kMaxGravityScale = 1.0e6f;

// v within ±limit; a value that is not a number becomes 0.
float bounded(float v, float limit) { return std::isnan(v) ? 0.0f : std::clamp(v, -limit, limit); }
b2Vec2 bounded(float x, float y, float limit) { return {bounded(x, limit), bounded(y, limit)}; }
float extent(float v) { return std::clamp(bounded(v, kMaxExtent), kMinExtent, kMaxExtent); }
float angleOf(const Transform& t) { return bounded(t.rotation(), 360.0f * 1e6f) * kDegToRad; }

Collider2D* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vec2 rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

enum class Motion { Static, Kinematic, Dynamic };

uint64_t pack(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity) : world_(b2Vec2(gravity.x, gravity.y)) {
  world_.SetContactListener(this);
  // A sleeping body would miss the static colliders that recyclers move into it.
  world_.SetAllowSleeping(false);
  bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = colliderOf(f)) {
        c->fixture_ = nullptr;
        c->body_ = -1;
      }
  world_.SetContactListener(nullptr);
}

int32_t PhysicsWorld::createBody(Object& owner, Rigidbody2D* rb) {
  int32_t index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = int32_t(bodies_.size());
    bodies_.emplace_back();
  }
  Vec3 p = owner.transform().position();
  b2BodyDef def;
  def.position = bounded(p.x, p.y, kMaxCoordinate);
  def.angle = angleOf(owner.transform());
  def.type = (!rb || rb->bodyType == BodyType::Static) ? b2_staticBody : b2_dynamicBody;
  def.gravityScale = (rb && rb->bodyType == BodyType::Dynamic)
                         ? bounded(rb->gravityScale, kMaxGravityScale)
                         : 0.0f;
  def.fixedRotation = rb ? rb->fixedRotation : true;
  if (rb) def.linearVelocity = bounded(rb->initialVelocity.x, rb->initialVelocity.y, kMaxSpeed);
  def.enabled = owner.activeInHierarchy();
  def.userData.pointer = uintptr_t(index);
  BodyRecord& rec = bodies_[size_t(index)];
  rec = BodyRecord{world_.CreateBody(&def), &owner, rb, false};
  if (rb) moving_.push_back(index);
  return index;
}

void PhysicsWorld::createFixture(Collider2D& collider, int32_t bodyIndex) {
  BodyRecord& rec = bodies_[size_t(bodyIndex)];
  b2Body* body = rec.body;
  Transform& t = collider.transform();
  Vec3 worldCenter = t.transformPoint({collider.offset.x, collider.offset.y, 0});
  b2Vec2 bp = body->GetPosition();
  Vec2 rel = rotate({worldCenter.x - bp.x, worldCenter.y - bp.y}, -body->GetAngle());
  Vec3 scale = t.lossyScale();
  float sx = std::abs(scale.x), sy = std::abs(scale.y);

  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (auto* bc = dynamic_cast<BoxCollider2D*>(&collider)) {
    float hx = extent(std::abs(bc->size.x) * sx * 0.5f);
    float hy = extent(std::abs(bc->size.y) * sy * 0.5f);
    float angle = angleOf(t) - body->GetAngle();
    box.SetAsBox(hx, hy, bounded(rel.x, rel.y, kMaxExtent), angle);
    def.shape = &box;
  } else if (auto* cc = dynamic_cast<CircleCollider2D*>(&collider)) {
    circle.m_radius = extent(std::abs(cc->radius) * std::max(sx, sy));
    circle.m_p = bounded(rel.x, rel.y, kMaxExtent);
    def.shape = &circle;
  } else {
    return;
  }
  def.isSensor = collider.isTrigger;
  def.density = 1;
  def.friction = 0;
  def.restitution = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
  // A collider on an inactive child of the body's object takes no part in contacts.
  if (rec.owner != &collider.object() && !collider.object().activeInHierarchy())
    def.filter.maskBits = 0;
  collider.fixture_ = body->CreateFixture(&def);
  collider.body_ = bodyIndex;
  resetMass(rec);
}

void PhysicsWorld::destroyFixture(Collider2D& collider) {
  if (!collider.fixture_) return;
  auto* fixture = static_cast<b2Fixture*>(collider.fixture_);
  int32_t index = collider.body_;
  fixture->GetBody()->DestroyFixture(fixture);
  collider.fixture_ = nullptr;
  collider.body_ = -1;
  if (index >= 0 && bodies_[size_t(index)].body) resetMass(bodies_[size_t(index)]);
}

void PhysicsWorld::resetMass(BodyRecord& rec) {
  Rigidbody2D* rb = rec.rigidbody;
  if (!rb || rb->bodyType == BodyType::Static) return;
  rec.body->ResetMassData();
  b2MassData md;
  rec.body->GetMassData(&md);
  float target = rb->bodyType == BodyType::Kinematic
                     ? kKinematicMass
                     : std::clamp(bounded(rb->mass, kMaxMass), 1e-4f, kMaxMass);
  if (md.mass > 0) md.I *= target / md.mass;
  md.mass = target;
  rec.body->SetMassData(&md);
}

void PhysicsWorld::addObject(Object& object) {
  for (auto* c3 : object.getComponents<Collider3D>()) colliders3D_.push_back(c3);
  Rigidbody2D* rb = object.getComponent<Rigidbody2D>();
  auto colliders = object.getComponents<Collider2D>();
  if (!rb && colliders.empty()) return;
  int32_t index = -1;
  if (rb) {
    index = createBody(object, rb);
    rb->body_ = index;
    object.body_ = index;
  } else {
    Rigidbody2D* above =
        object.parent() ? object.parent()->getComponentInParent<Rigidbody2D>() : nullptr;
    if (above && above->body_ >= 0) {
      index = above->body_;
    } else {
      index = createBody(object, nullptr);
      object.body_ = index;
    }
  }
  for (Collider2D* c : colliders) createFixture(*c, index);
}

void PhysicsWorld::removeObject(Object& object) {
  if (!colliders3D_.empty()) {
    for (auto* c3 : object.getComponents<Collider3D>())
      colliders3D_.erase(std::remove(colliders3D_.begin(), colliders3D_.end(), c3),
                         colliders3D_.end());
  }
  for (Collider2D* c : object.getComponents<Collider2D>())
    if (c->body_ != object.body_) destroyFixture(*c);
  if (object.body_ < 0) return;
  int32_t index = object.body_;
  BodyRecord& rec = bodies_[size_t(index)];
  for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext())
    if (Collider2D* c = colliderOf(f)) {
      c->fixture_ = nullptr;
      c->body_ = -1;
    }
  world_.DestroyBody(rec.body);
  if (rec.rigidbody) {
    rec.rigidbody->body_ = -1;
    moving_.erase(std::remove(moving_.begin(), moving_.end(), index), moving_.end());
  }
  if (rec.dirty) dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), index), dirty_.end());
  rec = BodyRecord{};
  object.body_ = -1;
  freeBodies_.push_back(index);
}

void PhysicsWorld::activationChanged(Object& object) {
  bool active = object.activeInHierarchy();
  if (object.body_ >= 0) {
    BodyRecord& rec = bodies_[size_t(object.body_)];
    if (active) markDirty(object);
    rec.body->SetEnabled(active);
  }
  for (Collider2D* c : object.getComponents<Collider2D>()) {
    if (!c->fixture_ || c->body_ == object.body_) continue;
    auto* f = static_cast<b2Fixture*>(c->fixture_);
    b2Filter filter = f->GetFilterData();
    filter.maskBits = active ? 0xFFFF : 0;
    f->SetFilterData(filter);
  }
  for (Object* child : object.children()) activationChanged(*child);
}

void PhysicsWorld::markDirty(Object& object) {
  BodyRecord& rec = bodies_[size_t(object.body_)];
  if (rec.dirty) return;
  rec.dirty = true;
  dirty_.push_back(object.body_);
}

void PhysicsWorld::transformChanged(Object& object) {
  // Bodies follow their object's transform before the next step. Child colliders whose
  // fixtures hang on an ancestor's body are rebuilt when they move relative to that body.
  if (object.body_ >= 0) markDirty(object);
  for (auto& comp : object.components()) {
    auto* c = dynamic_cast<Collider2D*>(comp.get());
    if (!c || !c->fixture_ || c->body_ == object.body_) continue;
    int32_t index = c->body_;
    destroyFixture(*c);
    createFixture(*c, index);
  }
  for (Object* child : object.children()) childMoved(*child, object);
}

void PhysicsWorld::childMoved(Object& object, Object& origin) {
  if (object.body_ >= 0) markDirty(object);
  for (auto& comp : object.components()) {
    auto* c = dynamic_cast<Collider2D*>(comp.get());
    if (!c || !c->fixture_ || c->body_ == object.body_) continue;
    Object* owner = bodies_[size_t(c->body_)].owner;
    bool originBelowOwner = false;
    for (Object* p = origin.parent(); p && !originBelowOwner; p = p->parent())
      originBelowOwner = p == owner;
    if (!originBelowOwner && &origin != owner) continue;
    if (&origin == owner) continue;  // the whole body moved; its fixtures move with it
    int32_t index = c->body_;
    destroyFixture(*c);
    createFixture(*c, index);
  }
  for (Object* child : object.children()) childMoved(*child, origin);
}

void PhysicsWorld::step(float dt) {
  contacts_.clear();
  for (int32_t index : dirty_) {
    BodyRecord& rec = bodies_[size_t(index)];
    rec.dirty = false;
    if (!rec.body) continue;
    Vec3 p = rec.owner->transform().position();
    rec.body->SetTransform(bounded(p.x, p.y, kMaxCoordinate), angleOf(rec.owner->transform()));
  }
  dirty_.clear();
  world_.Step(dt, 8, 3);
  for (int32_t index : moving_) {
    BodyRecord& rec = bodies_[size_t(index)];
    if (!rec.body || rec.body->GetType() == b2_staticBody || !rec.body->IsEnabled()) continue;
    b2Vec2 p = rec.body->GetPosition();
    rec.owner->transform().setPositionFromPhysics({p.x, p.y}, rec.body->GetAngle() * kRadToDeg);
  }
  step3D();
}

void PhysicsWorld::step3D() {
  contacts3D_.clear();
  if (colliders3D_.empty()) {
    overlaps3D_.clear();
    return;
  }
  struct Box {
    Collider3D* c;
    Vec3 lo, hi;
  };
  std::vector<Box> boxes;
  for (Collider3D* c : colliders3D_) {
    if (!c->object().activeInHierarchy()) continue;
    Vec3 center = c->transform().transformPoint(c->center);
    Vec3 s = c->transform().lossyScale();
    Vec3 half{std::abs(c->size.x * s.x) / 2, std::abs(c->size.y * s.y) / 2,
              std::abs(c->size.z * s.z) / 2};
    boxes.push_back({c, center - half, center + half});
  }
  std::unordered_set<uint64_t> now;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (!a.c->isTrigger && !b.c->isTrigger) continue;
      if (a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y ||
          a.hi.z < b.lo.z || b.hi.z < a.lo.z)
        continue;
      uint64_t ka = pack(a.c->object().id()), kb = pack(b.c->object().id());
      uint64_t key = std::min(ka, kb) * 0x9E3779B97F4A7C15ull ^ std::max(ka, kb);
      now.insert(key);
      if (!overlaps3D_.count(key))
        contacts3D_.push_back({a.c, b.c, a.c->object().id(), b.c->object().id()});
    }
  overlaps3D_ = std::move(now);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = colliderOf(fa);
  Collider2D* b = colliderOf(fb);
  if (!a || !b) return;
  contacts_.push_back({a, b, a->object().id(), b->object().id(), fa->IsSensor() || fb->IsSensor()});
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
  auto motion = [this](b2Fixture* f) {
    const BodyRecord& rec = bodies_[size_t(f->GetBody()->GetUserData().pointer)];
    if (!rec.rigidbody) return Motion::Static;
    switch (rec.rigidbody->bodyType) {
      case BodyType::Dynamic:
        return Motion::Dynamic;
      case BodyType::Kinematic:
        return Motion::Kinematic;
      default:
        return Motion::Static;
    }
  };
  Motion a = motion(contact->GetFixtureA()), b = motion(contact->GetFixtureB());
  bool kinematicPair = (a == Motion::Kinematic && b != Motion::Dynamic) ||
                       (b == Motion::Kinematic && a != Motion::Dynamic);
  if (kinematicPair) contact->SetEnabled(false);
}

b2Body* PhysicsWorld::bodyOf(const Rigidbody2D& rb) const {
  return rb.body_ >= 0 ? bodies_[size_t(rb.body_)].body : nullptr;
}

void PhysicsWorld::applyBodyType(Rigidbody2D& rb) {
  b2Body* body = bodyOf(rb);
  if (!body) return;
  BodyRecord& rec = bodies_[size_t(rb.body_)];
  body->SetType(rb.bodyType == BodyType::Static ? b2_staticBody : b2_dynamicBody);
  body->SetGravityScale(
      rb.bodyType == BodyType::Dynamic ? bounded(rb.gravityScale, kMaxGravityScale) : 0.0f);
  resetMass(rec);
}

// ---- Rigidbody2D ----

Vec2 Rigidbody2D::velocity() const {
  Engine* e = Engine::current();
  b2Body* b = e ? e->physics().bodyOf(*this) : nullptr;
  if (!b) return initialVelocity;
  b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  Engine* e = Engine::current();
  b2Body* b = e ? e->physics().bodyOf(*this) : nullptr;
  if (!b) {
    initialVelocity = v;
    return;
  }
  b->SetLinearVelocity(bounded(v.x, v.y, kMaxSpeed));
}

void Rigidbody2D::setBodyType(BodyType type) {
  bodyType = type;
  if (Engine* e = Engine::current()) e->physics().applyBodyType(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale = scale;
  if (Engine* e = Engine::current()) e->physics().applyBodyType(*this);
}

}  // namespace kh
