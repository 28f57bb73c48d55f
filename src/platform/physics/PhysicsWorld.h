#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/Physics.h"
#include "platform/physics/TriggerTree.h"

namespace kh {

// The Box2D world behind the physics components. Box2D only pairs bodies when one is dynamic,
// and every island it solves costs clock reads, so only dynamic bodies are dynamic Box2D
// bodies. A kinematic (or weightless dynamic) body that carries only triggers (a "mover":
// projectiles, pickups on the move, enemies, collectors) stays out of the world; a kinematic
// body with a solid collider is a static Box2D body that follows its transform, so it pushes
// dynamic bodies as if of infinite mass. The trigger tree finds every overlap the world does
// not: those of movers with anything, and of kinematic bodies with static and kinematic ones.
// Velocities of both are integrated here. Contacts are gathered during the step and handed
// out after it.
class PhysicsWorld : private b2ContactListener {
 public:
  using Contact = Contact2D;

  explicit PhysicsWorld(Vec2 gravity);
  ~PhysicsWorld() override;

  // Creates the bodies and fixtures of an object's physics components (one object, not its
  // children); call once the object is part of the world.
  void addObject(Object& object);
  // Removes the bodies and fixtures of an object that is being destroyed.
  void removeObject(Object& object);
  // Follows the object's (and its subtree's) active state.
  void activationChanged(Object& object);
  // The object's transform was set by a behaviour: its bodies follow before the next step.
  void transformChanged(Object& object);

  // Moves dirty bodies to their transforms, advances the world, writes moving bodies back.
  void step(float dt);
  std::vector<Contact>& contacts() { return contacts_; }

  // 3D box triggers: pairs that began to overlap in this step.
  struct Contact3D {
    Collider3D* a;
    Collider3D* b;
    ObjectId idA, idB;
  };
  std::vector<Contact3D>& contacts3D() { return contacts3D_; }

  Vec2 velocity(const Rigidbody2D& rb) const;
  // False when the body is not in the world (the velocity is kept for its creation).
  bool setVelocity(Rigidbody2D& rb, Vec2 v);
  void applyBodyType(Rigidbody2D& rb);

 private:
  // How a body is simulated. World: a Box2D body (static, dynamic, or a kinematic one with a
  // solid collider as a dynamic body of great mass). Mover: only in the trigger tree.
  // Anchored: a kinematic body with a solid collider, a static Box2D body that this class
  // moves; the world pairs it with dynamic bodies, the trigger tree with everything else.
  enum class Kind : uint8_t { World, Mover, Anchored };

  struct BodyRecord {
    b2Body* body = nullptr;            // null for a mover
    Object* owner = nullptr;           // the object whose transform the body follows
    Rigidbody2D* rigidbody = nullptr;  // null for the static body of a collider-only object
    bool dirty = false;
    Kind kind = Kind::World;
    bool enabled = true;
    b2Transform xf;                // a mover's transform
    b2Vec2 velocity{0, 0};         // a mover's velocity
    std::vector<int32_t> proxies;  // its colliders in the trigger tree
  };

  void BeginContact(b2Contact* contact) override;

  int32_t createBody(Object& owner, Rigidbody2D* rb, Kind kind);
  void createWorldBody(int32_t bodyIndex);
  static Kind kindFor(const Rigidbody2D* rb, bool triggersOnly);
  bool triggersOnly(const BodyRecord& rec) const;
  void createFixture(Collider2D& collider, int32_t bodyIndex);
  // Rebuilds a body as another kind (it got a solid collider or another body type).
  void changeKind(int32_t bodyIndex, Kind kind);
  void rebuild(int32_t bodyIndex, Kind kind);
  b2Transform transformOf(const BodyRecord& rec) const;
  void syncProxies(BodyRecord& rec, const b2Transform& xf);
  void destroyFixture(Collider2D& collider);
  void resetMass(BodyRecord& rec);
  void markDirty(Object& object);
  void childMoved(Object& object, Object& origin);
  int32_t bodyIndexOf(Object& object) const;
  void step3D();

  b2World world_;
  TriggerTree triggers_;
  std::vector<BodyRecord> bodies_;
  std::vector<int32_t> freeBodies_;
  std::vector<int32_t> dirty_;
  std::vector<int32_t> moving_;  // bodies that are not static, to write back after a step
  std::vector<int32_t> movers_;  // movers and anchored bodies, integrated by their velocity
  std::vector<Contact> contacts_;
  std::vector<Collider3D*> colliders3D_;
  std::unordered_set<uint64_t> overlaps3D_;
  std::vector<Contact3D> contacts3D_;
};

}  // namespace kh
