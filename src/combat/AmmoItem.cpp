/*
 * Turns the player's first touch into an effect, a sound and more ammunition, then destroys the
 * pickup.
 */
#include "combat/AmmoItem.h"

#include "audio/SoundManagerScript.h"
#include "combat/AmmoText.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

void AmmoItem::onTriggerEnter2D(kh::Collider2D& other) {
  if (taken_ || !other.object().compareTag("Player")) return;
  taken_ = true;
  kh::instantiate(AmmoEffect, transform().position());
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayAmmoHitSound();
  // The count is static, so it grows even with no AmmoText in the scene.
  AmmoText::ammoAmount += kAmmoPerPickup;
  kh::destroy(object());
}

namespace {
const kh::Registration<AmmoItem> kAmmoItem("AmmoItem", [](auto& c) {
  c.field("AmmoEffect", &AmmoItem::AmmoEffect);
});
}  // namespace
