#pragma once

#include <string_view>

#include "platform/Components.h"
#include "platform/Physics.h"

// Picks the ninja's picture set from its vertical speed: the run cycle near the top of a
// bounce, the rising pose on the way up, the falling pose on the way down. A fatal hit plays
// the hit pose (PlayerScript), which holds until it has run its course.
class NinjaPose : public kh::Behaviour {
 public:
  kh::Ref<kh::Animator> animator;  // on the ninja's picture
  kh::Ref<kh::Rigidbody2D> body;
  float switchSpeed = 1.2f;  // vertical speed beyond which the ninja rises or falls

  void update() override;

  // The state for a vertical speed.
  static std::string_view poseFor(float verticalSpeed, float switchSpeed);
};
