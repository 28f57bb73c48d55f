/*
 * Turns key, pad and named button events into flags that stay put for a frame. Events collect in
 * pending fields: keys and pad buttons pass through sourceEvent, which maps them through the
 * bindings to actions and hands those to buttonEvent. beginFrame then moves the pending state into
 * the fields the static readers look at, or fills these from a queued replay instead. The readers
 * go through the current engine's Input and report nothing pressed when there is no engine.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/Engine.h"

namespace kh {

namespace {
size_t bit(Key k) { return static_cast<size_t>(k); }

// Key names as the desktop backend reports them.
constexpr const char* kKeyNames[] = {"Up", "Down", "Left", "Right", "W",      "A",      "S",
                                     "D",  "X",    "P",    "Space", "Escape", "Return", "F11"};
// The table is indexed by Key, so its order must follow the enum; the assert catches a wrong count
// but not a wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

Input* currentInput() {
  Engine* e = Engine::current();
  return e ? &e->input() : nullptr;
}
}  // namespace

std::vector<ActionBinding> defaultBindings() {
  return {{"Jump", {"Up", "W"}, "a"},
          {"Pause", {"P"}, "start"},
          {"Shuriken", {"J"}, "x"},
          {"Offense", {"K"}, "y"},
          {"Defense", {"L"}, "rightshoulder"}};
}

std::string displayKey(std::string_view key) {
  if (key == "Escape") return "Esc";
  if (key == "Return") return "Enter";
  return std::string(key);
}

std::string displayPad(std::string_view pad) {
  static const std::pair<const char*, const char*> kNames[] = {{"a", "A"},
                                                               {"b", "B"},
                                                               {"x", "X"},
                                                               {"y", "Y"},
                                                               {"start", "Start"},
                                                               {"back", "Back"},
                                                               {"guide", "Guide"},
                                                               {"leftshoulder", "LB"},
                                                               {"rightshoulder", "RB"},
                                                               {"leftstick", "LS"},
                                                               {"rightstick", "RS"},
                                                               {"dpup", "D-pad up"},
                                                               {"dpdown", "D-pad down"},
                                                               {"dpleft", "D-pad left"},
                                                               {"dpright", "D-pad right"}};
  for (auto [id, name] : kNames)
    if (pad == id) return name;
  // A button without an entry shows under its own id; an unbound action, with an empty pad, shows
  // as "-".
  return pad.empty() ? "-" : std::string(pad);
}

const ActionBinding* findBinding(const std::vector<ActionBinding>& bindings,
                                 std::string_view action) {
  for (const ActionBinding& b : bindings)
    if (b.action == action) return &b;
  return nullptr;
}

// With the default bindings "Jump" gives "Up / W" and "Pause" gives "Esc / P".
std::string displayKeys(const std::vector<ActionBinding>& bindings, std::string_view action) {
  std::string out;
  if (action == "Pause") out = "Esc";  // always
  if (const ActionBinding* b = findBinding(bindings, action))
    for (const std::string& k : b->keys) out += (out.empty() ? "" : " / ") + displayKey(k);
  return out.empty() ? "-" : out;
}

Input::Input() : bindings_(defaultBindings()) {}

bool Input::getKeyDown(Key key) {
  Input* in = currentInput();
  return in && in->down_[bit(key)];
}

bool Input::getKey(Key key) {
  Input* in = currentInput();
  return in && in->held_[bit(key)];
}

bool Input::getButtonDown(std::string_view button) {
  Input* in = currentInput();
  if (!in) return false;
  const Named* n = in->findNamed(button);
  return n && n->down;
}

bool Input::getButton(std::string_view button) {
  Input* in = currentInput();
  if (!in) return false;
  const Named* n = in->findNamed(button);
  return n && n->held;
}

// The view points into the engine's Input, so copy the text to keep it past the next beginFrame or
// clear.
std::string_view Input::keyNameDown() {
  Input* in = currentInput();
  return in ? std::string_view(in->keyDown_) : std::string_view();
}

std::string_view Input::padButtonDown() {
  Input* in = currentInput();
  return in ? std::string_view(in->padDown_) : std::string_view();
}

// Adds the button on first use. The reference points into a vector, so a later call that adds
// another name can invalidate it.
Input::Named& Input::named(std::string_view name) {
  for (Named& n : named_)
    if (n.name == name) return n;
  named_.push_back({std::string(name)});
  return named_.back();
}

const Input::Named* Input::findNamed(std::string_view name) const {
  for (const Named& n : named_)
    if (n.name == name) return &n;
  return nullptr;
}

// Both prefixes, "key:" and "pad:", are four characters long, hence substr(4). An action is listed
// once even if several bindings match, as when Escape is also bound to "Pause".
std::vector<std::string> Input::actionsOf(const std::string& source) const {
  std::vector<std::string> out;
  if (source == "key:Escape") out.push_back("Pause");
  for (const ActionBinding& b : bindings_) {
    bool bound = source.starts_with("pad:")
                     ? source.substr(4) == b.pad
                     : std::find(b.keys.begin(), b.keys.end(), source.substr(4)) != b.keys.end();
    if (bound && std::find(out.begin(), out.end(), b.action) == out.end()) out.push_back(b.action);
  }
  return out;
}

void Input::sourceEvent(const std::string& source, bool down) {
  auto it = std::find(heldSources_.begin(), heldSources_.end(), source);
  if (down == (it != heldSources_.end())) return;  // no change (a repeat, a stray release)
  if (down)
    heldSources_.push_back(source);
  else
    heldSources_.erase(it);
  // heldSources_ is already updated here, so a released source no longer counts as holding its own
  // action. With Up and W both down, letting go of Up still finds "key:W" and "Jump" stays held.
  // Presses are not filtered this way: pressing W while Up is held marks "Jump" as down again.
  for (const std::string& action : actionsOf(source)) {
    if (!down) {
      bool other = std::any_of(heldSources_.begin(), heldSources_.end(), [&](const auto& s) {
        auto acts = actionsOf(s);
        return std::find(acts.begin(), acts.end(), action) != acts.end();
      });
      if (other) continue;
    }
    buttonEvent(action, down);
  }
}

void Input::keyEvent(Key key, bool down) {
  // Count is no real key: it has neither a name in the table nor a bit.
  if (key == Key::Count) return;
  keyNameEvent(kKeyNames[bit(key)], down, key);
}

void Input::keyNameEvent(std::string_view name, bool down, Key key) {
  if (key != Key::Count) {
    // A key already held gets no new down flag, so auto-repeat does not read as a fresh press.
    if (down && !pendingHeld_[bit(key)]) pendingDown_[bit(key)] = true;
    pendingHeld_[bit(key)] = down;
  }
  // The first name since the last frame wins; later presses before the next frame do not replace
  // it.
  if (down && pendingKeyDown_.empty()) pendingKeyDown_ = name;
  sourceEvent("key:" + std::string(name), down);
}

void Input::padEvent(std::string_view padButton, bool down) {
  if (down && pendingPadDown_.empty()) pendingPadDown_ = padButton;
  sourceEvent("pad:" + std::string(padButton), down);
}

void Input::buttonEvent(std::string_view button, bool down) {
  Named& n = named(button);
  // A release leaves pendingDown set, so a press and release between two frames still reaches the
  // next one.
  if (down) n.pendingDown = true;
  n.pendingHeld = down;
}

void Input::setBindings(std::vector<ActionBinding> bindings) {
  // The release has to come before the swap, since the old bindings tell which actions the held
  // keys drive. The loop runs over a copy because sourceEvent erases from heldSources_. The later
  // real release of such a key is then ignored as a stray one.
  for (std::string s : std::vector<std::string>(heldSources_)) sourceEvent(s, false);
  bindings_ = std::move(bindings);
}

InputFrame Input::frameState() const {
  InputFrame f;
  for (const Named& n : named_) {
    if (n.down) f.down.push_back(n.name);
    if (n.held) f.held.push_back(n.name);
  }
  f.keysDown = uint32_t(down_.to_ulong());
  f.keysHeld = uint32_t(held_.to_ulong());
  f.keyName = keyDown_;
  f.padName = padDown_;
  return f;
}

void Input::replayNext(InputFrame frame) { replay_ = std::move(frame); }

void Input::setQuietAction(std::string_view action) {
  if (Input* in = currentInput()) in->quietAction_ = action;
}

// With no quiet action set no key is quiet, even if a binding has an empty action name.
bool Input::quietKey(std::string_view keyName) const {
  if (quietAction_.empty()) return false;
  for (const ActionBinding& b : bindings_)
    if (b.action == quietAction_)
      for (const std::string& k : b.keys)
        if (k == keyName) return true;
  return false;
}

void Input::beginFrame() {
  quietAction_.clear();
  if (replay_) {
    InputFrame f = std::move(*replay_);
    replay_.reset();
    // Live events waiting for this frame are dropped too, so named buttons show just what the
    // replay holds. A replay lasts one frame; the next uses live events unless replayNext is
    // called again.
    for (Named& n : named_) n.down = n.held = n.pendingDown = n.pendingHeld = false;
    for (const std::string& s : f.held) named(s).held = true;
    for (const std::string& s : f.down) named(s).down = true;
    down_ = decltype(down_)(f.keysDown);
    held_ = decltype(held_)(f.keysHeld);
    pendingDown_.reset();
    keyDown_ = f.keyName;
    padDown_ = f.padName;
    pendingKeyDown_.clear();
    pendingPadDown_.clear();
    return;
  }
  down_ = pendingDown_;
  // A tap that began and ended since the last frame has pendingDown set but pendingHeld clear.
  // Or-ing the two makes it read as down and held for one frame, then as neither, so a down key
  // also counts as held.
  held_ = pendingHeld_ | pendingDown_;
  pendingDown_.reset();
  for (Named& n : named_) {
    n.down = n.pendingDown;
    n.held = n.pendingHeld || n.pendingDown;
    n.pendingDown = false;
  }
  keyDown_ = std::exchange(pendingKeyDown_, {});
  padDown_ = std::exchange(pendingPadDown_, {});
}

// Forgets all presses but keeps the bindings, a queued replay and the quiet action. A key still
// physically down counts as released, so its next down event is a new press.
void Input::clear() {
  held_.reset();
  down_.reset();
  pendingHeld_.reset();
  pendingDown_.reset();
  named_.clear();
  heldSources_.clear();
  keyDown_.clear();
  padDown_.clear();
  pendingKeyDown_.clear();
  pendingPadDown_.clear();
}

}  // namespace kh
