/*
 * Describes the shuriken panel to the shared CatalogueShop, which does the previewing, buying and
 * selecting. kRules names the GameController members that hold ownership, selection and coins, and
 * shop() joins those rules to the panel's own widgets and counters. start opens the shop and then
 * shows its state; from there on the registered operations drive it. Each of them builds its own
 * short-lived shop, so what must last between presses belongs in the panel's members or the
 * profile.
 */
#include "menus/ShurikenSelectScript.h"

#include "profile/GameController.h"

namespace {
// Rows are in shuriken order. The number and its text are separate values kept in step by hand, so
// a new price means changing both, as in 1000 and "1,000". A row too many fails to compile, but a
// missing one would be filled in silently.
constexpr CataloguePrice kPrices[GameController::kShurikens] = {
    {0, "0"},          {500, "500"},      {750, "750"},      {1000, "1,000"},   {2000, "2,000"},
    {3000, "3,000"},   {4000, "4,000"},   {5500, "5,500"},   {6500, "6,500"},   {7000, "7,000"},
    {8500, "8,500"},   {10000, "10,000"}, {12500, "12,500"}, {15000, "15,000"}, {17500, "17,500"},
    {20000, "20,000"}, {22500, "22,500"}, {25000, "25,000"}, {27500, "27,500"}, {30000, "30,000"},
    {32500, "32,500"}, {35000, "35,000"},
};
}  // namespace

// The members are named by pointer, so the rules hold no profile themselves. The balance and the
// rubies flag describe the same currency and have to change together. Designated initializers must
// keep the order in which CatalogueRules declares its fields.
const CatalogueRules ShurikenSelectScript::kRules = {.owned = &GameController::shurikens,
                                                     .selected = &GameController::selected_Index2,
                                                     .balance = &GameController::coinScore,
                                                     .rubies = false,
                                                     .prices = kPrices,
                                                     .lockedText = "10",
                                                     .ownedText = "Select?",
                                                     .opensWithoutProfile = true,
                                                     .firstNeedsOwning = true};

void ShurikenSelectScript::start() {
  // The same starting amount as the member's initializer, set again before the shop is opened.
  shurikenAmt = 10;
  InitializeShurikens();
  CheckIfShurikenIsUnlocked();
}

// Returns a view for one call, holding no state of its own that outlives it.
CatalogueShop ShurikenSelectScript::shop() {
  return {.rules = kRules,
          .previews = available_Shurikens,
          .current = currentIndex2,
          .amount = shurikenAmt,
          .flags = shurikens,
          .button = selectbtn_Image,
          .light = button_Light,
          .dark = button_Dark,
          .buttonText = selectedShurikenText,
          .balanceText = coinScoreText,
          .currencyIcon = CoinIcon,
          .padlock = &LockIcon};
}

namespace {
// Callers by name depend on these strings, not on the C++ identifiers. SelectShurken7 and
// SelectShurken8 are registered in exactly that spelling, so changing a string breaks whatever
// refers to it.
const kh::Registration<ShurikenSelectScript> kShurikenPanel("ShurikenSelectScript", [](auto& c) {
  c.field("available_Shurikens", &ShurikenSelectScript::available_Shurikens)
      .field("selectedShurikenText", &ShurikenSelectScript::selectedShurikenText)
      .field("coinScoreText", &ShurikenSelectScript::coinScoreText)
      .field("CoinIcon", &ShurikenSelectScript::CoinIcon)
      .field("selectbtn_Image", &ShurikenSelectScript::selectbtn_Image)
      .field("button_Light", &ShurikenSelectScript::button_Light)
      .field("button_Dark", &ShurikenSelectScript::button_Dark)
      .field("LockIcon", &ShurikenSelectScript::LockIcon)
      .op("SelectShuriken1", &ShurikenSelectScript::SelectShuriken1)
      .op("SelectShuriken2", &ShurikenSelectScript::SelectShuriken2)
      .op("SelectShuriken3", &ShurikenSelectScript::SelectShuriken3)
      .op("SelectShuriken4", &ShurikenSelectScript::SelectShuriken4)
      .op("SelectShuriken5", &ShurikenSelectScript::SelectShuriken5)
      .op("SelectShuriken6", &ShurikenSelectScript::SelectShuriken6)
      .op("SelectShurken7", &ShurikenSelectScript::SelectShurken7)
      .op("SelectShurken8", &ShurikenSelectScript::SelectShurken8)
      .op("SelectShuriken9", &ShurikenSelectScript::SelectShuriken9)
      .op("SelectShuriken10", &ShurikenSelectScript::SelectShuriken10)
      .op("SelectShuriken11", &ShurikenSelectScript::SelectShuriken11)
      .op("SelectShuriken12", &ShurikenSelectScript::SelectShuriken12)
      .op("SelectShuriken13", &ShurikenSelectScript::SelectShuriken13)
      .op("SelectShuriken14", &ShurikenSelectScript::SelectShuriken14)
      .op("SelectShuriken15", &ShurikenSelectScript::SelectShuriken15)
      .op("SelectShuriken16", &ShurikenSelectScript::SelectShuriken16)
      .op("SelectShuriken17", &ShurikenSelectScript::SelectShuriken17)
      .op("SelectShuriken18", &ShurikenSelectScript::SelectShuriken18)
      .op("SelectShuriken19", &ShurikenSelectScript::SelectShuriken19)
      .op("SelectShuriken20", &ShurikenSelectScript::SelectShuriken20)
      .op("SelectShuriken21", &ShurikenSelectScript::SelectShuriken21)
      .op("SelectShuriken22", &ShurikenSelectScript::SelectShuriken22)
      .op("SelectShuriken", &ShurikenSelectScript::SelectShuriken)
      .op("CheckIfShurikenIsUnlocked", &ShurikenSelectScript::CheckIfShurikenIsUnlocked)
      .op("InitializeShurikens", &ShurikenSelectScript::InitializeShurikens);
});
}  // namespace
