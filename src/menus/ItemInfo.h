#pragma once

#include <string>
#include <string_view>

#include "menus/CatalogueState.h"

// What the shop says of an item: its name and one line of what it does, in English (the drawer
// shows them in the player's language). Every name and line lives in the tables of
// ItemInfo.cpp, marked as keys of the string tables; a line may hold "{seconds}", an ability's
// cooldown.
struct ItemInfo {
  std::string name;
  std::string line;
};

// The item's name and line ("" for an index outside its catalogue). An ability's line names
// the cooldown its shot template gives it.
ItemInfo itemInfo(Catalogue catalogue, int index);
