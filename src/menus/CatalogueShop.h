#pragma once

#include <span>
#include <vector>

#include "platform/Components.h"
#include "profile/GameData.h"

class GameController;

// The price of one catalogue item and its price text (a fixed string with a comma as the
// thousands separator, whatever the culture).
struct CataloguePrice {
  int amount;
  const char* text;
};

// What sets one catalogue apart from the others: where the profile keeps its items, what they
// cost, and what its select/buy button says.
struct CatalogueRules {
  BoolArray GameController::*owned;  // the profile's flags, one an item
  int GameController::*selected;     // the profile's item in use
  int GameController::*balance;      // coinScore or rubyScore
  bool rubies;                       // the currency of the prices
  std::span<const CataloguePrice> prices;
  const char* lockedText;    // the button on opening at an item not owned; null: its price
  const char* ownedText;     // the button on opening at an item owned and not in use
  bool opensWithoutProfile;  // with no profile the panel opens on item 0 (else stays as it is)
  bool firstNeedsOwning;     // previewing item 0 when it is not owned changes only the preview

  CataloguePrice price(int item) const;
};

// The select/buy panel shared by the ninja, shuriken, offense and defense catalogues. It works
// on the fields of the panel's behaviour, which keep their own names; each behaviour builds
// one of these over its fields and hands its operations to it.
struct CatalogueShop {
  const CatalogueRules& rules;
  std::vector<kh::Ref<kh::Object>>& previews;  // one preview object an item
  int& current;                                // the item previewed
  int& amount;                                 // the price a purchase charges
  BoolArray& flags;                            // the profile's own flags, taken on opening
  kh::Ref<kh::Image>& button;
  kh::SpriteRef& light;  // the button for "Selected"
  kh::SpriteRef& dark;   // the button for every other state
  kh::Ref<kh::Text>& buttonText;
  kh::Ref<kh::Text>& balanceText;          // written after a purchase
  kh::Ref<kh::Object>& currencyIcon;       // shown beside a price
  kh::Ref<kh::Object>* padlock = nullptr;  // shown with the price, where the panel has one

  // Opens on the profile's item: only its preview shown, the profile's flags taken.
  void open();
  // Sets the button for the item previewed (and nothing else).
  void showState();
  // Shows the preview of an item in place of the current one.
  void showPreview(int item);
  // A preview button: shows the item, takes its price and shows its state with the icons.
  void preview(int item);
  // Selects the item previewed, buying it first when it is not owned; a purchase is refused
  // below levelNeeded, when it is the item in use, or when the balance is short.
  void select(int levelNeeded = 0);
  // Shows or hides the price's icons (the currency and the padlock, where there is one).
  void showPriceIcons(bool shown);

 private:
  void showButton(bool light, const char* label);
};

// A level lock icon goes once the player's level has reached its level; otherwise it stays as
// the scene has it.
void hideReachedLock(kh::Ref<kh::Object>& icon, int level);
