/*
 * Keeps 2D bodies and colliders in step with the objects' transforms and collects the contacts of
 * each step. A body is simulated by Box2D (World), moved by hand with a static Box2D body
 * (Anchored), or moved by hand with trigger proxies alone (Mover). Colliders refer to their body
 * by its index in bodies_, and each one with a supported shape also has a proxy in triggers_.
 * Transform changes only mark bodies dirty; step() applies them, finds trigger overlaps, runs
 * Box2D, moves the rest and finally tests the 3D boxes.
 */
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
// Negative, zero and NaN sizes all end up at kMinExtent, so a collider scaled to nothing still
// gives Box2D a valid shape.
float extent(float v) { return std::clamp(bounded(v, kMaxExtent), kMinExtent, kMaxExtent); }
float angleOf(const Transform& t) { return bounded(t.rotation(), 360.0f * 1e6f) * kDegToRad; }

Collider2D* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vec2 rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

uint64_t pack(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity) : world_(b2Vec2(gravity.x, gravity.y)) {
  world_.SetContactListener(this);
  // A sleeping body would miss the static colliders that recyclers move into it.
  world_.SetAllowSleeping(false);
  bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  for (BodyRecord& rec : bodies_)
    for (int32_t proxy : rec.proxies) {
      // The tree is the way from a proxy back to its collider, so the handles are cleared while it
      // still holds them.
      Collider2D* c = triggers_.collider(proxy);
      c->fixture_ = nullptr;
      c->body_ = -1;
      c->proxy_ = -1;
    }
  world_.SetContactListener(nullptr);
}

// Where a Box2D body exists its transform counts, since rec.xf is not updated by the solver; a
// Mover has only rec.xf.
b2Transform PhysicsWorld::transformOf(const BodyRecord& rec) const {
  return rec.body ? rec.body->GetTransform() : rec.xf;
}

void PhysicsWorld::syncProxies(BodyRecord& rec, const b2Transform& xf) {
  for (int32_t proxy : rec.proxies) triggers_.setTransform(proxy, xf);
}

PhysicsWorld::Kind PhysicsWorld::kindFor(const Rigidbody2D* rb, bool triggersOnly) {
  if (!rb) return Kind::World;
  // With only triggers a kinematic or dynamic body is never pushed: its transform, its
  // velocity and its gravity move it.
  if (triggersOnly && rb->bodyType != BodyType::Static) return Kind::Mover;
  // Kinematic with a solid collider: it pushes dynamic bodies as a static one would, and the
  // trigger tree finds what it meets among the other non-dynamic bodies.
  if (rb->bodyType == BodyType::Kinematic) return Kind::Anchored;
  return Kind::World;
}

// Reads kind, xf, velocity and enabled from the record, so these must be set before the call.
void PhysicsWorld::createWorldBody(int32_t index) {
  BodyRecord& rec = bodies_[size_t(index)];
  const Rigidbody2D* rb = rec.rigidbody;
  b2BodyDef def;
  def.position = rec.xf.p;
  def.angle = rec.xf.q.GetAngle();
  // A kinematic body is never of kind World, so this is true only for dynamic ones. An Anchored
  // body becomes static in Box2D, and step() carries it along by its own velocity.
  const bool dynamic = rec.kind == Kind::World && rb && rb->bodyType != BodyType::Static;
  def.type = dynamic ? b2_dynamicBody : b2_staticBody;
  def.gravityScale = (rb && rb->bodyType == BodyType::Dynamic)
                         ? bounded(rb->gravityScale, kMaxGravityScale)
                         : 0.0f;
  def.fixedRotation = rb ? rb->fixedRotation : true;
  if (dynamic) def.linearVelocity = rec.velocity;
  def.enabled = rec.enabled;
  def.userData.pointer = uintptr_t(index);
  rec.body = world_.CreateBody(&def);
}

int32_t PhysicsWorld::createBody(Object& owner, Rigidbody2D* rb, Kind kind) {
  int32_t index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = int32_t(bodies_.size());
    bodies_.emplace_back();
  }
  Vec3 p = owner.transform().position();
  // Taken only after emplace_back, which may move the records in memory.
  BodyRecord& rec = bodies_[size_t(index)];
  rec = BodyRecord{};
  rec.owner = &owner;
  rec.rigidbody = rb;
  rec.kind = kind;
  rec.enabled = owner.activeInHierarchy();
  rec.xf.Set(bounded(p.x, p.y, kMaxCoordinate), angleOf(owner.transform()));
  if (rb) rec.velocity = bounded(rb->initialVelocity.x, rb->initialVelocity.y, kMaxSpeed);
  if (kind != Kind::Mover) createWorldBody(index);
  // moving_ holds the bodies whose position step() reads back from Box2D, movers_ those it
  // advances itself. A body without a Rigidbody2D is in neither list.
  if (rb) (kind == Kind::World ? moving_ : movers_).push_back(index);
  return index;
}

void PhysicsWorld::changeKind(int32_t index, Kind kind) {
  BodyRecord& rec = bodies_[size_t(index)];
  if (rec.kind != kind) rebuild(index, kind);
}

// Replaces a body under the same index: its colliders are detached, the old body is destroyed, and
// the colliders are attached to the new one. Indices held by components therefore stay valid.
void PhysicsWorld::rebuild(int32_t index, Kind kind) {
  BodyRecord& rec = bodies_[size_t(index)];
  std::vector<Collider2D*> colliders;
  for (int32_t proxy : rec.proxies) {
    Collider2D* c = triggers_.collider(proxy);
    triggers_.remove(proxy);
    // createFixture() counts the collider again below, so without this the count would grow with
    // each rebuild.
    if (&c->object() != rec.owner) --c->object().foreignColliders_;
    c->proxy_ = -1;
    c->body_ = -1;
    c->fixture_ = nullptr;
    colliders.push_back(c);
  }
  rec.proxies.clear();
  if (rec.body) {
    // Read before DestroyBody. The other kinds already keep their current velocity in the record.
    if (rec.kind == Kind::World) rec.velocity = rec.body->GetLinearVelocity();
    rec.xf = rec.body->GetTransform();
    world_.DestroyBody(rec.body);
    rec.body = nullptr;
  }
  // The old kind decides which list the index leaves, so this comes before rec.kind changes.
  std::erase(rec.kind == Kind::World ? moving_ : movers_, index);
  rec.kind = kind;
  if (kind != Kind::Mover) createWorldBody(index);
  if (rec.rigidbody) (kind == Kind::World ? moving_ : movers_).push_back(index);
  for (Collider2D* c : colliders) createFixture(*c, index);
}

// True also for a body without colliders, which therefore starts as a Mover if it is kinematic or
// dynamic and changes kind when a solid collider arrives.
bool PhysicsWorld::triggersOnly(const BodyRecord& rec) const {
  for (int32_t proxy : rec.proxies)
    if (!triggers_.collider(proxy)->isTrigger) return false;
  return true;
}

void PhysicsWorld::createFixture(Collider2D& collider, int32_t bodyIndex) {
  // A solid collider needs the world's response: its mover body joins the world.
  if (bodies_[size_t(bodyIndex)].kind == Kind::Mover && !collider.isTrigger)
    changeKind(bodyIndex, kindFor(bodies_[size_t(bodyIndex)].rigidbody, false));
  BodyRecord& rec = bodies_[size_t(bodyIndex)];
  // Read after the possible change of kind, which gives a former Mover its Box2D body.
  b2Body* body = rec.body;
  const b2Transform bodyXf = transformOf(rec);
  const float bodyAngle = bodyXf.q.GetAngle();
  Transform& t = collider.transform();
  Vec3 worldCenter = t.transformPoint({collider.offset.x, collider.offset.y, 0});
  b2Vec2 bp = bodyXf.p;
  // Brings the world centre into the body's own frame, where Box2D expects shapes. With the body
  // at (10, 0) turned by 90 degrees and the centre at (10, 2), the difference (0, 2) turned back
  // by 90 degrees gives (2, 0).
  Vec2 rel = rotate({worldCenter.x - bp.x, worldCenter.y - bp.y}, -bodyAngle);
  Vec3 scale = t.lossyScale();
  float sx = std::abs(scale.x), sy = std::abs(scale.y);

  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (auto* bc = dynamic_cast<BoxCollider2D*>(&collider)) {
    // Box2D takes half sizes, and mirrored scales count as positive: a width of 2 at scale -1.5
    // gives 1.5.
    float hx = extent(std::abs(bc->size.x) * sx * 0.5f);
    float hy = extent(std::abs(bc->size.y) * sy * 0.5f);
    float angle = angleOf(t) - bodyAngle;
    box.SetAsBox(hx, hy, bounded(rel.x, rel.y, kMaxExtent), angle);
    def.shape = &box;
  } else if (auto* cc = dynamic_cast<CircleCollider2D*>(&collider)) {
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3) gives
    // 1.5.
    circle.m_radius = extent(std::abs(cc->radius) * std::max(sx, sy));
    circle.m_p = bounded(rel.x, rel.y, kMaxExtent);
    def.shape = &circle;
  } else {
    return;
  }
  def.isSensor = collider.isTrigger;
  // Only sets how mass is spread over the shapes; resetMass() scales the total of a dynamic body
  // to its component's mass.
  def.density = 1;
  def.friction = 0;
  def.restitution = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
  // A collider on an inactive child of the body's object takes no part in contacts.
  const bool foreign = rec.owner != &collider.object();
  const bool childOff = foreign && !collider.object().activeInHierarchy();
  if (childOff) def.filter.maskBits = 0;
  // Counts the colliders of an object that hang on another object's body. The functions below use
  // it to skip the search for such colliders, so each attach and detach must keep it exact.
  if (foreign) ++collider.object().foreignColliders_;
  collider.body_ = bodyIndex;
  bool enabled = !childOff && (body ? body->IsEnabled() : rec.enabled);
  auto side = rec.kind == Kind::Mover            ? TriggerTree::Side::Mover
              : rec.kind == Kind::Anchored       ? TriggerTree::Side::Anchored
              : body->GetType() == b2_staticBody ? TriggerTree::Side::Static
                                                 : TriggerTree::Side::Dynamic;
  collider.proxy_ =
      triggers_.add(collider, collider.object().id(), bodyIndex, side, *def.shape, bodyXf, enabled);
  rec.proxies.push_back(collider.proxy_);
  // A Mover ends here: its colliders exist only as proxies in the trigger tree.
  if (!body) return;
  collider.fixture_ = body->CreateFixture(&def);
  resetMass(rec);
}

void PhysicsWorld::destroyFixture(Collider2D& collider) {
  int32_t index = collider.body_;
  if (index < 0) return;
  BodyRecord& rec = bodies_[size_t(index)];
  if (&collider.object() != rec.owner) --collider.object().foreignColliders_;
  if (collider.proxy_ >= 0) {
    triggers_.remove(collider.proxy_);
    std::erase(rec.proxies, collider.proxy_);
    collider.proxy_ = -1;
  }
  collider.body_ = -1;
  // Colliders of a Mover have no fixture, and their proxy is already gone.
  if (!collider.fixture_) return;
  auto* fixture = static_cast<b2Fixture*>(collider.fixture_);
  fixture->GetBody()->DestroyFixture(fixture);
  collider.fixture_ = nullptr;
  if (rec.body) resetMass(rec);
}

void PhysicsWorld::resetMass(BodyRecord& rec) {
  // Only dynamic bodies are dynamic in the world; they weigh what their component says.
  Rigidbody2D* rb = rec.rigidbody;
  if (rec.kind != Kind::World || !rb || rb->bodyType != BodyType::Dynamic) return;
  // Starts again from the fixtures' own mass, so that repeated calls do not scale an already
  // scaled inertia.
  rec.body->ResetMassData();
  b2MassData md;
  rec.body->GetMassData(&md);
  float target = std::clamp(bounded(rb->mass, kMaxMass), 1e-4f, kMaxMass);
  // Inertia grows in proportion to mass: a 2 by 3 box measures 6 at density 1, so for a mass of 12
  // its inertia is doubled. The test avoids a division by zero.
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
    bool allTriggers = std::all_of(colliders.begin(), colliders.end(),
                                   [](const Collider2D* c) { return c->isTrigger; });
    index = createBody(object, rb, kindFor(rb, allTriggers));
    rb->body_ = index;
    object.body_ = index;
  } else {
    Rigidbody2D* above =
        object.parent() ? object.parent()->getComponentInParent<Rigidbody2D>() : nullptr;
    // The collider joins the nearest Rigidbody2D above it only if that one already has a body, so
    // parents have to be added before their children. Otherwise the object gets a static body of
    // its own.
    if (above && above->body_ >= 0) {
      index = above->body_;
    } else {
      index = createBody(object, nullptr, Kind::World);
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
  // Colliders attached to an ancestor's body are not in this object's record, so they are detached
  // one by one, even when the object has no body itself.
  if (object.foreignColliders_)
    for (Collider2D* c : object.getComponents<Collider2D>())
      if (c->body_ != object.body_) destroyFixture(*c);
  if (object.body_ < 0) return;
  int32_t index = object.body_;
  BodyRecord& rec = bodies_[size_t(index)];
  for (int32_t proxy : rec.proxies) {
    Collider2D* c = triggers_.collider(proxy);
    // The body may also carry colliders of child objects. DestroyBody frees their fixtures, so
    // only their handles and counts are put right here.
    if (&c->object() != rec.owner) --c->object().foreignColliders_;
    c->fixture_ = nullptr;
    c->body_ = -1;
    c->proxy_ = -1;
    triggers_.remove(proxy);
  }
  if (rec.body) world_.DestroyBody(rec.body);
  if (rec.rigidbody) {
    rec.rigidbody->body_ = -1;
    std::erase(rec.kind == Kind::World ? moving_ : movers_, index);
  }
  // The index is reused by createBody(), so it must not stay in dirty_ on behalf of the old body.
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
    if (rec.body) rec.body->SetEnabled(active);
    rec.enabled = active;
    for (int32_t proxy : rec.proxies) {
      const Object& owner = triggers_.collider(proxy)->object();
      // A proxy takes part only while both the body's object and the collider's own object are
      // active.
      triggers_.setEnabled(proxy, active && (&owner == &object || owner.activeInHierarchy()));
    }
  }
  if (object.foreignColliders_)
    for (Collider2D* c : object.getComponents<Collider2D>()) {
      if (c->body_ < 0 || c->body_ == object.body_) continue;
      // The recursion below reaches children after their parent's record is updated, so this flag
      // is already the new one when a whole subtree is switched.
      triggers_.setEnabled(c->proxy_, active && bodies_[size_t(c->body_)].enabled);
      if (!c->fixture_) continue;
      auto* f = static_cast<b2Fixture*>(c->fixture_);
      b2Filter filter = f->GetFilterData();
      // The fixture shares its body with others, so it is muted through its filter instead of
      // disabling the body; 0xFFFF is Box2D's default mask and meets every category.
      filter.maskBits = active ? 0xFFFF : 0;
      f->SetFilterData(filter);
    }
  for (Object* child : object.children()) activationChanged(*child);
}

void PhysicsWorld::markDirty(Object& object) {
  BodyRecord& rec = bodies_[size_t(object.body_)];
  // The flag keeps an index in dirty_ at most once, however often the object moves between two
  // steps. The object must own a body, since body_ is used as an index.
  if (rec.dirty) return;
  rec.dirty = true;
  dirty_.push_back(object.body_);
}

void PhysicsWorld::transformChanged(Object& object) {
  // Bodies follow their object's transform before the next step. Child colliders whose
  // fixtures hang on an ancestor's body are rebuilt when they move relative to that body.
  if (object.body_ >= 0) markDirty(object);
  if (object.foreignColliders_)
    for (auto& comp : object.components()) {
      auto* c = dynamic_cast<Collider2D*>(comp.get());
      if (!c || c->body_ < 0 || c->body_ == object.body_) continue;
      int32_t index = c->body_;
      // Offset, angle and size are baked into the shape, so a collider that moved within its body
      // needs a new one. The index is saved first because destroyFixture() resets it.
      destroyFixture(*c);
      createFixture(*c, index);
    }
  for (Object* child : object.children()) childMoved(*child, object);
}

// Walks the subtree below origin, the object that moved. Bodies found there are marked dirty, and
// colliders hanging on a body higher up are rebuilt if their place within it changed.
void PhysicsWorld::childMoved(Object& object, Object& origin) {
  if (object.body_ >= 0) markDirty(object);
  if (object.foreignColliders_)
    for (auto& comp : object.components()) {
      auto* c = dynamic_cast<Collider2D*>(comp.get());
      if (!c || c->body_ < 0 || c->body_ == object.body_) continue;
      Object* owner = bodies_[size_t(c->body_)].owner;
      bool originBelowOwner = false;
      // Take a body on A, with B below A and C below B, and C's collider attached to A. Moving B
      // shifts C within the body, so the fixture is rebuilt; moving A or something above A carries
      // body and fixture together, so nothing is rebuilt.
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

// Object transforms go into the bodies first and come back out after the solver, so moves made
// since the last step take effect before anything is simulated.
void PhysicsWorld::step(float dt) {
  contacts_.clear();
  for (int32_t index : dirty_) {
    BodyRecord& rec = bodies_[size_t(index)];
    rec.dirty = false;
    if (!rec.owner) continue;
    Vec3 p = rec.owner->transform().position();
    b2Transform xf(bounded(p.x, p.y, kMaxCoordinate), b2Rot(angleOf(rec.owner->transform())));
    if (rec.body) rec.body->SetTransform(xf.p, xf.q.GetAngle());
    rec.xf = xf;
    syncProxies(rec, xf);
  }
  dirty_.clear();
  // The movers' overlaps are found where the world finds its contacts: at the positions the
  // step starts from (after the behaviours' moves), before the bodies advance.
  triggers_.update(contacts_);
  // A world without a dynamic body has nothing to solve and no pair to find.
  bool dynamic = false;
  for (int32_t index : moving_)
    if (b2Body* b = bodies_[size_t(index)].body; b->GetType() == b2_dynamicBody && b->IsEnabled()) {
      dynamic = true;
      break;
    }
  // 8 and 3 are Box2D's velocity and position iterations. BeginContact() runs inside this call and
  // appends to contacts_ after the trigger overlaps.
  if (dynamic) world_.Step(dt, 8, 3);
  for (int32_t index : moving_) {
    BodyRecord& rec = bodies_[size_t(index)];
    // moving_ also holds bodies with a static Rigidbody2D, which the solver does not move.
    if (!rec.body || rec.body->GetType() == b2_staticBody || !rec.body->IsEnabled()) continue;
    b2Vec2 p = rec.body->GetPosition();
    rec.owner->transform().setPositionFromPhysics({p.x, p.y}, rec.body->GetAngle() * kRadToDeg);
    syncProxies(rec, rec.body->GetTransform());
  }
  // Movers and anchored bodies go by their velocity (and dynamic movers by their gravity), as
  // Box2D moves a body that nothing touches, in the same operations.
  const b2Vec2 gravity = world_.GetGravity();
  for (int32_t index : movers_) {
    BodyRecord& rec = bodies_[size_t(index)];
    if (!rec.enabled) continue;
    const Rigidbody2D& rb = *rec.rigidbody;
    if (rb.bodyType == BodyType::Dynamic && rb.gravityScale != 0) {
      const float mass = std::clamp(bounded(rb.mass, kMaxMass), 1e-4f, kMaxMass);
      const float scale = bounded(rb.gravityScale, kMaxGravityScale);
      // Apart from rounding the mass cancels out. With gravity -10, scale 2 and dt 0.02 the
      // velocity changes by -0.4, and as the position is advanced afterwards, a body at rest falls
      // by 0.008 in this step.
      rec.velocity += dt * (1.0f / mass) * (scale * mass * gravity + b2Vec2(0, 0));
    }
    if (rec.velocity.x == 0 && rec.velocity.y == 0) continue;
    b2Vec2 translation = dt * rec.velocity;
    // Limits one step to b2_maxTranslation: a velocity that would cover four times that distance
    // is cut to a quarter, and the lower velocity is kept for later steps.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
      rec.velocity *= b2_maxTranslation / translation.Length();
    rec.xf.p += dt * rec.velocity;
    if (rec.body) rec.body->SetTransform(rec.xf.p, rec.xf.q.GetAngle());
    rec.owner->transform().setPositionFromPhysics({rec.xf.p.x, rec.xf.p.y},
                                                  rec.xf.q.GetAngle() * kRadToDeg);
    syncProxies(rec, rec.xf);
  }
  step3D();
}

// Compares the active 3D colliders pair by pair as axis-aligned boxes and reports a pair only in
// the step in which its overlap begins. The previous step's pairs are kept in overlaps3D_.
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
    // An inactive collider drops out of the overlaps, so it is reported anew if it still touches
    // something once active again.
    if (!c->object().activeInHierarchy()) continue;
    Vec3 center = c->transform().transformPoint(c->center);
    Vec3 s = c->transform().lossyScale();
    // Rotation does not turn the box. A size of 2 at scale -3 gives a half size of 3.
    Vec3 half{std::abs(c->size.x * s.x) / 2, std::abs(c->size.y * s.y) / 2,
              std::abs(c->size.z * s.z) / 2};
    boxes.push_back({c, center - half, center + half});
  }
  std::unordered_set<uint64_t> now;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (!a.c->isTrigger && !b.c->isTrigger) continue;
      // Boxes are apart only if a gap separates them on some axis; faces that just touch count as
      // overlapping.
      if (a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y ||
          a.hi.z < b.lo.z || b.hi.z < a.lo.z)
        continue;
      uint64_t ka = pack(a.c->object().id()), kb = pack(b.c->object().id());
      // Smaller and larger id are mixed in a fixed order, so the key is the same whichever object
      // comes first in the list.
      uint64_t key = std::min(ka, kb) * 0x9E3779B97F4A7C15ull ^ std::max(ka, kb);
      now.insert(key);
      if (!overlaps3D_.count(key))
        contacts3D_.push_back({a.c, b.c, a.c->object().id(), b.c->object().id()});
    }
  // Replaced only after the loops, since they compare against the previous step's pairs.
  overlaps3D_ = std::move(now);
}

// Box2D calls this when two fixtures begin to touch. The contact is only recorded here, because
// the world is locked during its step and bodies cannot be created or destroyed.
void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = colliderOf(fa);
  Collider2D* b = colliderOf(fb);
  if (!a || !b) return;
  contacts_.push_back({a, b, a->object().id(), b->object().id(), fa->IsSensor() || fb->IsSensor()});
}

Vec2 PhysicsWorld::velocity(const Rigidbody2D& rb) const {
  if (rb.body_ < 0) return rb.initialVelocity;
  const BodyRecord& rec = bodies_[size_t(rb.body_)];
  b2Vec2 v = rec.kind == Kind::World ? rec.body->GetLinearVelocity() : rec.velocity;
  return {v.x, v.y};
}

// Returns false when the component has no body yet. Rigidbody2D::setVelocity() then stores the
// value in initialVelocity, from which createBody() takes the starting velocity.
bool PhysicsWorld::setVelocity(Rigidbody2D& rb, Vec2 v) {
  if (rb.body_ < 0) return false;
  BodyRecord& rec = bodies_[size_t(rb.body_)];
  if (rec.kind == Kind::World)
    rec.body->SetLinearVelocity(bounded(v.x, v.y, kMaxSpeed));
  else
    rec.velocity = bounded(v.x, v.y, kMaxSpeed);
  return true;
}

// Brings a body in line with its component after bodyType or gravityScale changed. A solid body
// turned from dynamic to kinematic goes from World to Anchored and is rebuilt; a mere change of
// gravity is set on the existing body.
void PhysicsWorld::applyBodyType(Rigidbody2D& rb) {
  if (rb.body_ < 0) return;
  BodyRecord& rec = bodies_[size_t(rb.body_)];
  const Kind kind = kindFor(&rb, triggersOnly(rec));
  const bool wasDynamic = rec.body && rec.body->GetType() == b2_dynamicBody;
  const bool dynamic = kind == Kind::World && rb.bodyType != BodyType::Static;
  // A new kind, or a world body turning static or dynamic: built anew, as Box2D would start
  // its contacts anew.
  if (kind != rec.kind || wasDynamic != dynamic) {
    rebuild(rb.body_, kind);
    return;
  }
  // For the other kinds step() reads type, gravity scale and mass from the component each time, so
  // there is nothing to pass on.
  if (kind != Kind::World) return;
  rec.body->SetGravityScale(
      rb.bodyType == BodyType::Dynamic ? bounded(rb.gravityScale, kMaxGravityScale) : 0.0f);
  resetMass(rec);
}

// ---- Rigidbody2D ----

Vec2 Rigidbody2D::velocity() const {
  Engine* e = Engine::current();
  return e ? e->physics().velocity(*this) : initialVelocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  Engine* e = Engine::current();
  if (!e || !e->physics().setVelocity(*this, v)) initialVelocity = v;
}

void Rigidbody2D::setBodyType(BodyType type) {
  // Written first, because applyBodyType() chooses the kind from this field.
  bodyType = type;
  if (Engine* e = Engine::current()) e->physics().applyBodyType(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale = scale;
  if (Engine* e = Engine::current()) e->physics().applyBodyType(*this);
}

}  // namespace kh
