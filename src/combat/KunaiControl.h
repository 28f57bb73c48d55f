#pragma once

#include "platform/Components.h"

// A thrown blade: flies left at 2 units per second and lives 5 s. Any player weapon or the ad
// shield destroys it with a clash; it removes itself when it collides with the ninja.
class KunaiControl : public kh::Behaviour {
 public:
  static constexpr float kLifetime = 5.0f;
  static inline kh::Ref<KunaiControl> instance;

  float duration = 0;
  kh::TemplateRef effect;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void start() override;
  void update() override { MoveKunai(); }
  void onCollisionEnter2D(const kh::Collision2D& collision) override;
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void MoveKunai();
  kh::Routine DisableKunai(float timer);

 private:
  void clash();

  float speed = 2.0f;
};
