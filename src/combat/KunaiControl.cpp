/*
 * Flies a kunai to the left until its lifetime runs out or something stops it. Triggers with
 * player weapons and the ad shield go through clash for the effect and sound; a collision with the
 * player and the timer destroy the object directly, without either.
 */
#include "combat/KunaiControl.h"

#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

void KunaiControl::start() { startCoroutine(DisableKunai(kLifetime), "DisableKunai"); }

void KunaiControl::MoveKunai() {
  kh::Vec3 p = transform().position();
  // At the default speed of 2, the 5 s lifetime covers about 10 units.
  p.x -= speed * kh::Time::deltaTime();
  transform().setPosition(p);
}

kh::Routine KunaiControl::DisableKunai(float timer) {
  co_await kh::waitSeconds(timer);
  kh::destroy(object());
}

void KunaiControl::onCollisionEnter2D(const kh::Collision2D& collision) {
  if (collision.object && collision.object->compareTag("Player")) kh::destroy(object());
}

void KunaiControl::onTriggerEnter2D(kh::Collider2D& other) {
  kh::Object& o = other.object();
  if (o.compareTag("Shuriken")) {
    // Only the shuriken is used up by the hit; abilities and the shield stay active and can go on
    // to meet other objects.
    o.setActive(false);
    clash();
  }
  if (o.compareTag("Ability")) clash();
  if (o.compareTag("AbilityDefense")) clash();
  if (o.compareTag("AdShield")) clash();
}

void KunaiControl::clash() {
  kh::instantiate(effect, transform().position());
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayClashSound();
  kh::destroy(object());
}

namespace {
const kh::Registration<KunaiControl> kKunai("KunaiControl", [](auto& c) {
  c.field("duration", &KunaiControl::duration)
      .field("effect", &KunaiControl::effect)
      .op("MoveKunai", &KunaiControl::MoveKunai);
});
}  // namespace
