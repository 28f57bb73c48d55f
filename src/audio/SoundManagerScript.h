#pragma once

#include "platform/Behaviour.h"

// The gameplay sound manager. The run reaches it through instance; every call is skipped
// when no manager is registered.
class SoundManagerScript : public kh::Behaviour {
 public:
  static inline kh::Ref<SoundManagerScript> instance;

  void PlayCoinSound() {}
  void PauseMenuSound() {}
  void PlayMenuSound() {}
  void PlayGameOverSound() {}
};
