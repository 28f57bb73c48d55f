#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"

// What a catalogue panel says of the item it previews: its name and what it does (ItemInfo),
// and how its buy button stands: owned; affordable ("You can buy it", a green ring round the
// button); short of the price (what is missing, a red ring); or below the level it asks for
// ("Reach level 6 to buy it", a grey ring, the button greyed and not pressable), or buyable
// though meant for a level above the player's (a grey ring, and it says so). The tile of
// the previewed item is marked in the grid unless it is the one in use (which has its frame).
// It changes nothing the catalogue charges or saves.
class ShopCaption : public kh::Behaviour {
 public:
  std::string catalogue;  // "ninja", "shuriken", "offense" or "defense"
  kh::Ref<kh::Text> nameText;
  kh::Ref<kh::Text> lineText;
  kh::Ref<kh::Text> stateText;
  kh::Ref<kh::Image> stateRing;  // round the buy button
  kh::Ref<kh::Button> buyButton;
  std::vector<kh::Ref<kh::Object>> previewMarks;  // one a tile

  void start() override { update(); }
  void update() override;

  enum class BuyState { Owned, Affordable, Short, BelowLevel, MeantForLevel };
  // How the buy button of this catalogue's item stands now.
  static BuyState buyState(std::string_view catalogue, int item);
  // The state line for an item ("" when owned).
  static std::string stateLine(std::string_view catalogue, int item);
};
