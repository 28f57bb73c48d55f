/*
 * Gives the player's projectiles their pictures, movement, lifetimes and reactions to contact.
 * Each type starts a DisableShuriken routine in start() that destroys it when its time is up,
 * unless a contact does so sooner. The shuriken types take their sprite from the profile's
 * selection. The two ability shots share AbilityShotBase and, on waking, ask their own button lock
 * for a cooldown. The small helpers below hold what the types have in common.
 */
#include "combat/Projectiles.h"

#include "audio/SoundManagerScript.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "profile/GameController.h"

namespace {

// Lifetimes in seconds, counted from start(). This one serves both ShurikenSwitch and
// ShurikenAbility3Script.
constexpr float kShurikenLife = 6.0f;
constexpr float kFireShurikenLife = 5.0f;
constexpr float kOffenseLife = 5.0f;
constexpr float kDefenseLife = 3.0f;

// The shake behaviour of the active object tagged "Shake", looked up anew by each projectile.
kh::Ref<CameraShakeScript> findShake() {
  // With no such object the result is empty, and shake() then does nothing, so projectiles also
  // work in a scene without a camera shake.
  kh::Object* o = kh::engine().findWithTag("Shake");
  return o ? o->getComponent<CameraShakeScript>() : nullptr;
}

// Accepts an unset child as well as one without a renderer; both give null, which showShuriken
// tolerates.
kh::SpriteRenderer* rendererOf(const kh::Ref<kh::Object>& child) {
  kh::Object* o = child.get();
  return o ? o->getComponent<kh::SpriteRenderer>() : nullptr;
}

// Loads a shuriken sprite by index and shows it (a missing picture leaves the renderer empty).
kh::SpriteRef showShuriken(int index, const kh::Ref<kh::SpriteRenderer>& renderer) {
  kh::SpriteRef sprite =
      kh::loadSprite(shurikenSpritePath(index), "a shuriken (the selected shuriken)");
  if (kh::SpriteRenderer* r = renderer.get()) r->sprite = sprite;
  return sprite;
}

// Falls back to index 0 when there is no profile, so a sprite path can still be built.
int selectedShuriken() {
  GameController* profile = GameController::instance.get();
  return profile ? profile->selected_Index2 : 0;
}

// Reads selected_Index, not the selected_Index2 used for shurikens. FireShuriken passes it to the
// same sprite loader, so its picture follows the ninja chosen.
int selectedNinja() {
  GameController* profile = GameController::instance.get();
  return profile ? profile->selected_Index : 0;
}

// Scales by the frame time, so speed is in units per second; a negative speed moves the projectile
// left.
void moveAlongX(kh::Transform& t, float speed) {
  kh::Vec3 p = t.position();
  p.x += speed * kh::Time::deltaTime();
  t.setPosition(p);
}

void shake(const kh::Ref<CameraShakeScript>& s) {
  if (CameraShakeScript* c = s.get()) c->CamShake();
}

bool isShotOrKunai(const kh::Object& o) {
  return o.compareTag("Kunai") || o.compareTag("DemonShot");
}

// Adds demons to the shots and kunai. The ability shots use this wider test, the shurikens the
// narrower one.
bool isEnemyOrHazard(const kh::Object& o) { return isShotOrKunai(o) || o.compareTag("Demon"); }

// Holds a reference across the wait, so the object must not be a temporary; the callers here pass
// the object their own behaviour sits on.
kh::Routine destroyAfter(kh::Object& self, float timer) {
  co_await kh::waitSeconds(timer);
  kh::destroy(self);
}

}  // namespace

// Index 3 gives "Sprites/Shuriken/shuriken3_lg". The index is not checked against the pictures
// that exist.
std::string shurikenSpritePath(int index) {
  return "Sprites/Shuriken/shuriken" + std::to_string(index) + "_lg";
}

// ---- ShurikenSwitch ----

void ShurikenSwitch::awake() { shuriken_Renderer = rendererOf(shuriken); }

void ShurikenSwitch::start() {
  Shake = findShake();
  shuriken_Sprite = showShuriken(selectedShuriken(), shuriken_Renderer);
  startCoroutine(DisableShuriken(kShurikenLife), "DisableShuriken");
}

void ShurikenSwitch::Move() { moveAlongX(transform(), speed); }

kh::Routine ShurikenSwitch::DisableShuriken(float timer) { return destroyAfter(object(), timer); }

// Reacts only to kunai and demon shots: sparks, a clash sound and a shake, then the shuriken is
// gone. A contact with a demon is left to the demon's own handler.
void ShurikenSwitch::onTriggerEnter2D(kh::Collider2D& other) {
  if (!isShotOrKunai(other.object())) return;
  kh::instantiate(sparks, transform().position());
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayClashSound();
  shake(Shake);
  kh::destroy(object());
}

// ---- FireShuriken ----

void FireShuriken::awake() {
  anim = object().getComponent<kh::Animator>();
  shuriken_Renderer = rendererOf(shuriken);
}

void FireShuriken::start() {
  startCoroutine(DisableShuriken(kFireShurikenLife), "DisableShuriken");
  shuriken_Sprite = showShuriken(selectedNinja(), shuriken_Renderer);
}

void FireShuriken::Move() { moveAlongX(transform(), speed); }

kh::Routine FireShuriken::DisableShuriken(float timer) { return destroyAfter(object(), timer); }

// Ends on the same contacts as ShurikenSwitch, but without sparks, sound or shake.
void FireShuriken::onTriggerEnter2D(kh::Collider2D& other) {
  if (isShotOrKunai(other.object())) kh::destroy(object());
}

// ---- AbilityShot and DefenseShotScript ----

void AbilityShotBase::start() {
  // life_ comes from the derived class's constructor: 5 seconds for the offense shot, 3 for the
  // defense shot.
  Shake = findShake();
  startCoroutine(DisableShuriken(life_), "DisableShuriken");
}

void AbilityShotBase::Move() { moveAlongX(transform(), speed); }

kh::Routine AbilityShotBase::DisableShuriken(float timer) { return destroyAfter(object(), timer); }

// Only shakes the camera. The shot is not destroyed on contact, so it can pass through several
// targets until its lifetime ends.
void AbilityShotBase::onTriggerEnter2D(kh::Collider2D& other) {
  if (isEnemyOrHazard(other.object())) shake(Shake);
}

AbilityShot::AbilityShot() : AbilityShotBase(kOffenseLife) {}

// The lock's Reload() clears this flag when a cooldown begins. Without setting it again here, a
// later shot would start no cooldown.
void AbilityShot::awake() { ButtonLockControlScript::reload = true; }

// ---- DefenseShotScript ----

DefenseShotScript::DefenseShotScript() : AbilityShotBase(kDefenseLife) {}

// Sets the defense lock's own flag, so a defense shot never asks for a cooldown on the offense
// button.
void DefenseShotScript::awake() { ButtonLockDefenseScript::reload = true; }

// ---- ShurikenAbility3Script ----

void ShurikenAbility3Script::awake() { shuriken_Renderer = rendererOf(ability3); }

// Uses the same selected sprite and lifetime as ShurikenSwitch, but shows it on the ability3
// child.
void ShurikenAbility3Script::start() {
  Shake = findShake();
  shuriken_Sprite = showShuriken(selectedShuriken(), shuriken_Renderer);
  startCoroutine(DisableShuriken(kShurikenLife), "DisableShuriken");
}

void ShurikenAbility3Script::Move() { moveAlongX(transform(), speed); }

kh::Routine ShurikenAbility3Script::DisableShuriken(float timer) {
  return destroyAfter(object(), timer);
}

namespace {
const kh::Registration<ShurikenSwitch> kShurikenSwitch("ShurikenSwitch", [](auto& c) {
  c.field("shuriken", &ShurikenSwitch::shuriken)
      .field("sparks", &ShurikenSwitch::sparks)
      .field("audioSource", &ShurikenSwitch::audioSource)
      .field("clash1", &ShurikenSwitch::clash1)
      .field("speed", &ShurikenSwitch::speed)
      .op("Move", &ShurikenSwitch::Move);
});
const kh::Registration<FireShuriken> kFireShuriken("FireShuriken", [](auto& c) {
  c.field("shuriken", &FireShuriken::shuriken).op("Move", &FireShuriken::Move);
});
// cooldownTime is the value the offense lock reads from the shot it finds by tag, so the button's
// waiting time is set on the projectile and not on the lock.
const kh::Registration<AbilityShot> kAbilityShot("AbilityShot", [](auto& c) {
  c.field("ability", &AbilityShot::ability)
      .field("cooldownTime", &AbilityShot::cooldownTime)
      .field("speed", &AbilityShot::speed)
      .field("dSpeed", &AbilityShot::dSpeed)
      .op("Move", &AbilityShot::Move);
});
// Here cooldownTime feeds the defense lock in the same way.
const kh::Registration<DefenseShotScript> kDefenseShot("DefenseShotScript", [](auto& c) {
  c.field("DefenseAbility", &DefenseShotScript::DefenseAbility)
      .field("cooldownTime", &DefenseShotScript::cooldownTime)
      .field("speed", &DefenseShotScript::speed)
      .field("dSpeed", &DefenseShotScript::dSpeed)
      .op("Move", &DefenseShotScript::Move);
});
const kh::Registration<ShurikenAbility3Script> kAbility3("ShurikenAbility3Script", [](auto& c) {
  c.field("ability3", &ShurikenAbility3Script::ability3)
      .field("audioSource", &ShurikenAbility3Script::audioSource)
      .field("clash1", &ShurikenAbility3Script::clash1)
      .field("speed", &ShurikenAbility3Script::speed)
      .op("Move", &ShurikenAbility3Script::Move);
});
}  // namespace
