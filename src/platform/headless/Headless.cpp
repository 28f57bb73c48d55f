/*
 * Steps the engine until a condition holds or the frame limit is reached.
 */
#include "platform/headless/Headless.h"

namespace kh {

int HeadlessRunner::runUntil(const std::function<bool()>& done, int maxFrames) {
  int n = 0;
  while (n < maxFrames && !done()) {
    frame();
    ++n;
  }
  return n;
}

}  // namespace kh
