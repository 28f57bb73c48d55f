/*
 * Runs the ninja panel by giving a CatalogueShop the ninjas' rules and the panel's own widgets and
 * state. Each action builds that shop through shop() and lets it open, preview, show or select, so
 * little logic is left here. The exceptions are stepping to the next ninja and keeping rubyAmt
 * equal to the price of the ninja in view. Prices and profile fields come from kRules, and payment
 * is in rubies.
 */
#include "menus/NinjaSelectScript.h"

#include "profile/GameController.h"

namespace {
// Row i is ninja i. The amount and its text are separate values and must be changed together, as
// in {1000, "1,000"}. The array is sized by kNinjas: a surplus row would not compile, but a
// missing one would silently become a price of 0.
constexpr CataloguePrice kPrices[GameController::kNinjas] = {
    {0, "0"},        {100, "100"},    {250, "250"},    {500, "500"},    {750, "750"},
    {1000, "1,000"}, {1250, "1,250"}, {1500, "1,500"}, {1750, "1,750"}, {2000, "2,000"},
    {2250, "2,250"}, {2500, "2,500"}, {2750, "2,750"}, {3000, "3,000"}, {3500, "3,500"},
    {4000, "4,000"}, {4500, "4,500"}, {5000, "5,000"}, {5500, "5,500"}, {6000, "6,000"},
};
}  // namespace

// A ninja not owned shows its own price on opening.
const CatalogueRules NinjaSelectScript::kRules = {.owned = &GameController::ninjas,
                                                  .selected = &GameController::selected_Index,
                                                  .balance = &GameController::rubyScore,
                                                  .rubies = true,
                                                  .prices = kPrices,
                                                  .lockedText = nullptr,
                                                  .ownedText = "Select?",
                                                  .opensWithoutProfile = true,
                                                  .firstNeedsOwning = true};

// The shop is opened before its state is shown, so the button is drawn for the opened panel.
void NinjaSelectScript::start() {
  InitializeNinjas();
  CheckIfNinjaIsUnlocked();
}

// Designated initialisers must keep the order in which CatalogueShop declares its members. The
// padlock is passed by address, and a panel may leave it out, as the offense panel does.
CatalogueShop NinjaSelectScript::shop() {
  return {.rules = kRules,
          .previews = available_Ninjas,
          .current = currentIndex,
          .amount = rubyAmt,
          .flags = ninjas,
          .button = selectbtn_Image,
          .light = button_Light,
          .dark = button_Dark,
          .buttonText = selectedText,
          .balanceText = rubyScoreText,
          .currencyIcon = RubyIcon,
          .padlock = &LockIcon};
}

// Steps the preview by one and wraps round to ninja 0 after the last; owned and locked ninjas are
// both visited.
void NinjaSelectScript::NextNinja() {
  int count = int(available_Ninjas.size());
  // An empty list, or one longer than the price table, falls back to kNinjas, which keeps the next
  // index inside kPrices. With five previews, index 4 steps to 5 and wraps to 0.
  if (count <= 0 || count > GameController::kNinjas) count = GameController::kNinjas;
  int next = currentIndex + 1;
  if (next >= count) next = 0;
  CatalogueShop panel = shop();
  panel.showPreview(next);
  // The price and the icons follow the ninja now shown, so a purchase charges this one.
  rubyAmt = price(next).amount;
  // The price icons appear only for a ninja not yet owned. The button state follows last, once the
  // preview and price are in place.
  panel.showPriceIcons(!isOwned(ninjas, next));
  CheckIfNinjaIsUnlocked();
}

// The price must be refreshed before select runs. With unowned ninja 4 in view, rubyAmt becomes
// 750; for an owned ninja, or without a profile, it keeps its old value.
void NinjaSelectScript::NinjaSelect() {
  // Always the previewed ninja's price, whichever way it came to be previewed.
  if (GameController::instance && !isOwned(ninjas, currentIndex))
    rubyAmt = price(currentIndex).amount;
  shop().select(level_Count);
}

namespace {
// level_Count and rubyAmt are registered fields, so their starting values can be set from outside.
// "SelectNinja011" has an extra zero in both the method and the string, and callers by name must
// spell it so.
const kh::Registration<NinjaSelectScript> kNinjaPanel("NinjaSelectScript", [](auto& c) {
  c.field("available_Ninjas", &NinjaSelectScript::available_Ninjas)
      .field("selectedText", &NinjaSelectScript::selectedText)
      .field("rubyScoreText", &NinjaSelectScript::rubyScoreText)
      .field("RubyIcon", &NinjaSelectScript::RubyIcon)
      .field("selectbtn_Image", &NinjaSelectScript::selectbtn_Image)
      .field("button_Light", &NinjaSelectScript::button_Light)
      .field("button_Dark", &NinjaSelectScript::button_Dark)
      .field("LockIcon", &NinjaSelectScript::LockIcon)
      .field("level_Count", &NinjaSelectScript::level_Count)
      .field("rubyAmt", &NinjaSelectScript::rubyAmt)
      .op("SelectNinja1", &NinjaSelectScript::SelectNinja1)
      .op("SelectNinja2", &NinjaSelectScript::SelectNinja2)
      .op("SelectNinja3", &NinjaSelectScript::SelectNinja3)
      .op("SelectNinja4", &NinjaSelectScript::SelectNinja4)
      .op("SelectNinja5", &NinjaSelectScript::SelectNinja5)
      .op("SelectNinja6", &NinjaSelectScript::SelectNinja6)
      .op("SelectNinja7", &NinjaSelectScript::SelectNinja7)
      .op("SelectNinja8", &NinjaSelectScript::SelectNinja8)
      .op("SelectNinja9", &NinjaSelectScript::SelectNinja9)
      .op("SelectNinja10", &NinjaSelectScript::SelectNinja10)
      .op("SelectNinja011", &NinjaSelectScript::SelectNinja011)
      .op("SelectNinja12", &NinjaSelectScript::SelectNinja12)
      .op("SelectNinja13", &NinjaSelectScript::SelectNinja13)
      .op("SelectNinja14", &NinjaSelectScript::SelectNinja14)
      .op("SelectNinja15", &NinjaSelectScript::SelectNinja15)
      .op("SelectNinja16", &NinjaSelectScript::SelectNinja16)
      .op("SelectNinja17", &NinjaSelectScript::SelectNinja17)
      .op("SelectNinja18", &NinjaSelectScript::SelectNinja18)
      .op("SelectNinja19", &NinjaSelectScript::SelectNinja19)
      .op("SelectNinja20", &NinjaSelectScript::SelectNinja20)
      .op("NextNinja", &NinjaSelectScript::NextNinja)
      .op("NinjaSelect", &NinjaSelectScript::NinjaSelect)
      .op("CheckIfNinjaIsUnlocked", &NinjaSelectScript::CheckIfNinjaIsUnlocked)
      .op("InitializeNinjas", &NinjaSelectScript::InitializeNinjas);
});
}  // namespace
