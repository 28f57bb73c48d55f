#pragma once

#include <vector>

#include "platform/Components.h"

// What a player feels in the HUD: a demon kill flashes the screen, shakes the camera a little
// and pops "+N" rubies where it died; a level-up bursts over the level with a sound; a coin
// pops the coin counter; the shuriken button looks disabled while there is no ammunition.
class HudFeedback : public kh::Behaviour {
 public:
  static inline kh::Ref<HudFeedback> instance;

  kh::Ref<kh::Image> flash;
  std::vector<kh::Ref<kh::Text>> popups;  // reused in turn
  kh::Ref<kh::Object> levelBurst;
  kh::Ref<kh::Object> coinIcon;
  kh::Ref<kh::Button> shurikenButton;
  kh::Ref<kh::AudioSource> audio;
  kh::ClipRef levelUpClip;
  float popupSeconds = 0.9f;

  void awake() override { kh::registerOrDestroy(instance, this); }
  void start() override;
  void update() override;

  // A demon died at this world point, paying these rubies (nothing without a HUD).
  static void demonKilled(kh::Vec3 where, int rubies);
  void DemonKilled(kh::Vec3 where, int rubies);
  void LevelUp();

 private:
  struct Popup {
    kh::Vec3 where;
    float age = -1;  // seconds shown; below 0 when free
  };
  void placePopup(kh::Text& text, const Popup& p);
  void showAmmo();

  std::vector<Popup> live_;
  size_t nextPopup_ = 0;
  float flashLeft_ = 0, burstAge_ = -1, coinAge_ = -1;
  int lastLevel_ = -1, lastCoins_ = 0;
};
