#pragma once

#include "platform/Behaviour.h"

// The weapon launcher of the run's avatar.
class PlayerShoot : public kh::Behaviour {
 public:
  static inline kh::Ref<PlayerShoot> instance;

  // Launches the shield granted by a watched video.
  void AdsShot() {}
};
