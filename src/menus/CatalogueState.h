#pragma once

#include <string>
#include <string_view>

// What the menus show of one item of a catalogue: owned, selected, its price and currency,
// and the level it asks for. Read from the profile and the catalogues' price tables; the
// catalogue behaviours keep the rules of buying.
enum class Catalogue { Ninja, Shuriken, Offense, Defense, Upgrade, Fill, None };

Catalogue catalogueNamed(std::string_view name);

struct ItemState {
  bool owned = false;
  bool selected = false;
  int price = 0;             // in coins or rubies
  bool rubies = false;       // the currency of the price
  int level = 0;             // the level the item is meant for (0: none)
  bool levelBlocks = false;  // a purchase waits for that level (else the level is a hint)
};

// Items in a catalogue (0 for the upgrade and fill strips, which have no tiles).
int catalogueSize(Catalogue c);
ItemState itemState(Catalogue c, int index);
// The item the catalogue's panel previews now (-1 without its behaviour).
int previewedItem(Catalogue c);
// The balance of the currency, from the profile (0 without one).
int balance(bool rubies);

// "Need 100 rubies", "Need 1,500 coins".
std::string needText(int price, bool rubies);
