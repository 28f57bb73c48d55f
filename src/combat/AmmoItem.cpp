#include "combat/AmmoItem.h"

#include "audio/SoundManagerScript.h"
#include "combat/AmmoText.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "run/GameplayController.h"

void AmmoItem::onTriggerEnter2D(kh::Collider2D& other) {
  // A ninja that is down (a fatal contact earlier in this step) picks nothing up.
  if (taken_ || !other.object().compareTag("Player") || GameplayController::currentNinjaDown())
    return;
  taken_ = true;
  kh::instantiate(AmmoEffect, transform().position());
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayAmmoHitSound();
  AmmoText::ammoAmount += kAmmoPerPickup;
  kh::destroy(object());
}

namespace {
const kh::Registration<AmmoItem> kAmmoItem("AmmoItem", [](auto& c) {
  c.field("AmmoEffect", &AmmoItem::AmmoEffect);
});
}  // namespace
