/*
 * Keeps one hook for the whole program in a function-local static, which vibrate calls when set.
 */
#include "platform/Haptics.h"

#include <utility>

namespace kh {

namespace {
std::function<void(Buzz)>& hook() {
  static std::function<void(Buzz)> h;
  return h;
}
}  // namespace

void vibrate(Buzz what) {
  if (hook()) hook()(what);
}

void setVibrateHook(std::function<void(Buzz)> h) { hook() = std::move(h); }

}  // namespace kh
