#pragma once

#include "platform/Behaviour.h"

// The shield of a watched video: flies right until the scene ends. It has no contact handler;
// the demon shots and kunai it touches destroy themselves.
class AdShieldScript : public kh::Behaviour {
 public:
  static inline kh::Ref<AdShieldScript> instance;
  kh::Ref<kh::Object> AdShiled;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void fixedUpdate() override;

  float speed = 10.0f;
};
