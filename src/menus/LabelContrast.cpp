/*
 * Picks the label's color every frame from the picture the button shows at that moment, so code
 * that swaps the sprite need not touch the label.
 */
#include "menus/LabelContrast.h"

void LabelContrast::update() {
  const kh::Image* i = image.get();
  kh::Text* t = label.get();
  if (!i || !t) return;
  // Comparing paths makes two references to the same picture count as equal. If either sprite is
  // missing, the label gets onLight.
  const bool dark = i->sprite && darkSprite && i->sprite->path == darkSprite->path;
  kh::Color c = dark ? onDark : onLight;
  c.a = t->color.a;  // a fading label keeps its fade
  t->color = c;
}

namespace {
const kh::Registration<LabelContrast> kContrast("LabelContrast", [](auto& c) {
  c.field("image", &LabelContrast::image)
      .field("label", &LabelContrast::label)
      .field("darkSprite", &LabelContrast::darkSprite)
      .field("onDark", &LabelContrast::onDark)
      .field("onLight", &LabelContrast::onLight);
});
}  // namespace
