#pragma once

#include <cstdint>

#include "platform/Object.h"

namespace kh {

enum class BodyType { Dynamic, Kinematic, Static };

// A 2D physics body. Dynamic bodies fall with gravity and are pushed by solid contacts;
// kinematic ones move only by their velocity or by their transform; static ones stay put.
// Every kind reports contacts with every other kind.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  float mass = 1;
  bool fixedRotation = true;
  Vec2 initialVelocity;  // velocity at creation (set from files)

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  void setBodyType(BodyType type);
  void setGravityScale(float scale);

 private:
  friend class PhysicsWorld;
  int32_t body_ = -1;  // index in the physics world, -1 while not in the world
};

// Base of the 2D colliders; contacts are delivered with the other side's collider.
class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;
  // The body this collider belongs to: its own object's, a parent's, or none (static).
  Rigidbody2D* attachedRigidbody() const { return object().getComponentInParent<Rigidbody2D>(); }

 private:
  friend class PhysicsWorld;
  int32_t body_ = -1;
  void* fixture_ = nullptr;  // the Box2D fixture; null for a mover's collider
  int32_t proxy_ = -1;       // the collider in the trigger tree
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
};

// An axis-aligned 3D box collider or trigger volume (overlap start only).
class Collider3D : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;
  Vec3 size{1, 1, 1};
};
using BoxCollider3D = Collider3D;

}  // namespace kh
