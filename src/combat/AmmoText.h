#pragma once

#include "platform/Components.h"

// Shows the shuriken ammunition of the running game; the count itself is shared: pickups add
// to it, the weapon launcher resets and spends it.
class AmmoText : public kh::Behaviour {
 public:
  static inline kh::Ref<AmmoText> instance;
  static inline int ammoAmount = 0;
  kh::Ref<kh::Text> text;

  void update() override;
};
