/*
 * Sets up the offense ability panel: its coin prices, the levels that lift its lock icons and the
 * rules its CatalogueShop works by. start opens the panel, shows the state of the ability in view
 * and then goes through the fourteen locks. shop() ties the shared catalogue logic to this panel's
 * members, and lockCheck pairs each lock icon with its level.
 */
#include "menus/OffenseCatalogue.h"

#include "profile/GameController.h"

// Ordered by ability index, not by price: index 4 costs 1,500 but index 5 only 1,200, and index 9
// costs 4,000 but index 10 only 3,600. Sorting the rows would give abilities the wrong prices.
const CataloguePrice OffenseSelectionScript::kPrices[15] = {
    {0, ""},         {300, "300"},    {600, "600"},    {900, "900"},    {1500, "1,500"},
    {1200, "1,200"}, {1800, "1,800"}, {2400, "2,400"}, {3000, "3,000"}, {4000, "4,000"},
    {3600, "3,600"}, {4200, "4,200"}, {4800, "4,800"}, {5400, "5,400"}, {6000, "6,000"}};

// Indexed by lock, in the order of the icons in lockCheck. The levels dip as the prices do, one
// place earlier: 12 then 11 at entries 3 and 4, 19 then 18 at entries 8 and 9.
const int OffenseSelectionScript::kLockLevels[14] = {3,  6,  9,  12, 11, 13, 15,
                                                     17, 19, 18, 20, 22, 24, 26};

// Unlike the ninja panel, this one is paid for from coinScore and its opensWithoutProfile is
// false.
const CatalogueRules OffenseSelectionScript::kRules = {.owned = &GameController::offense,
                                                       .selected = &GameController::offense_Index,
                                                       .balance = &GameController::coinScore,
                                                       .rubies = false,
                                                       .prices = kPrices,
                                                       .lockedText = "0",
                                                       .ownedText = "Selected?",
                                                       .opensWithoutProfile = false,
                                                       .firstNeedsOwning = true};

// The panel is opened and its state shown before the locks are gone through, one call for each
// entry of kLockLevels.
void OffenseSelectionScript::start() {
  InitializeOffense();
  CheckIfOffenseIsUnlocked();
  Locked1();
  Locked2();
  Locked3();
  Locked4();
  Locked5();
  Locked6();
  Locked7();
  Locked8();
  Locked9();
  Locked10();
  Locked11();
  Locked12();
  Locked13();
  Locked14();
}

// No padlock is named, so that member keeps its default; this panel has separate lock icons,
// handled by lockCheck.
CatalogueShop OffenseSelectionScript::shop() {
  return {.rules = kRules,
          .previews = available_Offense,
          .current = currentOffense,
          .amount = coinAmt,
          .flags = offense,
          .button = selectbtn_Image,
          .light = button_Light,
          .dark = button_Dark,
          .buttonText = selectedText,
          .balanceText = coinScoreText,
          .currencyIcon = CoinIcon};
}

// check must be from 0 to 13, as it indexes both tables directly. The icons are listed as pointers
// so that hideReachedLock gets the panel's own member. For check 4 that is rLockIcon1 with level
// 11.
void OffenseSelectionScript::lockCheck(int check) {
  kh::Ref<kh::Object>* icons[14] = {&bLockIcon1, &bLockIcon2, &bLockIcon3, &bLockIcon4, &rLockIcon1,
                                    &rLockIcon2, &rLockIcon3, &rLockIcon4, &rLockIcon5, &pLockIcon1,
                                    &pLockIcon2, &pLockIcon3, &pLockIcon4, &pLockIcon5};
  hideReachedLock(*icons[check], kLockLevels[check]);
}

namespace {
using O = OffenseSelectionScript;
// "Offense6A" is the registered spelling for the sixth ability's operation, and callers by name
// must use it. coinAmt is not registered, whereas the ninja panel does register its rubyAmt.
const kh::Registration<O> kOffense("OffenseSelectionScript", [](auto& c) {
  c.field("available_Offense", &O::available_Offense)
      .field("coinScoreText", &O::coinScoreText)
      .field("selectedText", &O::selectedText)
      .field("CoinIcon", &O::CoinIcon)
      .field("bLockIcon1", &O::bLockIcon1)
      .field("bLockIcon2", &O::bLockIcon2)
      .field("bLockIcon3", &O::bLockIcon3)
      .field("bLockIcon4", &O::bLockIcon4)
      .field("rLockIcon1", &O::rLockIcon1)
      .field("rLockIcon2", &O::rLockIcon2)
      .field("rLockIcon3", &O::rLockIcon3)
      .field("rLockIcon4", &O::rLockIcon4)
      .field("rLockIcon5", &O::rLockIcon5)
      .field("pLockIcon1", &O::pLockIcon1)
      .field("pLockIcon2", &O::pLockIcon2)
      .field("pLockIcon3", &O::pLockIcon3)
      .field("pLockIcon4", &O::pLockIcon4)
      .field("pLockIcon5", &O::pLockIcon5)
      .field("selectbtn_Image", &O::selectbtn_Image)
      .field("button_Light", &O::button_Light)
      .field("button_Dark", &O::button_Dark)
      .op("Offense1", &O::Offense1)
      .op("Offense2", &O::Offense2)
      .op("Offense3", &O::Offense3)
      .op("Offense4", &O::Offense4)
      .op("Offense5", &O::Offense5)
      .op("Offense6A", &O::Offense6A)
      .op("Offense7", &O::Offense7)
      .op("Offense8", &O::Offense8)
      .op("Offense9", &O::Offense9)
      .op("Offense10", &O::Offense10)
      .op("Offense11", &O::Offense11)
      .op("Offense12", &O::Offense12)
      .op("Offense13", &O::Offense13)
      .op("Offense14", &O::Offense14)
      .op("Offense15", &O::Offense15)
      .op("SelectOffense", &O::SelectOffense);
});
}  // namespace
