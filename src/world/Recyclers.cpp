/*
 * Reuses a fixed set of objects by moving them ahead when they touch a trigger. The coin and
 * boundary collectors measure the farthest tagged holder in awake, then place each touched holder
 * a fixed distance past that stored x and store the new value. The looper stores nothing and moves
 * an object relative to its own position.
 */
#include "world/Recyclers.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace {

// The active objects tagged `tag` at this moment.
std::vector<kh::Ref<kh::Object>> collectHolders(std::string_view tag) {
  std::vector<kh::Ref<kh::Object>> holders;
  for (kh::Object* o : kh::engine().findAllWithTag(tag)) holders.emplace_back(o);
  return holders;
}

// The largest x among the holders; 0 without any.
float farthestOf(const std::vector<kh::Ref<kh::Object>>& holders) {
  float farthest = 0;
  // The flag lets the first live holder set the value even when its x is negative: holders at -8
  // and -3 give -3, not 0.
  bool first = true;
  for (const auto& h : holders) {
    if (!h) continue;
    float x = h->transform().position().x;
    if (first || x > farthest) farthest = x;
    first = false;
  }
  return farthest;
}

}  // namespace

void CoinCollector::awake() {
  coinHolders = collectHolders("CoinHolder");
  for (const auto& h : coinHolders) {
    if (!h) continue;
    kh::Vec3 p = h->transform().position();
    h->transform().setPosition(kh::Vec3{p.x, kh::random::range(coinMin, coinMax), p.z});
  }
  lastCoinX = farthestOf(coinHolders);
}

void CoinCollector::onTriggerEnter2D(kh::Collider2D& other) {
  kh::Object& holder = other.object();
  if (!holder.compareTag("CoinHolder")) return;
  float x = lastCoinX + distance;
  float y = kh::random::range(coinMin, coinMax);
  holder.transform().setPosition(kh::Vec3{x, y, holder.transform().position().z});
  // Storing the new end at once keeps two contacts in a row apart: with the last at 20 and
  // distance 4, they go to 24 and 28.
  lastCoinX = x;
}

void BoundaryCollector::awake() {
  boundaryHolders = collectHolders("BoundaryHolder");
  lastBoundaryX = farthestOf(boundaryHolders);
}

void BoundaryCollector::onTriggerEnter2D(kh::Collider2D& other) {
  kh::Object& segment = other.object();
  if (!segment.compareTag("BoundaryHolder")) return;
  kh::Vec3 p = segment.transform().position();
  float x = lastBoundaryX + distance;
  segment.transform().setPosition(kh::Vec3{x, p.y, p.z});
  lastBoundaryX = x;
}

void ObstacleLooper::onTriggerEnter3D(kh::Collider3D& other) {
  kh::Object& o = other.object();
  kh::log("Triggered: " + o.name());
  // Every 3D collider of the platform is a box; its own size, not the object's scale.
  float width = other.size.x;
  kh::Vec3 p = o.transform().position();
  // A box 2 wide moves 250 ahead. Objects of equal width move equally far, so their spacing is
  // kept.
  float x = p.x + width * float(numBgPanels);
  float y = p.y;
  if (o.compareTag("VPair")) y = kh::random::range(vPairMin, vPairMax);
  if (o.compareTag("HPair")) y = kh::random::range(vPairMin, vPairMax);
  o.transform().setPosition(kh::Vec3{x, y, p.z});
}

namespace {
// None of the three registers a field, so their distances and height ranges are the ones set in
// the class.
const kh::Registration<CoinCollector> kCoinCollector("CoinCollector", [](auto&) {});
const kh::Registration<BoundaryCollector> kBoundaryCollector("BoundaryCollector", [](auto&) {});
const kh::Registration<ObstacleLooper> kLooper("ObstacleLooper", [](auto&) {});
}  // namespace
