#pragma once

// Short vibrations of the device for moments a player should feel, where the device has a
// vibrator (a phone's browser); nothing where it has none.

#include <functional>

namespace kh {

enum class Buzz {
  FatalHit,  // the hit that ends the run or opens the continue offer
  LevelUp,   // the experience bar filled
};

// Asks for the buzz of this moment; nothing unless a backend set the hook.
void vibrate(Buzz what);
// The backend's vibrator (the browser build's); an empty function for none.
void setVibrateHook(std::function<void(Buzz)> hook);

}  // namespace kh
