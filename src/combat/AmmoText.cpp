/*
 * Writes the shared shuriken count into its text on every update, showing any count below 1 as
 * "0".
 */
#include "combat/AmmoText.h"

#include <string>

void AmmoText::update() {
  if (kh::Text* t = text.get()) t->text = ammoAmount >= 1 ? std::to_string(ammoAmount) : "0";
}

namespace {
const kh::Registration<AmmoText> kAmmoText("AmmoText", [](auto& c) {
  c.field("text", &AmmoText::text).shared("ammoAmount", &AmmoText::ammoAmount);
});
}  // namespace
