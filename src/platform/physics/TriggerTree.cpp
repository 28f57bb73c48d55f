#include "platform/physics/TriggerTree.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"

namespace kh {

namespace {

// Room around a proxy's shape in the tree: a mover re-enters the tree only once it has left
// this margin (Box2D adds its own 0.1 and a look-ahead along the last move).
constexpr float kMargin = 0.25f;

bool contains(const b2AABB& outer, const b2AABB& inner) {
  return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
         inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

}  // namespace

int32_t TriggerTree::add(Collider2D& collider, ObjectId id, int32_t body, Side side,
                         const b2Shape& shape, const b2Transform& xf, bool enabled) {
  int32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = int32_t(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[size_t(index)];
  p.collider = &collider;
  p.id = id;
  p.body = body;
  p.side = side;
  p.moved = false;
  p.trigger = collider.isTrigger;
  p.treeId = -1;
  p.circle = shape.GetType() == b2Shape::e_circle;
  if (p.circle)
    p.round = static_cast<const b2CircleShape&>(shape);
  else
    p.polygon = static_cast<const b2PolygonShape&>(shape);
  noteBox(p);
  p.xf = xf;
  p.shape().ComputeAABB(&p.aabb, p.xf, 0);
  if (enabled) insert(index);
  return index;
}

void TriggerTree::insert(int32_t index) {
  Proxy& p = proxies_[size_t(index)];
  b2AABB box = p.aabb;
  box.lowerBound -= b2Vec2(kMargin, kMargin);
  box.upperBound += b2Vec2(kMargin, kMargin);
  p.treeId = tree_.CreateProxy(box, reinterpret_cast<void*>(intptr_t(index)));
  queried_.push_back(index);
}

void TriggerTree::remove(int32_t index) {
  setEnabled(index, false);
  Proxy& p = proxies_[size_t(index)];
  p.collider = nullptr;
  free_.push_back(index);
}

void TriggerTree::setEnabled(int32_t index, bool enabled) {
  Proxy& p = proxies_[size_t(index)];
  if (enabled == (p.treeId >= 0)) return;
  if (enabled) {
    p.shape().ComputeAABB(&p.aabb, p.xf, 0);
    insert(index);
    return;
  }
  tree_.DestroyProxy(p.treeId);
  p.treeId = -1;
  ++p.generation;  // its pairs are gone: overlaps start anew when it comes back
}

void TriggerTree::markMoved(int32_t index) {
  Proxy& p = proxies_[size_t(index)];
  if (p.moved) return;
  p.moved = true;
  moved_.push_back(index);
}

void TriggerTree::setTransform(int32_t index, const b2Transform& xf) {
  Proxy& p = proxies_[size_t(index)];
  if (p.xf.p.x == xf.p.x && p.xf.p.y == xf.p.y && p.xf.q.s == xf.q.s && p.xf.q.c == xf.q.c) return;
  p.xf = xf;
  markMoved(index);
}

// Box2D's boxes are built corner by corner from the lower left, anticlockwise.
void TriggerTree::noteBox(Proxy& p) {
  p.box = false;
  if (p.circle || p.polygon.m_count != 4) return;
  const b2Vec2* v = p.polygon.m_vertices;
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return;
  p.box = true;
  p.boxCenter = 0.5f * (v[0] + v[2]);
  p.boxHalf = 0.5f * (v[2] - v[0]);
}

namespace {

// The squared distance between the cores of two unrotated boxes (a circle: no half extents).
float gapSquared(b2Vec2 centerA, b2Vec2 halfA, b2Vec2 centerB, b2Vec2 halfB) {
  float dx = std::max(0.0f, std::abs(centerA.x - centerB.x) - halfA.x - halfB.x);
  float dy = std::max(0.0f, std::abs(centerA.y - centerB.y) - halfA.y - halfB.y);
  return dx * dx + dy * dy;
}

bool unrotated(const b2Transform& xf) { return xf.q.s == 0 && xf.q.c == 1; }

}  // namespace

bool TriggerTree::overlap(const Proxy& a, const Proxy& b) const {
  if (!b2TestOverlap(a.aabb, b.aabb)) return false;
  // Box2D's test (shapes with their skins nearer than ten epsilons), without the general
  // distance routine for circles and unrotated boxes.
  const bool flatA = a.circle || (a.box && unrotated(a.xf));
  const bool flatB = b.circle || (b.box && unrotated(b.xf));
  if (flatA && flatB) {
    auto core = [](const Proxy& p, b2Vec2& center, b2Vec2& half, float& skin) {
      if (p.circle) {
        center = b2Mul(p.xf, p.round.m_p);
        half.SetZero();
        skin = p.round.m_radius;
      } else {
        center = p.xf.p + p.boxCenter;
        half = p.boxHalf;
        skin = p.polygon.m_radius;
      }
    };
    b2Vec2 ca, ha, cb, hb;
    float ra, rb;
    core(a, ca, ha, ra);
    core(b, cb, hb, rb);
    const float reach = ra + rb + 10.0f * b2_epsilon;
    return gapSquared(ca, ha, cb, hb) < reach * reach;
  }
  return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, a.xf, b.xf);
}

bool TriggerTree::QueryCallback(int32_t treeId) {
  int32_t other = int32_t(intptr_t(tree_.GetUserData(treeId)));
  if (other != querying_) found_.push_back(other);
  return true;
}

void TriggerTree::addPair(int32_t ia, int32_t ib, std::vector<Contact2D>& began) {
  const Proxy& a = proxies_[size_t(ia)];
  const Proxy& b = proxies_[size_t(ib)];
  // Pairs with a mover are found here, and those of a kinematic body with another non-dynamic
  // one; the world finds the rest. Fixtures of one body never meet.
  const bool mover = a.side == Side::Mover || b.side == Side::Mover;
  const bool anchored = (a.side == Side::Anchored && b.side != Side::Dynamic) ||
                        (b.side == Side::Anchored && a.side != Side::Dynamic);
  if (!mover && !anchored) return;
  if (a.body == b.body) return;
  if (!pairKeys_.insert(key(ia, ib)).second) return;
  bool touching = overlap(a, b);
  pairs_.push_back({ia, ib, a.generation, b.generation, touching});
  if (touching) began.push_back({a.collider, b.collider, a.id, b.id, a.trigger || b.trigger});
}

void TriggerTree::update(std::vector<Contact2D>& began) {
  // Moved proxies get their new boxes; one that left its fat box goes back into the tree.
  for (int32_t index : moved_) {
    Proxy& p = proxies_[size_t(index)];
    if (!p.collider || p.treeId < 0) continue;
    b2Vec2 before = p.aabb.GetCenter();
    p.shape().ComputeAABB(&p.aabb, p.xf, 0);
    if (contains(tree_.GetFatAABB(p.treeId), p.aabb)) continue;
    b2AABB box = p.aabb;
    box.lowerBound -= b2Vec2(kMargin, kMargin);
    box.upperBound += b2Vec2(kMargin, kMargin);
    tree_.MoveProxy(p.treeId, box, p.aabb.GetCenter() - before);
    queried_.push_back(index);
  }
  // Known pairs: dropped once a side is gone or their boxes part, tested when a side moved.
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair pair = pairs_[i];
    const Proxy& a = proxies_[size_t(pair.a)];
    const Proxy& b = proxies_[size_t(pair.b)];
    bool live = a.generation == pair.genA && b.generation == pair.genB && a.treeId >= 0 &&
                b.treeId >= 0 && a.collider && b.collider;
    if (live && (a.moved || b.moved)) {
      live = b2TestOverlap(tree_.GetFatAABB(a.treeId), tree_.GetFatAABB(b.treeId));
      if (live) {
        bool touching = overlap(a, b);
        if (touching && !pair.touching)
          began.push_back({a.collider, b.collider, a.id, b.id, a.trigger || b.trigger});
        pair.touching = touching;
      }
    }
    if (live)
      pairs_[kept++] = pair;
    else
      pairKeys_.erase(key(pair.a, pair.b));
  }
  pairs_.resize(kept);
  // New pairs of the proxies that went into the tree.
  for (size_t q = 0; q < queried_.size(); ++q) {
    int32_t index = queried_[q];
    const Proxy& p = proxies_[size_t(index)];
    if (!p.collider || p.treeId < 0) continue;
    querying_ = index;
    found_.clear();
    tree_.Query(this, tree_.GetFatAABB(p.treeId));
    for (int32_t other : found_) addPair(index, other, began);
  }
  querying_ = -1;
  queried_.clear();
  for (int32_t index : moved_) proxies_[size_t(index)].moved = false;
  moved_.clear();
}

}  // namespace kh
