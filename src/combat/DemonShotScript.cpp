/*
 * Moves a demon's shot to the left and ends it in one of two ways. start begins a lifetime
 * coroutine that removes the shot silently, while a contact with an ability or the ad shield
 * removes it with an effect and a sound.
 */
#include "combat/DemonShotScript.h"

#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

void DemonShotScript::start() {
  MakeInstance();
  startCoroutine(DisableDemonShot(kLifetime), "DisableDemonShot");
}

void DemonShotScript::MakeInstance() {
  if (!instance) instance = this;
}

void DemonShotScript::DemonShot() {
  kh::Vec3 p = transform().position();
  // Subtracting makes a positive shotSpeed fly left: at 8 units per second the 5 s lifetime covers
  // about 40 units.
  p.x -= shotSpeed * kh::Time::deltaTime();
  transform().setPosition(p);
}

kh::Routine DemonShotScript::DisableDemonShot(float timer) {
  co_await kh::waitSeconds(timer);
  kh::destroy(object());
}

void DemonShotScript::onTriggerEnter2D(kh::Collider2D& other) {
  const kh::Object& o = other.object();
  // A shuriken is not in this list, so it leaves the shot flying, although ShurikenSwitch ends
  // itself on the same contact.
  if (!o.compareTag("Ability") && !o.compareTag("AbilityDefense") && !o.compareTag("AdShield"))
    return;
  kh::instantiate(effect, transform().position());
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayExplosionEnd();
  kh::destroy(object());
}

namespace {
const kh::Registration<DemonShotScript> kDemonShot("DemonShotScript", [](auto& c) {
  c.field("shotSpeed", &DemonShotScript::shotSpeed)
      .field("demonShot", &DemonShotScript::demonShot)
      .field("effect", &DemonShotScript::effect)
      .op("DemonShot", &DemonShotScript::DemonShot);
});
}  // namespace
