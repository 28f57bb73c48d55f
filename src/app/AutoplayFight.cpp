// How the bot fights: throwing and firing at what comes ahead.
#include <cmath>

#include "app/Autoplay.h"
#include "combat/AmmoText.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "combat/PlayerShoot.h"
#include "platform/Engine.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace app {

namespace {

constexpr float kReach = 11.0f;        // how far ahead a target counts
constexpr float kSameHeight = 0.8f;    // how close in height a target must be
constexpr double kThrowPause = 0.35;   // scaled seconds between two throws
constexpr double kAbilityPause = 0.5;  // between two abilities, should a lock be missing

double gNextThrow = 0;
double gNextAbility = 0;

// Whether something in sight is ahead of p at about its height.
bool targetAhead(const std::vector<Seen>& seen, const kh::Vec3& p) {
  for (const Seen& s : seen) {
    float dx = s.position.x - p.x;
    if (dx > 0 && dx <= kReach && std::fabs(s.position.y - p.y) <= kSameHeight) return true;
  }
  return false;
}

// Whether a lock's button can be pressed: no lock in the scene, or its overlay is hidden.
template <class Lock>
bool buttonFree(const kh::Ref<Lock>& ref) {
  Lock* lock = ref.get();
  if (!lock) return true;
  return !lock->object().activeInHierarchy() || !lock->lockShown();
}

}  // namespace

void AutoplayBot::findLocks() {
  GameplayController* run = GameplayController::instance.get();
  kh::ObjectId id = run ? run->object().id() : kh::ObjectId{};
  if (id == locksOf_) return;
  locksOf_ = id;
  offenseLock_ = kh::engine().findObjectOfType<ButtonLockControlScript>();
  defenseLock_ = kh::engine().findObjectOfType<ButtonLockDefenseScript>();
}

void AutoplayBot::fight() {
  PlayerShoot* shoot = PlayerShoot::instance.get();
  PlayerScript* player = PlayerScript::instance.get();
  if (!shoot || !player || !player->isAlive) return;
  double now = kh::engine().time();
  // Nothing to decide while the throw and the abilities all wait.
  bool canThrow = AmmoText::ammoAmount > 0 && now >= gNextThrow;
  if (!canThrow && now < gNextAbility) return;
  if (!targetAhead(seen(), player->transform().position())) return;
  if (canThrow) {
    recordBotAction(BotAction::Fire);
    shoot->Fire();
    gNextThrow = now + kThrowPause;
  }
  if (now < gNextAbility) return;
  findLocks();
  if (buttonFree(offenseLock_)) {
    recordBotAction(BotAction::Offense);
    shoot->AbilityShot();
    gNextAbility = now + kAbilityPause;
  } else if (buttonFree(defenseLock_)) {
    recordBotAction(BotAction::Defense);
    shoot->DefenseShot();
    gNextAbility = now + kAbilityPause;
  }
}

}  // namespace app
