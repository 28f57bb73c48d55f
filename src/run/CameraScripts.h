#pragma once

#include "platform/Components.h"

// Moves the camera right with the ninja's default speed, in the same physics steps.
class CameraFollowScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> cameraFollow;  // set in scenes; unused
  float fowardSpeed = 3.0f;
  void fixedUpdate() override;
};

// Follows a live avatar (its move writes the camera's position back unchanged).
class CameraScript : public kh::Behaviour {
 public:
  static inline float offsetX = 0;
  void fixedUpdate() override;
  void MoveCamera();
};

// Shakes the camera through its animation's "shake" trigger; found by the tag "Shake".
class CameraShakeScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Animator> shakeAnim;
  void CamShake();
};
