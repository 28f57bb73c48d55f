/*
 * Watches the profile's coin balance from frame to frame and plays a short banner, burst and chime
 * when it jumps by the reward. age_ is the whole state: below 0 nothing plays, from 0 up it counts
 * the seconds shown.
 */
#include "rewards/RewardCelebration.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "profile/GameController.h"
#include "rewards/AdsScript.h"

using namespace kh::refs;

void RewardCelebration::start() {
  setActive(burst, false);
  if (kh::Text* t = banner.get()) t->object().setActive(false);
}

void RewardCelebration::update() {
  const GameController* p = GameController::instance.get();
  if (!p) return;
  const AdsScript* ads = object().getComponent<AdsScript>();
  const int reward = ads ? ads->reward() : 400;
  // The jump must fall between two updates: 1000 to 1400 fires with a reward of 400. The first
  // frame has only -1 to compare with and never fires.
  if (lastCoins_ >= 0 && p->coinScore - lastCoins_ >= reward && reward > 0) {
    age_ = 0;
    if (kh::Text* t = banner.get()) {
      t->text = kh::fillIn(kh::textKey("+{n} coins!"), {{"n", kh::formatN0(reward)}});
      t->object().setActive(true);
    }
    setActive(burst, true);
    if (kh::AudioSource* a = audio.get(); a && clip && p->PlayMenuSfx) a->playOneShot(clip);
  }
  lastCoins_ = p->coinScore;
  if (age_ < 0) return;
  // Unscaled time keeps the effect moving while the game's time is stopped.
  age_ += kh::Time::unscaledDeltaTime();
  float t = age_ / seconds;
  if (kh::Object* b = burst.get()) {
    // Grows from 0.5 to 1.5 in the first quarter of the showing, half a second at the default 2.
    float s = 0.5f + std::min(1.0f, t * 4);
    b->transform().setLocalScale({s, s, 1});
    b->transform().setLocalRotation(age_ * 40);
  }
  if (t < 1) return;
  age_ = -1;
  setActive(burst, false);
  if (kh::Text* b = banner.get()) b->object().setActive(false);
}

namespace {
const kh::Registration<RewardCelebration> kCelebration("RewardCelebration", [](auto& c) {
  c.field("banner", &RewardCelebration::banner)
      .field("burst", &RewardCelebration::burst)
      .field("audio", &RewardCelebration::audio)
      .field("clip", &RewardCelebration::clip)
      .field("seconds", &RewardCelebration::seconds);
});
}  // namespace
