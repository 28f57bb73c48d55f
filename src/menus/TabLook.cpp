/*
 * Checks the page on each update and sets the matching sprite. It reads the page's own active
 * flag, and an unset sprite leaves the picture alone.
 */
#include "menus/TabLook.h"

#include "platform/Registry.h"

void TabLook::update() {
  kh::Image* i = image.get();
  const kh::Object* p = page.get();
  if (!i || !p) return;
  const kh::SpriteRef& s = p->activeSelf() ? currentSprite : otherSprite;
  if (s) i->sprite = s;
}

namespace {
const kh::Registration<TabLook> kTab("TabLook", [](auto& c) {
  c.field("page", &TabLook::page)
      .field("image", &TabLook::image)
      .field("currentSprite", &TabLook::currentSprite)
      .field("otherSprite", &TabLook::otherSprite);
});
}  // namespace
