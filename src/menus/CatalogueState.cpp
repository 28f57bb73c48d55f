/*
 * Turns a catalogue and an item index into plain values that menus can show, without changing the
 * profile or a panel. Ownership, selection and balances come from the GameController instance.
 * Prices come from static members of the panel classes, except that an upgrade's price and level
 * are read from the live panel and the fill strip costs a fixed 10 rubies. Nothing is cached, so a
 * purchase or a new selection shows in the next answer.
 */
#include "menus/CatalogueState.h"

#include "menus/AbilityUpgrades.h"
#include "menus/DefenseCatalogue.h"
#include "menus/NinjaSelectScript.h"
#include "menus/OffenseCatalogue.h"
#include "menus/ShurikenSelectScript.h"
#include "platform/Services.h"
#include "profile/GameController.h"

// The match is exact and case-sensitive. An unknown name gives None, whose size is 0, so a loop
// over its items does nothing.
Catalogue catalogueNamed(std::string_view name) {
  constexpr std::pair<std::string_view, Catalogue> kNames[] = {
      {"ninja", Catalogue::Ninja},     {"shuriken", Catalogue::Shuriken},
      {"offense", Catalogue::Offense}, {"defense", Catalogue::Defense},
      {"upgrade", Catalogue::Upgrade}, {"fill", Catalogue::Fill}};
  for (const auto& [n, c] : kNames)
    if (n == name) return c;
  return Catalogue::None;
}

int catalogueSize(Catalogue c) {
  switch (c) {
    case Catalogue::Ninja:
      return GameController::kNinjas;
    case Catalogue::Shuriken:
      return GameController::kShurikens;
    case Catalogue::Offense:
      return GameController::kOffense;
    case Catalogue::Defense:
      return GameController::kDefenseCatalogue;
    default:
      return 0;
  }
}

// Without a profile, or with a negative index, the answer is the default state: not owned, not
// selected, price 0.
ItemState itemState(Catalogue c, int i) {
  ItemState s;
  const GameController* p = GameController::instance.get();
  if (!p || i < 0) return s;
  switch (c) {
    case Catalogue::Ninja:
      s.owned = isOwned(p->ninjas, i);
      s.selected = p->selected_Index == i;
      s.price = NinjaSelectScript::price(i).rubies;
      s.rubies = true;
      // The level comes from the live panel, not from i, so it is the same for every index and
      // stays 0 while no panel exists.
      if (const NinjaSelectScript* n = NinjaSelectScript::instance.get()) s.level = n->level_Count;
      s.levelBlocks = true;
      break;
    case Catalogue::Shuriken:
      s.owned = isOwned(p->shurikens, i);
      s.selected = p->selected_Index2 == i;
      s.price = ShurikenSelectScript::price(i).coins;
      break;
    case Catalogue::Offense:
      s.owned = isOwned(p->offense, i);
      s.selected = p->offense_Index == i;
      // The bounds keep i inside the tables. Item 0 has no lock level, so the level table is
      // shifted by one: item 3 reads kLockLevels[2].
      if (i < 15) s.price = OffenseSelectionScript::kPrices[i].coins;
      if (i >= 1 && i <= 14) s.level = OffenseSelectionScript::kLockLevels[i - 1];
      break;
    case Catalogue::Defense:
      s.owned = isOwned(p->defense, i);
      s.selected = p->defense_Index == i;
      s.rubies = true;
      if (i < 9) s.price = DefenseSelectionScript::kPrices[i].rubies;
      // Item 1 asks for level 4 and item 7 for level 22; items 0 and 8 have no entry and keep
      // level 0.
      if (i >= 1 && i <= 7) s.level = DefenseSelectionScript::kLockLevels[i - 1];
      break;
    case Catalogue::Upgrade:
      s.owned = isOwned(p->abilities, i);
      s.selected = p->abilities_Index == i;
      if (const AbilitiesSelectScript* a = AbilitiesSelectScript::instance.get()) {
        // This is the price the panel holds at the moment, whichever index was asked for.
        s.price = a->price();
        s.level = a->level_Count;
      }
      s.levelBlocks = true;
      break;
    case Catalogue::Fill:
      s.price = 10;
      s.rubies = true;
      break;
    case Catalogue::None:
      break;
  }
  return s;
}

int previewedItem(Catalogue c) {
  switch (c) {
    case Catalogue::Ninja:
      if (auto* n = NinjaSelectScript::instance.get()) return n->previewed();
      break;
    case Catalogue::Shuriken:
      if (auto* s = ShurikenSelectScript::instance.get()) return s->previewed();
      break;
    case Catalogue::Offense:
      if (auto* o = OffenseSelectionScript::instance.get()) return o->previewed();
      break;
    case Catalogue::Defense:
      if (auto* d = DefenseSelectionScript::instance.get()) return d->previewed();
      break;
    case Catalogue::Upgrade:
      if (auto* a = AbilitiesSelectScript::instance.get()) return a->previewed();
      break;
    case Catalogue::Fill:
      // The fill strip answers 0 without looking for a behaviour.
      return 0;
    case Catalogue::None:
      break;
  }
  return -1;
}

int balance(bool rubies) {
  const GameController* p = GameController::instance.get();
  return p ? (rubies ? p->rubyScore : p->coinScore) : 0;
}

// A price of exactly 1 takes the singular, as in "Need 1 ruby".
std::string needText(int price, bool rubies) {
  return "Need " + kh::formatN0(price) +
         (rubies ? (price == 1 ? " ruby" : " rubies") : (price == 1 ? " coin" : " coins"));
}
