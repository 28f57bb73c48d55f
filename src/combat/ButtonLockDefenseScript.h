#pragma once

#include "combat/CooldownLock.h"
#include "combat/Projectiles.h"

// The cooldown lock over the defense ability button: a shot tagged "AbilityDefense" starts it
// with its cooldownTime. Its statics are its own, so it runs independently of the offense lock.
class ButtonLockDefenseScript : public CooldownLock<ButtonLockDefenseScript, DefenseShotScript> {
 public:
  static constexpr const char* kShotTag = "AbilityDefense";
  static inline kh::Ref<ButtonLockDefenseScript> instance;
  kh::Ref<kh::Object> defense1;
};
