#pragma once

#include <string>
#include <string_view>

#include "menus/CatalogueState.h"

// What the shop says of an item: its name and one line of what it does. Every name and line
// lives in the tables of ItemInfo.cpp; a line may hold "{seconds}", an ability's cooldown.
struct ItemInfo {
  std::string name;
  std::string line;
};

// The item's name and line ("" for an index outside its catalogue). An ability's line names
// the cooldown its shot template gives it.
ItemInfo itemInfo(Catalogue catalogue, int index);
// A pattern with "{name}" put in ("{seconds}", "{amount}", "{level}").
std::string fillIn(std::string_view pattern, std::string_view name, std::string_view value);
