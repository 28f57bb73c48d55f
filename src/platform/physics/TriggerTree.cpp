#include "platform/physics/TriggerTree.h"

#include <algorithm>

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
  p.treeId = -1;
  p.circle = shape.GetType() == b2Shape::e_circle;
  if (p.circle)
    p.round = static_cast<const b2CircleShape&>(shape);
  else
    p.polygon = static_cast<const b2PolygonShape&>(shape);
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

bool TriggerTree::overlap(const Proxy& a, const Proxy& b) const {
  if (!b2TestOverlap(a.aabb, b.aabb)) return false;
  if (a.circle && b.circle) {
    // Box2D's test for two circles, without the general distance routine.
    b2Vec2 d = b2Mul(a.xf, a.round.m_p) - b2Mul(b.xf, b.round.m_p);
    float reach = a.round.m_radius + b.round.m_radius + 10.0f * b2_epsilon;
    return d.LengthSquared() < reach * reach;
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
  // The world pairs everything without a mover; fixtures of one body never meet.
  if (a.side != Side::Mover && b.side != Side::Mover) return;
  if (a.body == b.body) return;
  if (!pairKeys_.insert(key(ia, ib)).second) return;
  bool touching = overlap(a, b);
  pairs_.push_back({ia, ib, a.generation, b.generation, touching});
  if (touching) began.push_back({a.collider, b.collider, a.id, b.id, true});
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
        if (touching && !pair.touching) began.push_back({a.collider, b.collider, a.id, b.id, true});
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
