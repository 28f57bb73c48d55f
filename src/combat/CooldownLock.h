#pragma once

#include <string_view>

#include "platform/Components.h"
#include "platform/Engine.h"

// The cooldown over one ability button. Shot is the projectile behaviour whose cooldownTime
// starts the cooldown; Self names the tag of its objects and owns the statics, so every lock
// class keeps its own `locked` and `reload`.
//
// The lock image must not be the lock's own object (hiding it would stop the lock): it lies
// over the ability button and takes its taps while shown.
template <class Self, class Shot>
class CooldownLock : public kh::Behaviour {
 public:
  // A cooldown can start only while this is false.
  static inline bool locked = true;
  // A new shot asks for a cooldown.
  static inline bool reload = true;

  kh::Ref<kh::Image> lockImage;
  float reloadTime = 0;
  float timeLeft = 0;

  void start() override {
    showLock(false);
    locked = true;
    reload = true;
  }

  void update() override {
    if (locked || !reload) return;
    kh::Object* o = kh::engine().findWithTag(Self::kShotTag);
    Shot* shot = o ? o->getComponent<Shot>() : nullptr;
    if (!shot) return;
    reloadTime = timeLeft = shot->cooldownTime;
    startCoroutine("Reload");
  }

  kh::Routine Reload() {
    reload = false;
    showLock(true);
    while (timeLeft > 0) {
      if (kh::Image* image = lockImage.get()) image->setFillAmount(timeLeft / reloadTime);
      timeLeft -= kh::Time::deltaTime();
      co_await kh::nextFrame();
    }
    showLock(false);
  }

  // Whether the lock image is shown (the cooldown runs).
  bool lockShown() const {
    kh::Image* image = lockImage.get();
    return image && image->object().activeSelf();
  }

 private:
  void showLock(bool shown) {
    if (kh::Image* image = lockImage.get()) image->object().setActive(shown);
  }
};
