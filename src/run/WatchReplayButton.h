#pragma once

#include <functional>

#include "platform/Behaviour.h"
#include "platform/Object.h"

// The results panel's "Watch replay": opens a viewer of the run just ended. The application
// sets viewer (a window build); without one (headless, the browser) the button is hidden.
class WatchReplayButton : public kh::Behaviour {
 public:
  static inline std::function<void()> viewer;

  kh::Ref<kh::Object> button;  // the "Watch replay" button

  void start() override {
    if (kh::Object* b = button.get(); b && !viewer) b->setActive(false);
  }

  void WatchReplay() {
    if (viewer) viewer();
  }
};
