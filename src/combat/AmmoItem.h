#pragma once

#include "platform/Components.h"

// A pickup that gives the ninja 7 shurikens. It is taken once, even when the ninja touches it
// twice before the destroy takes effect.
class AmmoItem : public kh::Behaviour {
 public:
  static constexpr int kAmmoPerPickup = 7;
  kh::TemplateRef AmmoEffect;

  void onTriggerEnter2D(kh::Collider2D& other) override;

 private:
  bool taken_ = false;
};
