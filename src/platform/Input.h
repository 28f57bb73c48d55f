#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kh {

enum class Key { Up, Down, Left, Right, W, A, S, D, X, P, Space, Escape, Return, F11, Count };

// The keys and gamepad button of one named button ("Jump", "Pause", ...). Keys are named as
// the desktop backend names them ("Up", "W", "Space", "J"); the pad button as "a", "start".
struct ActionBinding {
  std::string action;
  std::vector<std::string> keys;
  std::string pad;
};

// The bindings a fresh installation starts with. Escape always drives "Pause" as well.
std::vector<ActionBinding> defaultBindings();
// The player's name for a key or pad button ("Up", "Esc", "A", "Start", "RB").
std::string displayKey(std::string_view key);
std::string displayPad(std::string_view pad);
// An action's binding in a list, or null.
const ActionBinding* findBinding(const std::vector<ActionBinding>& bindings,
                                 std::string_view action);
// An action's keys as the player reads them ("Up / W"; "Pause" always names Esc first), or "-".
std::string displayKeys(const std::vector<ActionBinding>& bindings, std::string_view action);

// What the input said in one frame: the named buttons and keys that went down and that are
// held, and the key and pad button names that went down (a replay feeds it back).
struct InputFrame {
  std::vector<std::string> down, held;  // named buttons
  uint32_t keysDown = 0, keysHeld = 0;  // bit per Key
  std::string keyName, padName;
  bool empty() const {
    return down.empty() && held.empty() && !keysDown && !keysHeld && keyName.empty() &&
           padName.empty();
  }
  friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

// Keyboard keys and named buttons with "went down in this frame" flags. The backends report
// presses; the frame loop turns them into flags that hold for exactly one frame.
// Keys and pad buttons drive the named buttons through the bindings; a tap on the play area
// is "Jump" directly.
class Input {
 public:
  Input();

  static bool getKeyDown(Key key);
  static bool getKey(Key key);
  static bool getButtonDown(std::string_view button);
  static bool getButton(std::string_view button);
  // The key or pad button that went down in this frame (by name), or "" (for rebinding).
  static std::string_view keyNameDown();
  // For this frame, the keys bound to this action leave the key focus alone (a screen on which
  // they still mean that action, such as the bounce keys on a panel that has just stopped a
  // run). Cleared at every frame's start.
  static void setQuietAction(std::string_view action);
  // Whether a key (by name) is bound to the quiet action.
  bool quietKey(std::string_view keyName) const;
  static std::string_view padButtonDown();

  // Backend side: a key or named button went down or up (seen from the next frame on).
  void keyEvent(Key key, bool down);
  // A key by name (the named buttons bound to it follow); key is set for the keys the game
  // also reads directly.
  void keyNameEvent(std::string_view name, bool down, Key key = Key::Count);
  void padEvent(std::string_view padButton, bool down);
  void buttonEvent(std::string_view button, bool down);
  // Frame loop: takes the events reported since the last frame.
  void beginFrame();
  void clear();

  // This frame's input.
  InputFrame frameState() const;
  // The next frame takes this input instead of the events reported (a replay).
  void replayNext(InputFrame frame);

  const std::vector<ActionBinding>& bindings() const { return bindings_; }
  // Replaces the bindings; a key held now is let go first.
  void setBindings(std::vector<ActionBinding> bindings);

 private:
  struct Named {
    std::string name;
    bool held = false, down = false, pendingDown = false, pendingHeld = false;
  };
  Named& named(std::string_view name);
  const Named* findNamed(std::string_view name) const;
  // A bound source (key or pad button) went down or up: its actions follow, an action let go
  // only once none of its sources is held.
  void sourceEvent(const std::string& source, bool down);
  std::vector<std::string> actionsOf(const std::string& source) const;

  std::bitset<static_cast<size_t>(Key::Count)> held_, down_, pendingHeld_, pendingDown_;
  std::vector<Named> named_;
  std::vector<ActionBinding> bindings_;
  std::vector<std::string> heldSources_;  // "key:Up", "pad:a"
  std::string keyDown_, padDown_, pendingKeyDown_, pendingPadDown_;
  std::optional<InputFrame> replay_;
  std::string quietAction_;
};

}  // namespace kh
