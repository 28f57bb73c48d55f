#pragma once

#include "platform/Components.h"

// The demon's projectile: flies left and lives 5 s; the offense and defense abilities and the
// ad shield make it explode. Its instance is the shot itself, not a shared singleton.
class DemonShotScript : public kh::Behaviour {
 public:
  static constexpr float kLifetime = 5.0f;

  float shotSpeed = 8.0f;
  kh::Ref<kh::Object> demonShot;
  kh::TemplateRef effect;

  void start() override;
  void update() override { DemonShot(); }
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void MakeInstance();
  void DemonShot();
  kh::Routine DisableDemonShot(float timer);

 private:
  kh::Ref<DemonShotScript> instance;
};
