#pragma once

#include "platform/Components.h"

// The run's prompts over frozen time (time scale 0), so that no start is unfair:
// - "Tap to start": the run opens frozen; the first "Jump" (or Space or Enter) both starts time
//   and is the first bounce.
// - "Get ready": after a finished continue video the ninja is lifted to mid-height (with the
//   shield it was given) and held; after a short hold a tap goes on with a bounce, and without
//   one the run goes on by itself after readyTimeout seconds.
// - A count of 3, 2, 1 after a pause, while the pause panel's closing animation runs: it is
//   shown from countdownStart seconds into that animation, one number every countdownStep;
//   a tap meanwhile does not bounce. The animation's own end lets time run again.
// Every hold counts real time.
class StartPrompt : public kh::Behaviour {
 public:
  static inline kh::Ref<StartPrompt> instance;

  kh::Ref<kh::Object> tapPrompt;
  kh::Ref<kh::Object> readyPrompt;
  kh::Ref<kh::Object> ninja;
  kh::Ref<kh::Text> countdown;
  float readySeconds = 0.6f;  // the hold before a tap counts (a tap on the video's last frame)
  float readyTimeout = 4;     // the run goes on by itself after this long
  float midHeight = 0;        // world height the ninja goes on from after a continue
  float countdownStart = 0.3f;
  float countdownStep = 0.4f;

  void awake() override { kh::registerOrDestroy(instance, this); }
  void start() override;
  void update() override;
  void fixedUpdate() override { watchContinue(); }

  // Starts the run now with the ninja's first bounce (what the first "Jump" does), or goes on
  // from "Get ready" once its hold is over.
  void Begin();
  // Lifts the ninja to mid-height and holds the run under "Get ready".
  void GetReady();

  bool waiting() const { return waiting_; }
  bool gettingReady() const { return readyLeft_ > 0; }
  // "Get ready" takes a tap now (its short hold is over).
  bool readyForTap() const { return gettingReady() && readyAge_ >= readySeconds; }
  bool countingDown() const { return counting_; }

 private:
  void watchContinue();
  void holdReady();
  void showCountdown();
  void goOn(bool bounce);
  bool paused() const;
  static bool tapped();

  bool waiting_ = false;
  bool offerWasOpen_ = false;
  bool counting_ = false;
  float readyLeft_ = 0;  // seconds until the run goes on by itself; 0 when not getting ready
  float readyAge_ = 0;
};
