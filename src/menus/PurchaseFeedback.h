#pragma once

#include <string>

#include "platform/Components.h"

// Tells the player how a press of a buy button went, without changing what the catalogue
// charges or saves: "Bought" with a chime when the item became owned, or the reason it was
// refused ("Need 100 rubies", "Reach level 6") with a short shake and a buzz. The button calls
// Before ahead of the catalogue's own operation and After behind it.
class PurchaseFeedback : public kh::Behaviour {
 public:
  std::string catalogue;  // see catalogueNamed
  kh::Ref<kh::Text> notice;
  kh::Ref<kh::Object> shakeTarget;
  kh::Ref<kh::AudioSource> audio;
  kh::ClipRef boughtClip;
  kh::ClipRef refusedClip;
  float noticeSeconds = 1.5f;

  void start() override;
  void update() override;

  void Before();
  void After();

  // What the last press showed ("" for a press that bought or refused nothing).
  const std::string& lastNotice() const { return last_; }

 private:
  void say(const std::string& text, bool refused);

  int item_ = -1;
  bool ownedBefore_ = false;
  int coins_ = 0, rubies_ = 0;
  float fill_ = 0;
  bool armed_ = false;
  float noticeLeft_ = 0, shakeLeft_ = 0;
  kh::Vec3 rest_;
  bool resting_ = false;
  std::string last_;
};
