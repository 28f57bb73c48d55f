/*
 * Lets the player rebind actions by waiting for the next key or gamepad button. select stores the
 * awaited row, update polls the input on later frames, and the rebind functions edit the shared
 * bindings, which finish then applies, saves and shows. row_ holds the whole waiting state: -1
 * means idle, and every way out of a capture sets it back before the page is redrawn.
 */
#include "audio/settings/ControlsPage.h"

#include <algorithm>

#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/RefCalls.h"

using namespace kh::refs;

void rebindKey(std::vector<kh::ActionBinding>& bindings, const std::string& action,
               const std::string& key) {
  if (key.empty() || key == "Escape") return;
  // If Jump has Space and Pause has P, giving P to Jump leaves Jump with P alone and Pause with no
  // key from this list.
  for (kh::ActionBinding& b : bindings) {
    if (b.action == action)
      b.keys = {key};
    else
      std::erase(b.keys, key);
  }
}

void rebindPad(std::vector<kh::ActionBinding>& bindings, const std::string& action,
               const std::string& pad) {
  if (pad.empty()) return;
  // An action holds a single pad button, so the one that loses it is left with an empty name.
  for (kh::ActionBinding& b : bindings) {
    if (b.action == action)
      b.pad = pad;
    else if (b.pad == pad)
      b.pad.clear();
  }
}

namespace {

const kh::ActionBinding* bindingOf(const std::vector<kh::ActionBinding>& bindings,
                                   std::string_view action) {
  for (const kh::ActionBinding& b : bindings)
    if (b.action == action) return &b;
  return nullptr;
}

// Pause lists Esc first even with no binding, because that key works outside the bindings; another
// action without keys shows "-".
std::string keysText(const kh::ActionBinding* b, std::string_view action) {
  std::string out;
  if (action == "Pause") out = "Esc";  // always
  if (b)
    for (const std::string& k : b->keys) out += (out.empty() ? "" : " / ") + kh::displayKey(k);
  return out.empty() ? "-" : out;
}

constexpr const char* kHint = "Select a key or button, then press the new one.";

}  // namespace

bool ControlsPage::capturing() {
  const ControlsPage* p = instance.get();
  return p && p->row_ >= 0;
}

void ControlsPage::start() {
  setActive(page, false);
  show();
}

void ControlsPage::Open() {
  row_ = -1;
  setActive(page, true);
  setActive(settingsPage, false);
  show();
}

// Clearing the row ends a pending capture; otherwise capturing() would stay true with the page
// hidden.
void ControlsPage::Close() {
  row_ = -1;
  setActive(page, false);
  setActive(settingsPage, true);
}

void ControlsPage::Defaults() {
  row_ = -1;
  settings::current().bindings = kh::defaultBindings();
  finish("Every control is back to its default.");
}

// Selecting another row while one is waiting simply moves the wait. A row out of range is ignored
// and leaves a pending wait as it was.
void ControlsPage::select(int row, bool pad) {
  if (row < 0 || row >= kRows) return;
  row_ = row;
  pad_ = pad;
  selectedFrame_ = kh::engine().frameCount();
  show();
}

void ControlsPage::update() {
  if (row_ < 0) return;
  // The press that selected the row (Enter on a focused button) is not the new key.
  if (kh::engine().frameCount() <= selectedFrame_) return;
  const std::string key(kh::Input::keyNameDown());
  const std::string pad(kh::Input::padButtonDown());
  // The pad's back button cancels only a wait for a pad button; during a wait for a key, pad
  // presses have no effect.
  if (key == "Escape" || (pad_ && pad == "back")) {
    row_ = -1;
    finish("Nothing changed.");
    return;
  }
  // Taken before row_ is cleared below, since -1 is no valid index.
  const std::string action = kActions[row_];
  auto& bindings = settings::current().bindings;
  if (!pad_ && !key.empty()) {
    row_ = -1;
    rebindKey(bindings, action, key);
    finish(action + ": " + kh::displayKey(key));
  } else if (pad_ && !pad.empty()) {
    row_ = -1;
    rebindPad(bindings, action, pad);
    finish(action + ": " + kh::displayPad(pad));
  }
}

void ControlsPage::finish(const std::string& what) {
  settings::applyBindings();
  settings::save();
  show();
  // Must follow show, which writes its own hint and would replace the message.
  setText(hint, what);
}

void ControlsPage::show() {
  const auto& bindings = settings::current().bindings;
  for (int i = 0; i < kRows; ++i) {
    const kh::ActionBinding* b = bindingOf(bindings, kActions[i]);
    const bool waiting = row_ == i;
    if (size_t(i) < keyTexts.size())
      setText(keyTexts[size_t(i)], waiting && !pad_ ? "Press a key..." : keysText(b, kActions[i]));
    if (size_t(i) < padTexts.size())
      setText(padTexts[size_t(i)],
              waiting && pad_ ? "Press a button..." : kh::displayPad(b ? b->pad : ""));
  }
  setText(hint, row_ >= 0 ? "Esc cancels." : kHint);
}

namespace {
using C = ControlsPage;
// The row is a template argument, so each op can be called without one. A further action needs its
// own pair of ops here besides its entry in kActions and a larger kRows.
const kh::Registration<C> kControlsPage("ControlsPage", [](auto& c) {
  c.field("page", &C::page)
      .field("settingsPage", &C::settingsPage)
      .field("keyTexts", &C::keyTexts)
      .field("padTexts", &C::padTexts)
      .field("hint", &C::hint)
      .op("Open", &C::Open)
      .op("Close", &C::Close)
      .op("Defaults", &C::Defaults)
      .op("SelectKey0", &C::SelectKey<0>)
      .op("SelectKey1", &C::SelectKey<1>)
      .op("SelectKey2", &C::SelectKey<2>)
      .op("SelectKey3", &C::SelectKey<3>)
      .op("SelectKey4", &C::SelectKey<4>)
      .op("SelectPad0", &C::SelectPad<0>)
      .op("SelectPad1", &C::SelectPad<1>)
      .op("SelectPad2", &C::SelectPad<2>)
      .op("SelectPad3", &C::SelectPad<3>)
      .op("SelectPad4", &C::SelectPad<4>);
});
}  // namespace
