#pragma once

#include <string>

#include "platform/Components.h"

// The loading scene's loader: waits with the first part of the bar filling over the wait, then
// loads the main menu in the background, the load filling the rest; the percentage is the
// bar's value squared. It runs one load at a time: a request while one runs is ignored.
class SceneLoaderScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Slider> slider;
  kh::Ref<kh::Text> progressText;

  void start() override { startCoroutine(DelayedStart(3), "DelayedStart"); }

  kh::Routine DelayedStart(float timer);
  void LoadLevel() { startCoroutine(LoadAsynchronously(), "LoadAsynchronously"); }
  kh::Routine LoadAsynchronously();

  // A load is running (started and neither done nor failed).
  bool loading() const { return loading_; }

 private:
  // The share of the bar that the wait fills; the load fills the rest.
  static constexpr float kWaitShare = 0.5f;
  void show(float p);
  bool loading_ = false;
};

// The percentage text of a loading bar at value p (0..1): p squared, as a percentage.
std::string progressPercent(float p);
