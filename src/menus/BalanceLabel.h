#pragma once

#include "platform/Components.h"

// Shows one of the profile's balances ("N0"), kept up to date: a page that prices in a
// currency shows how much of it the player has.
class BalanceLabel : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> text;
  bool rubies = false;  // else coins

  void start() override { update(); }
  void update() override;
};
