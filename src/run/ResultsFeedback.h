#pragma once

#include "platform/Components.h"

// The results of a run: names a new best distance ("New best!") and counts the run's coins up
// from 0 in real time (the results stand over frozen time). A run slowed by the speed assist
// sets no best; assistNote says so, with its speed.
class ResultsFeedback : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> newBest;
  kh::Ref<kh::Text> assistNote;
  kh::Ref<kh::Text> coins;
  float countSeconds = 1;

  void start() override;
  void update() override;

 private:
  int bestBefore_ = 0;
  int target_ = 0;
  float counted_ = -1;  // seconds into the count; below 0 before game over
  bool shown_ = false;
};
