#pragma once

#include "platform/Components.h"
#include "run/DeathCause.h"

// The moment of a fatal hit: the hit sound, a flash on the ninja, the thing that hit it shown
// again where it was (it is gone from the course) and picked out for a moment, and the cause
// named on the continue offer and the results. It plays in real time over the frozen run,
// while the offer and the results hold back a moment before they come in. With the
// emphasis switch on outlines, both are framed steadily instead of flashing.
class FatalHit : public kh::Behaviour {
 public:
  static inline kh::Ref<FatalHit> instance;

  kh::Ref<kh::Text> offerCause;    // on the continue offer
  kh::Ref<kh::Text> resultsCause;  // on the results
  kh::Ref<kh::SpriteRenderer> ninjaBody;
  kh::Ref<kh::SpriteRenderer> impact;  // the flash, over the ninja
  kh::Ref<kh::SpriteRenderer> ghost;   // the thing that hit, drawn again
  kh::Ref<kh::Object> ninjaFrame;      // four bars round a box (outline style)
  kh::Ref<kh::Object> hazardFrame;
  float flashSeconds = 0.3f;
  float highlightSeconds = 1.5f;

  void awake() override { kh::registerOrDestroy(instance, this); }
  void start() override;
  void update() override;

  // The ninja met this fatal object (before the run freezes). Only the first contact of a fatal
  // moment counts: once the ninja is down, later ones are ignored.
  static void fatalContact(const kh::Object& fatal);
  void Show(const kh::Object& fatal);

  DeathCause cause() const { return cause_; }

 private:
  void hideAll();

  DeathCause cause_ = DeathCause::None;
  float age_ = -1;  // seconds since the hit (real time); below 0 when nothing shows
  kh::Color bodyColor_;
  kh::Vec2 hazardCentre_, hazardHalf_;  // the collider box of the thing that hit
};
