#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Resources.h"

// The weapon launcher on the ninja: throws shurikens while there is ammunition, fires the
// selected offense and defense abilities, and launches the shield of a watched video. Every
// launch scales the projectile's speed by the launcher's own x scale, so a mirrored launcher
// fires to the left.
class PlayerShoot : public kh::Behaviour {
 public:
  static inline kh::Ref<PlayerShoot> instance;

  kh::TemplateRef fireShuriken;
  kh::TemplateRef abilityOffense;
  kh::TemplateRef abilityDefense;
  kh::TemplateRef adShield;
  float speed = 3.0f;

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance();
  void Fire();
  void AbilityShot();
  void DefenseShot();
  // Launches the shield granted by a watched video.
  void AdsShot();

  // The resource paths of the offense and defense shot templates for a selection.
  static std::string offensePath(int index);
  static std::string defensePath(int index);
};
