/*
 * Creates the player's projectiles at the launcher's position. start loads the two ability
 * templates for the profile's selection, and each firing method passes its template to launch,
 * which reports whether anything was created. Ammunition, statistics, sound and cooldown follow
 * only after a successful launch, so a failed one costs nothing. The ability methods also clear
 * the locked flag of their button lock.
 */
#include "combat/PlayerShoot.h"

#include "audio/SoundManagerScript.h"
#include "combat/AdShieldScript.h"
#include "combat/AmmoText.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "combat/Projectiles.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "profile/GameController.h"
#include "profile/Stats.h"

namespace {

// Creates the template at the launcher and scales the new projectile's speed by the
// launcher's x scale. Returns false when there is no template (nothing is created then).
template <class Projectile>
bool launch(kh::Transform& launcher, const kh::TemplateRef& tmpl) {
  if (!tmpl) return false;
  kh::Object* shot = kh::instantiate(tmpl, launcher.position());
  if (!shot) return false;
  // A projectile at speed 5 gets -5 from a launcher whose x scale is -1. An object without the
  // component keeps its own motion and still counts as launched.
  if (Projectile* p = shot->getComponent<Projectile>())
    p->Speed(p->Speed() * launcher.localScale().x);
  return true;
}

void playShootSound() {
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayShootSound();
}

}  // namespace

std::string PlayerShoot::offensePath(int index) {
  // Index 2 gives "Abilities/Offense/eShot2_a".
  return "Abilities/Offense/eShot" + std::to_string(index) + "_a";
}

std::string PlayerShoot::defensePath(int index) {
  return "Abilities/Defense/bShot" + std::to_string(index) + "_a";
}

void PlayerShoot::MakeInstance() { kh::registerOrStay(instance, this); }

void PlayerShoot::start() {
  // The selection is read once here, so a later change of the profile's index does not reach these
  // templates. Without a profile, index 0 is used.
  GameController* profile = GameController::instance.get();
  abilityOffense = kh::loadTemplate(offensePath(profile ? profile->offense_Index : 0),
                                    "PlayerShoot.abilityOffense (the selected offense)");
  abilityDefense = kh::loadTemplate(defensePath(profile ? profile->defense_Index : 0),
                                    "PlayerShoot.abilityDefense (the selected defense)");
  AmmoText::ammoAmount = 0;
}

void PlayerShoot::Fire() {
  if (AmmoText::ammoAmount < 1) return;
  if (!launch<ShurikenSwitch>(transform(), fireShuriken)) return;
  --AmmoText::ammoAmount;
  stats::shotFired();
  playShootSound();
}

void PlayerShoot::AbilityShot() {
  // The leading :: is needed because inside this class the plain name AbilityShot means this
  // method, not the projectile class.
  if (!launch<::AbilityShot>(transform(), abilityOffense)) return;
  stats::shotFired();
  playShootSound();
  // The lock's update needs locked false and reload true; the shot's awake supplies the second.
  // The cooldown is not tested here: the lock image keeps taps off the button.
  ButtonLockControlScript::locked = false;
}

void PlayerShoot::DefenseShot() {
  if (!launch<DefenseShotScript>(transform(), abilityDefense)) return;
  stats::shotFired();
  playShootSound();
  ButtonLockDefenseScript::locked = false;
}

// The shield uses no ammunition, adds no shot to the statistics, plays no shoot sound and starts
// no cooldown.
void PlayerShoot::AdsShot() { launch<AdShieldScript>(transform(), adShield); }

namespace {
const kh::Registration<PlayerShoot> kPlayerShoot("PlayerShoot", [](auto& c) {
  c.field("fireShuriken", &PlayerShoot::fireShuriken)
      .field("abilityOffense", &PlayerShoot::abilityOffense)
      .field("abilityDefense", &PlayerShoot::abilityDefense)
      .field("adShield", &PlayerShoot::adShield)
      .field("speed", &PlayerShoot::speed)
      .op("Fire", &PlayerShoot::Fire)
      .op("AbilityShot", &PlayerShoot::AbilityShot)
      .op("DefenseShot", &PlayerShoot::DefenseShot)
      .op("AdsShot", &PlayerShoot::AdsShot);
});
}  // namespace
