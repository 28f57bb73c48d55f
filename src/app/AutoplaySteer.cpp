// How the bot moves the ninja: it tries a few bounce rules on a forecast of the next seconds
// (the ninja's flight against the kunai and demon shots coming its way) and follows the one
// that stays clear longest, preferring the height it drew for the coins.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Autoplay.h"
#include "combat/DemonShotScript.h"
#include "combat/KunaiControl.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "run/PlayerScript.h"

namespace app {

namespace {

constexpr float kStep = 0.02f;        // forecast step: the physics step
constexpr int kSteps = 50;            // 1 s ahead
constexpr float kGravity = -9.81f;    // the world's, times the ninja's gravity scale
constexpr float kHalf = 0.45f;        // the ninja's trigger area, half its side
constexpr float kMargin = 0.12f;      // kept clear around every hazard
constexpr float kEdge = 7.1f - 0.2f;  // the inner face of the edges, with room to spare
constexpr float kLookAhead = 32.0f;   // hazards farther ahead than this cannot arrive in time

// A hazard as the forecast sees it: a box moving left at a constant speed.
struct Hazard {
  float x, y, halfW, halfH, vx;
};

void extents(const kh::Object& o, float& halfW, float& halfH) {
  kh::Vec3 s = o.transform().lossyScale();
  halfW = halfH = 0.3f;
  if (auto* box = o.getComponent<kh::BoxCollider2D>()) {
    halfW = std::fabs(box->size.x * s.x) / 2;
    halfH = std::fabs(box->size.y * s.y) / 2;
  } else if (auto* circle = o.getComponent<kh::CircleCollider2D>()) {
    halfW = halfH = std::fabs(circle->radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  }
}

// The kunai and demon shots that can meet the ninja within the forecast: the gap along x
// between the two changes linearly with time, so one that stays out of reach at both ends of
// the forecast never comes near.
void hazardsNear(const std::vector<Seen>& seen, float ninjaX, float speed,
                 std::vector<Hazard>& out) {
  out.clear();
  for (const Seen& s : seen) {
    if (s.kind == Seen::Kind::Demon) continue;
    const kh::Vec3& p = s.position;
    if (p.x < ninjaX - 2 || p.x > ninjaX + kLookAhead) continue;
    Hazard h{p.x, p.y, 0, 0, 0};
    extents(*s.object, h.halfW, h.halfH);
    if (auto* k = s.object->getComponent<KunaiControl>()) h.vx = -k->Speed();
    if (auto* d = s.object->getComponent<DemonShotScript>()) h.vx = -d->shotSpeed;
    const float reach = kHalf + h.halfW + kMargin + 0.05f;  // with room for rounding
    const float gapFirst = (ninjaX - h.x) + (speed - h.vx) * kStep;
    const float gapLast = (ninjaX - h.x) + (speed - h.vx) * float(kSteps) * kStep;
    const bool crosses = (gapFirst < 0) != (gapLast < 0);
    if (!crosses && std::min(std::fabs(gapFirst), std::fabs(gapLast)) >= reach) continue;
    out.push_back(h);
  }
}

// How long (s) the ninja stays clear bouncing whenever it is below `floor` and not rising fast.
float clearTime(float x, float y, float vy, bool pending, float speed, float bounce, float gravity,
                float floor, const std::vector<Hazard>& hazards) {
  for (int i = 0; i < kSteps; ++i) {
    if (pending || (y < floor && vy < 0.5f)) vy = bounce;
    pending = false;
    vy += gravity * kStep;
    y += vy * kStep;
    x += speed * kStep;
    float t = float(i + 1) * kStep;
    if (y - kHalf < -kEdge || y + kHalf > kEdge) return t;
    for (const Hazard& h : hazards) {
      float hx = h.x + h.vx * t;
      if (std::fabs(x - hx) < kHalf + h.halfW + kMargin &&
          std::fabs(y - h.y) < kHalf + h.halfH + kMargin)
        return t;
    }
  }
  return float(kSteps) * kStep;
}

}  // namespace

void AutoplayBot::steer() {
  PlayerScript* p = PlayerScript::instance.get();
  if (!p || !p->myRigidbody || !p->isAlive) return;
  kh::Rigidbody2D* body = p->myRigidbody.get();
  float vy = body->velocity().y;
  // A bounce is due only while no bounce is pending and the ninja is not rising fast.
  if (p->didUp || vy >= 0.5f) return;
  kh::Vec3 pos = p->transform().position();
  float gravity = kGravity * body->gravityScale;
  static thread_local std::vector<Hazard> hazards;
  hazardsNear(seen(), pos.x, p->fowardSpeed, hazards);

  // The rules tried: the drawn height first, then heights across the play area, then never
  // bouncing and always bouncing.
  static const std::vector<float> kFloors = [] {
    std::vector<float> f;
    for (float y = -6.2f; y <= 6.0f; y += 0.6f) f.push_back(y);
    f.push_back(-std::numeric_limits<float>::infinity());
    f.push_back(std::numeric_limits<float>::infinity());
    return f;
  }();
  constexpr float kWhole = float(kSteps) * kStep;
  float bestTime = clearTime(pos.x, pos.y, vy, false, p->fowardSpeed, p->bounceSpeed, gravity,
                             threshold_, hazards);
  float bestFloor = threshold_;
  // Strictly longer wins, so once a rule stays clear for the whole forecast none can beat it.
  for (size_t i = 0; i < kFloors.size() && bestTime + 1e-4f < kWhole; ++i) {
    float f = kFloors[i];
    float t =
        clearTime(pos.x, pos.y, vy, false, p->fowardSpeed, p->bounceSpeed, gravity, f, hazards);
    if (t > bestTime + 1e-4f) {
      bestTime = t;
      bestFloor = f;
    }
  }
  if (!p->didUp && pos.y < bestFloor && vy < 0.5f) {
    recordBotAction(BotAction::Bounce);
    p->PlayerMoveUp();
    if (bestFloor == threshold_) {
      recordBotAction(BotAction::Draw);
      threshold_ = kh::random::range(bandLow, bandHigh);
    }
  }
}

}  // namespace app
