/*
 * Moves its object along x on every fixed step, leaving y and z alone.
 */
#include "combat/AdShieldScript.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

void AdShieldScript::fixedUpdate() {
  kh::Vec3 p = transform().position();
  // At speed 10, a step of 0.02 s adds 0.2.
  p.x += speed * kh::Time::deltaTime();
  transform().setPosition(p);
}

namespace {
const kh::Registration<AdShieldScript> kAdShield("AdShieldScript", [](auto& c) {
  c.field("AdShiled", &AdShieldScript::AdShiled).field("speed", &AdShieldScript::speed);
});
}  // namespace
