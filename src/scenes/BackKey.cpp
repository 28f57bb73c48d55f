/*
 * Routes back and confirm keys by what is open. With a panel open, back runs the close operation
 * at that panel's index; otherwise it runs the general list, and confirm runs the submit list.
 */
#include "scenes/BackKey.h"

#include <algorithm>

#include "platform/Engine.h"

namespace {
// Calls a copy of the list: an operation may change the list or destroy its owner.
void callAll(std::vector<kh::OperationCall> calls) {
  for (const kh::OperationCall& c : calls) c.call();
}
}  // namespace

// The first active panel in list order wins, so a panel lying over another must be listed before
// it.
int BackKey::openPanel() const {
  for (size_t i = 0; i < panels.size(); ++i)
    if (const kh::Object* p = panels[i].get(); p && p->activeInHierarchy()) return int(i);
  return -1;
}

void BackKey::update() {
  const int open = openPanel();
  const bool back = std::any_of(buttons.begin(), buttons.end(),
                                [](const std::string& b) { return kh::Input::getButtonDown(b); });
  if (back) {
    if (open >= 0) {
      // A panel without a matching close entry still swallows the key.
      if (size_t(open) < closes.size()) closes[size_t(open)].call();
      return;
    }
    // Of the back buttons, just this one acts when no panel is open.
    if (kh::Input::getButtonDown(otherwiseButton)) callAll(otherwise);
    return;
  }
  if (open < 0 && (kh::Input::getKeyDown(kh::Key::Return) || kh::Input::getButtonDown("Submit")))
    callAll(submit);
}

namespace {
const kh::Registration<BackKey> kBackKey("BackKey", [](auto& c) {
  c.field("buttons", &BackKey::buttons)
      .field("panels", &BackKey::panels)
      .field("closes", &BackKey::closes)
      .field("otherwise", &BackKey::otherwise)
      .field("otherwiseButton", &BackKey::otherwiseButton)
      .field("submit", &BackKey::submit);
});
}  // namespace
