/*
 * Points a new object's sprite renderer at the next picture set, using one counter shared by all
 * objects.
 */
#include "world/LookCycle.h"

// With 3 looks, successive calls give 0, 1, 2, 0; with 1 or fewer the result is 0 and the counter
// stays put.
int LookCycle::nextLook(int looks) {
  static unsigned counter = 0;
  return looks > 1 ? int(counter++ % unsigned(looks)) : 0;
}

void LookCycle::awake() {
  auto* renderer = object().getComponent<kh::SpriteRenderer>();
  if (!renderer || setPrefix.empty()) return;
  renderer->spriteSet = setPrefix + std::to_string(nextLook(looks));
  if (kh::SpriteRef first = kh::loadSprite(renderer->spriteSet + firstFrame))
    renderer->sprite = first;
}

namespace {
const kh::Registration<LookCycle> kLookCycle("LookCycle", [](auto& c) {
  c.field("setPrefix", &LookCycle::setPrefix)
      .field("looks", &LookCycle::looks)
      .field("firstFrame", &LookCycle::firstFrame);
});
}  // namespace
