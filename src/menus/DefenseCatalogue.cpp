/*
 * Holds the defense page's prices, lock levels and rules, and connects its fields to the shared
 * shop. Each button operation builds a shop over those fields and runs one step on it, so the
 * state between clicks lives in the behaviour. Purchases pass no level to the shop, which makes
 * the lock levels a hint and not a condition.
 */
#include "menus/DefenseCatalogue.h"

#include "profile/GameController.h"

// The index is the ability number. The amount is what a purchase charges and the text is what the
// button shows, so the two must be changed together.
const CataloguePrice DefenseSelectionScript::kPrices[9] = {
    {0, "0"},        {100, "100"},    {300, "300"},    {500, "500"},   {1000, "1,000"},
    {1250, "1,250"}, {1500, "1,500"}, {2000, "2,000"}, {2500, "2,500"}};

// Entry k belongs to ability k + 1: ability 1 has level 4 and ability 7 has level 22. Abilities 0
// and 8 have no entry.
const int DefenseSelectionScript::kLockLevels[7] = {4, 7, 10, 13, 16, 19, 22};

// Ability 8 lies past the eight flags of a fresh profile; buying it grows them to nine.
const CatalogueRules DefenseSelectionScript::kRules = {.owned = &GameController::defense,
                                                       .selected = &GameController::defense_Index,
                                                       .balance = &GameController::rubyScore,
                                                       .rubies = true,
                                                       .prices = kPrices,
                                                       .lockedText = "5",
                                                       .ownedText = "Selected?",
                                                       .opensWithoutProfile = false,
                                                       .firstNeedsOwning = false};

void DefenseSelectionScript::start() {
  // Opening must come first, because it sets the current ability and the flags from which the next
  // call chooses the button's label. The lock checks depend only on the player's level, so their
  // order is free.
  InitializeDefense();
  CheckIfDefenseIsUnlocked();
  Locked1();
  Locked2();
  Locked3();
  Locked4();
  Locked5();
  Locked6();
  Locked7();
}

CatalogueShop DefenseSelectionScript::shop() {
  // The shop holds references to this object's fields, so it is cheap to build for each call but
  // must not outlive the behaviour. No padlock is given, so it stays null and the shop shows only
  // the ruby icon beside a price.
  return {.rules = kRules,
          .previews = available_Defense,
          .current = currentDefense,
          .amount = rubyAmt,
          .flags = defense,
          .button = selectbtn_Image,
          .light = button_Light,
          .dark = button_Dark,
          .buttonText = selectedText,
          .balanceText = rubyScoreText,
          .currencyIcon = RubyIcon};
}

void DefenseSelectionScript::lockCheck(int check) {
  // The icons stand in the same order as kLockLevels, since one index reads both. There is no
  // bounds check: check must be 0 to 6.
  kh::Ref<kh::Object>* icons[7] = {&dLockIcon1, &dLockIcon2, &dLockIcon3, &dLockIcon4,
                                   &dLockIcon5, &dLockIcon6, &dLockIcon7};
  hideReachedLock(*icons[check], kLockLevels[check]);
}

namespace {
using D = DefenseSelectionScript;
const kh::Registration<D> kDefense("DefenseSelectionScript", [](auto& c) {
  c.field("available_Defense", &D::available_Defense)
      .field("rubyScoreText", &D::rubyScoreText)
      .field("selectedText", &D::selectedText)
      .field("RubyIcon", &D::RubyIcon)
      .field("dLockIcon1", &D::dLockIcon1)
      .field("dLockIcon2", &D::dLockIcon2)
      .field("dLockIcon3", &D::dLockIcon3)
      .field("dLockIcon4", &D::dLockIcon4)
      .field("dLockIcon5", &D::dLockIcon5)
      .field("dLockIcon6", &D::dLockIcon6)
      .field("dLockIcon7", &D::dLockIcon7)
      .field("selectbtn_Image", &D::selectbtn_Image)
      .field("button_Light", &D::button_Light)
      .field("button_Dark", &D::button_Dark)
      .op("Defense0", &D::Defense0)
      .op("Defense1", &D::Defense1)
      .op("Defense2", &D::Defense2)
      .op("Defense3", &D::Defense3)
      .op("Defense4", &D::Defense4)
      .op("Defense5", &D::Defense5)
      .op("Defense6", &D::Defense6)
      .op("Defense7A", &D::Defense7A)
      .op("Defense8", &D::Defense8)
      .op("SelectDefense", &D::SelectDefense);
});
}  // namespace
