#pragma once

#include "platform/Components.h"

// Celebrates the coins of a video watched in the shop: when the coin balance grows by the
// reward while the shop is open, "+400 coins!" and a burst pop over it with a chime.
class RewardCelebration : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> banner;
  kh::Ref<kh::Object> burst;
  kh::Ref<kh::AudioSource> audio;
  kh::ClipRef clip;
  float seconds = 2;

  void start() override;
  void update() override;

 private:
  int lastCoins_ = -1;
  float age_ = -1;
};
