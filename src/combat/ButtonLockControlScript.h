#pragma once

#include "platform/Behaviour.h"

// The cooldown lock over the offense ability button.
class ButtonLockControlScript : public kh::Behaviour {
 public:
  // The offense button stays locked until the run has covered some distance.
  static inline bool locked = true;
};
