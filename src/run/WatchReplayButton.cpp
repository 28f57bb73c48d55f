/*
 * Registers the component by name with its button field and its WatchReplay operation.
 */
#include "run/WatchReplayButton.h"

#include "platform/Registry.h"

namespace {
const kh::Registration<WatchReplayButton> kWatchReplay("WatchReplayButton", [](auto& c) {
  c.field("button", &WatchReplayButton::button).op("WatchReplay", &WatchReplayButton::WatchReplay);
});
}  // namespace
