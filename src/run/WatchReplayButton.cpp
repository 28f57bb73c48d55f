#include "run/WatchReplayButton.h"

#include "platform/Registry.h"

namespace {
const kh::Registration<WatchReplayButton> kWatchReplay("WatchReplayButton", [](auto& c) {
  c.op("WatchReplay", &WatchReplayButton::WatchReplay);
});
}  // namespace
