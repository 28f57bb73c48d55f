#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace kh {

enum class Key { Up, Down, Left, Right, W, A, S, D, X, P, Space, Escape, Return, F11, Count };

// Keyboard keys and named buttons with "went down in this frame" flags. The backends report
// presses; the frame loop turns them into flags that hold for exactly one frame.
// "Jump" goes down with Up, W, a tap on the play area or gamepad A; "Pause" with Escape, P
// or gamepad Start.
class Input {
 public:
  static bool getKeyDown(Key key);
  static bool getKey(Key key);
  static bool getButtonDown(std::string_view button);
  static bool getButton(std::string_view button);

  // Backend side: a key or named button went down or up (seen from the next frame on).
  void keyEvent(Key key, bool down);
  void buttonEvent(std::string_view button, bool down);
  // Frame loop: takes the events reported since the last frame.
  void beginFrame();
  void clear();

 private:
  struct Named {
    std::string name;
    bool held = false, down = false, pendingDown = false, pendingHeld = false;
  };
  Named& named(std::string_view name);
  const Named* findNamed(std::string_view name) const;

  std::bitset<static_cast<size_t>(Key::Count)> held_, down_, pendingHeld_, pendingDown_;
  std::vector<Named> named_;
};

}  // namespace kh
