/*
 * Turns one command-line text into a press and plays a list of presses into the running engine.
 * Playback keeps no state: what goes down and what comes up is worked out from the frame number
 * alone, so it has to be called once for each consecutive frame, or a pressed key is not let go.
 */
#include "app/ScriptedInput.h"

#include <charconv>
#include <utility>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace app {

namespace {

constexpr std::pair<std::string_view, kh::Key> kKeys[] = {
    {"up", kh::Key::Up},       {"down", kh::Key::Down},     {"left", kh::Key::Left},
    {"right", kh::Key::Right}, {"return", kh::Key::Return}, {"escape", kh::Key::Escape},
    {"space", kh::Key::Space}, {"w", kh::Key::W},           {"x", kh::Key::X},
    {"p", kh::Key::P}};

bool keyNamed(std::string_view name, kh::Key& out) {
  for (const auto& [n, k] : kKeys)
    if (n == name) {
      out = k;
      return true;
    }
  return false;
}

}  // namespace

std::string parseScriptedPress(std::string_view text, ScriptedPress& out) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return "--input needs FRAME:WHAT";
  std::string_view frame = text.substr(0, colon), what = text.substr(colon + 1);
  auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), out.frame);
  // The whole part before the colon must be a number: "12x" stops at the x and is refused, as are
  // an empty part, 0 and negative numbers.
  if (ec != std::errc() || p != frame.data() + frame.size() || out.frame < 1)
    return "--input needs a frame number of at least 1";
  kh::Key key;
  if (what == "jump") {
    out.kind = ScriptedPress::Kind::Jump;
  } else if (what.starts_with("click:") && what.size() > 6) {
    // The name follows the 6 characters of "click:"; a bare "click:" falls through to the error
    // below.
    out.kind = ScriptedPress::Kind::Click;
    out.what = what.substr(6);
  } else if (what.starts_with("key:") && keyNamed(what.substr(4), key)) {
    out.kind = ScriptedPress::Kind::Key;
    out.what = what.substr(4);
  } else {
    return "--input takes click:OBJECT, key:NAME or jump, not '" + std::string(what) + "'";
  }
  return {};
}

void applyScriptedPresses(kh::Engine& engine, const std::vector<ScriptedPress>& presses, int frame,
                          const KeySink& keys) {
  // Only keys take the sink's route; jumps and clicks act on the engine directly.
  auto key = [&](kh::Key k, bool down) {
    if (keys)
      keys(k, down);
    else
      engine.input().keyEvent(k, down);
  };
  for (const ScriptedPress& p : presses) {
    // Count stands for "no key" and stays so for clicks and jumps.
    kh::Key k = kh::Key::Count;
    if (p.kind == ScriptedPress::Kind::Key) keyNamed(p.what, k);
    // A key given for frame 10 goes down in the call for frame 10 and up in the call for frame 11.
    if (p.frame == frame - 1) {  // a press lasts one frame
      if (k != kh::Key::Count) key(k, false);
      if (p.kind == ScriptedPress::Kind::Jump) engine.input().buttonEvent("Jump", false);
    }
    if (p.frame != frame) continue;
    if (k != kh::Key::Count) key(k, true);
    if (p.kind == ScriptedPress::Kind::Jump) engine.input().buttonEvent("Jump", true);
    if (p.kind == ScriptedPress::Kind::Click) {
      // The button is looked up when its frame comes, so it may belong to a scene loaded after the
      // start. A miss is only logged.
      kh::Object* o = engine.find(p.what);
      kh::Button* b = o ? o->getComponent<kh::Button>() : nullptr;
      if (b)
        b->click();
      else
        kh::log("--input: no active button '" + p.what + "' at frame " + std::to_string(frame));
    }
  }
}

}  // namespace app
