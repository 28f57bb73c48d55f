#pragma once

#include "platform/Components.h"

// Keeps a button's label readable while its picture swaps between a light and a dark look:
// light text over the dark picture, dark text over the others.
class LabelContrast : public kh::Behaviour {
 public:
  kh::Ref<kh::Image> image;
  kh::Ref<kh::Text> label;
  kh::SpriteRef darkSprite;
  kh::Color onDark{1, 1, 1, 1};
  kh::Color onLight{0.08f, 0.08f, 0.12f, 1};

  void start() override { update(); }
  void update() override;
};
