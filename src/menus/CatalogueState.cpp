/*
 * Answers the menus' questions about a catalogue item without changing anything. A catalogue's
 * name becomes an enum value, which leads either to the rules its select/buy panel uses or to
 * values set per case; the profile then supplies ownership, selection and balances. Some values
 * come from a live panel and keep their defaults while that panel does not exist.
 */
#include "menus/CatalogueState.h"

#include "menus/AbilityUpgrades.h"
#include "menus/DefenseCatalogue.h"
#include "menus/NinjaSelectScript.h"
#include "menus/OffenseCatalogue.h"
#include "menus/ShurikenSelectScript.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "profile/GameController.h"

Catalogue catalogueNamed(std::string_view name) {
  constexpr std::pair<std::string_view, Catalogue> kNames[] = {
      {"ninja", Catalogue::Ninja},     {"shuriken", Catalogue::Shuriken},
      {"offense", Catalogue::Offense}, {"defense", Catalogue::Defense},
      {"upgrade", Catalogue::Upgrade}, {"fill", Catalogue::Fill}};
  // The match is exact and case-sensitive. An unknown name gives None, whose size is 0, so a loop
  // over its items does nothing.
  for (const auto& [n, c] : kNames)
    if (n == name) return c;
  return Catalogue::None;
}

namespace {
// The rules of the four catalogues with a select/buy panel (null for the others).
const CatalogueRules* rulesOf(Catalogue c) {
  switch (c) {
    case Catalogue::Ninja:
      return &NinjaSelectScript::kRules;
    case Catalogue::Shuriken:
      return &ShurikenSelectScript::kRules;
    case Catalogue::Offense:
      return &OffenseSelectionScript::kRules;
    case Catalogue::Defense:
      return &DefenseSelectionScript::kRules;
    default:
      return nullptr;
  }
}

// The level a lock icon of a catalogue's page asks for, by item (0: none).
template <size_t N>
int lockLevel(const int (&levels)[N], int item) {
  // Item 0 has no lock, so the table starts at item 1. For the defense levels, item 1 reads entry
  // 0 and gives 4, item 7 gives 22, and item 8 lies past the seven entries and gives 0.
  return item >= 1 && size_t(item) <= N ? levels[item - 1] : 0;
}
}  // namespace

int catalogueSize(Catalogue c) {
  const CatalogueRules* r = rulesOf(c);
  return r ? int(r->prices.size()) : 0;
}

ItemState itemState(Catalogue c, int i) {
  ItemState s;
  const GameController* p = GameController::instance.get();
  // Without a profile, or for a negative index, the default state goes back: not owned, not
  // selected, price 0.
  if (!p || i < 0) return s;
  // The four catalogues with rules get ownership, selection and price here; the switch below adds
  // the level, or fills everything for those without rules.
  if (const CatalogueRules* r = rulesOf(c)) {
    s.owned = isOwned(p->*r->owned, i);
    s.selected = p->*r->selected == i;
    s.price = r->price(i).amount;
    s.rubies = r->rubies;
  }
  switch (c) {
    case Catalogue::Ninja:
      // The level is the one the live ninja panel holds, whatever i is; without the panel it stays
      // 0.
      if (const NinjaSelectScript* n = NinjaSelectScript::instance.get()) s.level = n->level_Count;
      s.levelBlocks = true;
      break;
    case Catalogue::Offense:
      s.level = lockLevel(OffenseSelectionScript::kLockLevels, i);
      break;
    case Catalogue::Defense:
      s.level = lockLevel(DefenseSelectionScript::kLockLevels, i);
      break;
    case Catalogue::Upgrade:
      s.owned = isOwned(p->abilities, i);
      s.selected = p->abilities_Index == i;
      if (const AbilitiesSelectScript* a = AbilitiesSelectScript::instance.get()) {
        // Price and level are the panel's current ones and do not depend on i.
        s.price = a->price();
        s.level = a->level_Count;
      }
      s.levelBlocks = true;
      break;
    case Catalogue::Fill:
      s.price = 10;
      s.rubies = true;
      break;
    default:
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
      // The fill strip has a single entry, so 0 is returned without asking for a behaviour.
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

std::string needText(int price, bool rubies) {
  // Only a price of exactly 1 takes the singular; 0 takes the plural.
  const std::string_view pattern =
      rubies ? (price == 1 ? kh::textKey("Need {n} ruby") : kh::textKey("Need {n} rubies"))
             : (price == 1 ? kh::textKey("Need {n} coin") : kh::textKey("Need {n} coins"));
  return kh::fillIn(pattern, {{"n", kh::formatN0(price)}});
}
