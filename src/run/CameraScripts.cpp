/*
 * Small camera behaviours: a steady move to the right, a step tied to the living player, and a
 * shake started by an animation trigger. They share no state.
 */
#include "run/CameraScripts.h"

#include "platform/Engine.h"
#include "run/PlayerScript.h"

void CameraFollowScript::fixedUpdate() {
  kh::Vec3 p = transform().position();
  // Scaled by the step's time, so speed does not depend on the step rate: 3 units a second over
  // 0.02 s is 0.06.
  p.x += fowardSpeed * kh::Time::deltaTime();
  transform().setPosition(p);
}

void CameraScript::fixedUpdate() {
  if (PlayerScript* p = PlayerScript::instance.get(); p && p->isAlive) MoveCamera();
}

void CameraScript::MoveCamera() { transform().setPosition(transform().position()); }

void CameraShakeScript::CamShake() {
  // Without an animator the call does nothing.
  if (kh::Animator* a = shakeAnim.get()) a->setTrigger("shake");
}

namespace {
const kh::Registration<CameraFollowScript> kFollow("CameraFollowScript", [](auto& c) {
  c.field("cameraFollow", &CameraFollowScript::cameraFollow)
      .field("fowardSpeed", &CameraFollowScript::fowardSpeed);
});
const kh::Registration<CameraScript> kCamera("CameraScript", [](auto& c) {
  c.shared("offsetX", &CameraScript::offsetX).op("MoveCamera", &CameraScript::MoveCamera);
});
const kh::Registration<CameraShakeScript> kShake("CameraShakeScript", [](auto& c) {
  c.field("shakeAnim", &CameraShakeScript::shakeAnim).op("CamShake", &CameraShakeScript::CamShake);
});
}  // namespace
