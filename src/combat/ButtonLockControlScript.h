#pragma once

#include "combat/CooldownLock.h"
#include "combat/Projectiles.h"

// The cooldown lock over the offense ability button: a shot tagged "Ability" starts it with its
// cooldownTime. The run controller unlocks it once the run has covered some distance.
class ButtonLockControlScript : public CooldownLock<ButtonLockControlScript, AbilityShot> {
 public:
  static constexpr const char* kShotTag = "Ability";
  static inline kh::Ref<ButtonLockControlScript> instance;
  kh::Ref<kh::Object> offense1;
};
