#include "platform/Input.h"

#include "platform/Engine.h"

namespace kh {

namespace {
size_t bit(Key k) { return static_cast<size_t>(k); }

// Keys that also drive a named button.
struct KeyButton {
  Key key;
  const char* button;
};
constexpr KeyButton kKeyButtons[] = {
    {Key::Up, "Jump"}, {Key::W, "Jump"}, {Key::Escape, "Pause"}, {Key::P, "Pause"}};

Input* currentInput() {
  Engine* e = Engine::current();
  return e ? &e->input() : nullptr;
}
}  // namespace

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

void Input::keyEvent(Key key, bool down) {
  if (key == Key::Count) return;
  if (down && !pendingHeld_[bit(key)]) pendingDown_[bit(key)] = true;
  pendingHeld_[bit(key)] = down;
  for (const KeyButton& kb : kKeyButtons)
    if (kb.key == key) buttonEvent(kb.button, down);
}

void Input::buttonEvent(std::string_view button, bool down) {
  Named& n = named(button);
  if (down) n.pendingDown = true;
  n.pendingHeld = down;
}

void Input::beginFrame() {
  down_ = pendingDown_;
  held_ = pendingHeld_ | pendingDown_;
  pendingDown_.reset();
  for (Named& n : named_) {
    n.down = n.pendingDown;
    n.held = n.pendingHeld || n.pendingDown;
    n.pendingDown = false;
  }
}

void Input::clear() {
  held_.reset();
  down_.reset();
  pendingHeld_.reset();
  pendingDown_.reset();
  named_.clear();
}

}  // namespace kh
