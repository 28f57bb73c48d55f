#pragma once

#include "platform/Components.h"

// A tab button of a paged panel: it shows its "current" picture while its page is shown and
// its "other" picture while another page is, so the player sees which page is open.
class TabLook : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> page;
  kh::Ref<kh::Image> image;
  kh::SpriteRef currentSprite;
  kh::SpriteRef otherSprite;

  void start() override { update(); }
  void update() override;
};
