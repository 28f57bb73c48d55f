// How the bot fights: throwing and firing at what comes ahead.
#include <cmath>

#include "app/Autoplay.h"
#include "combat/AmmoText.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "combat/PlayerShoot.h"
#include "platform/Engine.h"
#include "run/PlayerScript.h"

namespace app {

namespace {

constexpr float kReach = 11.0f;        // how far ahead a target counts
constexpr float kSameHeight = 0.8f;    // how close in height a target must be
constexpr double kThrowPause = 0.35;   // scaled seconds between two throws
constexpr double kAbilityPause = 0.5;  // between two abilities, should a lock be missing
constexpr const char* kTargets[] = {"Demon", "DemonShot", "Kunai"};

double gNextThrow = 0;
double gNextAbility = 0;

// The nearest demon, demon shot or kunai ahead of p at about its height; a negative distance
// when there is none.
float nearestTargetAhead(const kh::Vec3& p) {
  float nearest = -1;
  for (const char* tag : kTargets)
    for (kh::Object* o : kh::engine().findAllWithTag(tag)) {
      if (o->destroyPending()) continue;
      kh::Vec3 q = o->transform().position();
      float dx = q.x - p.x;
      if (dx <= 0 || dx > kReach || std::fabs(q.y - p.y) > kSameHeight) continue;
      if (nearest < 0 || dx < nearest) nearest = dx;
    }
  return nearest;
}

// Whether a lock's button can be pressed: no lock in the scene, or its overlay is hidden.
template <class Lock>
bool buttonFree() {
  Lock* lock = kh::engine().findObjectOfType<Lock>();
  return !lock || !lock->lockShown();
}

}  // namespace

void AutoplayBot::fight() {
  PlayerShoot* shoot = PlayerShoot::instance.get();
  PlayerScript* player = PlayerScript::instance.get();
  if (!shoot || !player || !player->isAlive) return;
  if (nearestTargetAhead(player->transform().position()) < 0) return;
  double now = kh::engine().time();
  if (AmmoText::ammoAmount > 0 && now >= gNextThrow) {
    recordBotAction(BotAction::Fire);
    shoot->Fire();
    gNextThrow = now + kThrowPause;
  }
  if (now < gNextAbility) return;
  if (buttonFree<ButtonLockControlScript>()) {
    recordBotAction(BotAction::Offense);
    shoot->AbilityShot();
    gNextAbility = now + kAbilityPause;
  } else if (buttonFree<ButtonLockDefenseScript>()) {
    recordBotAction(BotAction::Defense);
    shoot->DefenseShot();
    gNextAbility = now + kAbilityPause;
  }
}

}  // namespace app
