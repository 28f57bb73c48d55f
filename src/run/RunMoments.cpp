/*
 * Keeps the hook in a function-local static, built on first use, so even static initialisers can
 * set it.
 */
#include "run/RunMoments.h"

#include <utility>

namespace {
std::function<void(RunMoment)>& hook() {
  static std::function<void(RunMoment)> h;
  return h;
}
}  // namespace

void setRunMomentHook(std::function<void(RunMoment)> h) { hook() = std::move(h); }

void runMoment(RunMoment moment) {
  if (hook()) hook()(moment);
}
