#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/Object.h"

namespace kh {

class Collider2D;

// A contact that began in a step, as the engine delivers it.
struct Contact2D {
  Collider2D* a;
  Collider2D* b;
  ObjectId idA, idB;
  bool trigger;
};

// Overlaps of the bodies that move only by their transform (or a set velocity): "movers", which
// carry only triggers and live in this tree instead of the Box2D world, so they cost no
// island, no solver pass and no clock read; and kinematic bodies with solid colliders, which
// the world holds as static bodies. A proxy goes back into the tree only when it leaves its
// fat box. The tree mirrors the world's fixtures too, so a mover meets every other collider;
// every pair with a dynamic body and no mover is left to the world.
class TriggerTree {
 public:
  enum class Side : uint8_t { Mover, Anchored, Static, Dynamic };

  // Adds a collider's shape (in its body's frame) at the body's transform; returns the proxy.
  int32_t add(Collider2D& collider, ObjectId id, int32_t body, Side side, const b2Shape& shape,
              const b2Transform& xf, bool enabled);
  void remove(int32_t proxy);
  // A disabled proxy takes part in no pair; enabling it again starts its overlaps anew.
  void setEnabled(int32_t proxy, bool enabled);
  void setTransform(int32_t proxy, const b2Transform& xf);
  Collider2D* collider(int32_t proxy) const { return proxies_[size_t(proxy)].collider; }
  int32_t body(int32_t proxy) const { return proxies_[size_t(proxy)].body; }

  // Updates the moved proxies and their pairs; appends the pairs that began to overlap.
  void update(std::vector<Contact2D>& began);

  // b2DynamicTree::Query's callback.
  bool QueryCallback(int32_t treeId);

 private:
  struct Proxy {
    Collider2D* collider = nullptr;  // null while the slot is free
    ObjectId id;
    int32_t body = -1;
    int32_t treeId = -1;  // -1 while disabled
    uint32_t generation = 0;
    Side side = Side::Static;
    bool moved = false;
    bool circle = false;
    bool trigger = false;
    bool box = false;  // an unrotated box: centre and half extents below, in the body's frame
    b2Vec2 boxCenter, boxHalf;
    b2Transform xf;
    b2AABB aabb;  // the shape's box at xf
    b2PolygonShape polygon;
    b2CircleShape round;
    const b2Shape& shape() const {
      return circle ? static_cast<const b2Shape&>(round) : static_cast<const b2Shape&>(polygon);
    }
  };
  struct Pair {
    int32_t a, b;
    uint32_t genA, genB;
    bool touching;
  };

  void markMoved(int32_t proxy);
  void insert(int32_t proxy);
  bool overlap(const Proxy& a, const Proxy& b) const;
  static void noteBox(Proxy& p);
  void addPair(int32_t a, int32_t b, std::vector<Contact2D>& began);
  static uint64_t key(int32_t a, int32_t b) {
    return a < b ? (uint64_t(uint32_t(a)) << 32) | uint32_t(b)
                 : (uint64_t(uint32_t(b)) << 32) | uint32_t(a);
  }

  b2DynamicTree tree_;
  std::vector<Proxy> proxies_;
  std::vector<int32_t> free_;
  std::vector<int32_t> moved_;    // proxies whose transform changed since the last update
  std::vector<int32_t> queried_;  // proxies that went back into the tree: look for new pairs
  std::vector<Pair> pairs_;
  std::unordered_set<uint64_t> pairKeys_;
  int32_t querying_ = -1;
  std::vector<int32_t> found_;
};

}  // namespace kh
