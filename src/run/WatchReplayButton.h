#pragma once

#include <functional>

#include "platform/Behaviour.h"

// The results panel's "Watch replay": opens a viewer of the run just ended. The application
// sets viewer (a window build); without one the button does nothing.
class WatchReplayButton : public kh::Behaviour {
 public:
  static inline std::function<void()> viewer;

  void WatchReplay() {
    if (viewer) viewer();
  }
};
