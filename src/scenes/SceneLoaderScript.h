#pragma once

#include <string>

#include "platform/Components.h"

// The loading scene's loader: waits with the bar and the percentage filling over the wait,
// then loads the main menu in the background, the bar and the percentage following the load.
class SceneLoaderScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Slider> slider;
  kh::Ref<kh::Text> progressText;

  void start() override { startCoroutine(DelayedStart(3), "DelayedStart"); }

  kh::Routine DelayedStart(float timer);
  void LoadLevel() { startCoroutine(LoadAsynchronously(), "LoadAsynchronously"); }
  kh::Routine LoadAsynchronously();

 private:
  void show(float p);
};

// The percentage text of a loading bar at value p (0..1): p squared, as a percentage.
std::string progressPercent(float p);
