#pragma once

#include <functional>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Object.h"

// The results panel's "Watch replay": opens a viewer of the run just ended. The application
// sets viewer (a window build); without one (headless, the browser) the button is hidden.
class WatchReplayButton : public kh::Behaviour {
 public:
  static inline std::function<void()> viewer;
  // Whether a viewer is open now (one at a time: the button waits meanwhile); empty: never.
  static inline std::function<bool()> viewing;

  kh::Ref<kh::Object> button;  // the "Watch replay" button

  void start() override {
    if (kh::Object* b = button.get(); b && !viewer) b->setActive(false);
  }
  void update() override {
    if (kh::Object* b = button.get())
      if (auto* press = b->getComponent<kh::Button>())
        press->interactable = !(viewing && viewing());
  }

  void WatchReplay() {
    if (viewer) viewer();
  }
};
