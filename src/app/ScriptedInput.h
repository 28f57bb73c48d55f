#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace kh {
class Engine;
}

namespace app {

// Presses given on the command line (--input FRAME:WHAT), for screenshots and checks of menus
// and panels without a hand on the keyboard. WHAT is "click:OBJECT" (the button of the active
// object of that name), "key:NAME" (up, down, left, right, return, escape, space, w, x, p) or
// "jump".
struct ScriptedPress {
  int frame = 0;
  enum class Kind { Click, Key, Jump } kind = Kind::Click;
  std::string what;
};

// Parses one --input value; returns an error message for a bad one.
std::string parseScriptedPress(std::string_view text, ScriptedPress& out);

// Where key presses go: the engine's input by default, or a window's event queue.
using KeySink = std::function<void(kh::Key, bool down)>;

// Applies the presses of this frame (before the frame runs) and lets go of keys pressed in the
// frame before.
void applyScriptedPresses(kh::Engine& engine, const std::vector<ScriptedPress>& presses, int frame,
                          const KeySink& keys = {});

}  // namespace app
