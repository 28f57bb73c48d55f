#pragma once

#include "platform/Components.h"

// A fair start: the run opens frozen (time scale 0) under "Tap to start", and the first "Jump"
// both starts time and is the first bounce. After a finished continue video the ninja is lifted
// to mid-height and holds still under "Get ready" for a second of frozen time.
class StartPrompt : public kh::Behaviour {
 public:
  static inline kh::Ref<StartPrompt> instance;

  kh::Ref<kh::Object> tapPrompt;
  kh::Ref<kh::Object> readyPrompt;
  kh::Ref<kh::Object> ninja;
  float readySeconds = 1;
  float midHeight = 0;  // world height the ninja goes on from after a continue

  void awake() override { kh::registerOrDestroy(instance, this); }
  void start() override;
  void update() override;
  void fixedUpdate() override { watchContinue(); }

  // Starts the run now, with the ninja's first bounce (what the first "Jump" does).
  void Begin();
  // Lifts the ninja to mid-height and holds the run for readySeconds.
  void GetReady();

  bool waiting() const { return waiting_; }
  bool gettingReady() const { return readyLeft_ > 0; }

 private:
  void watchContinue();
  bool paused() const;

  bool waiting_ = false;
  bool offerWasOpen_ = false;
  float readyLeft_ = 0;
};
