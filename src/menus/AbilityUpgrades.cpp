/*
 * Runs two upgrade screens on top of the player's profile. In the first, a button previews an
 * ability and sets its price without touching the profile; SelectAbilities then equips an owned
 * ability or buys one, and saves. The working state is currentAbilities, abilitiesAmt, level_Count
 * and the ownership list taken from the profile at start, so the preview buttons must run before a
 * purchase of another ability. The second screen trades rubies for steps of a fill bar.
 */
#include "menus/AbilityUpgrades.h"

#include <string>

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

void AbilitiesSelectScript::start() {
  abilitiesAmt = 10;
  // Must come first: the checks below read the ownership list and the index that it loads.
  InitializeAbilities();
  LevelBlock1();
  LevelBlock2();
  LevelBlock3();
  LevelBlock4();
  // Each LevelBlock call overwrites level_Count, so after this last one it holds 9 until a button
  // sets another level.
  LevelBlock5();
  CheckIfAbilityIsUnlocked();
  if (isOwned(abilities, currentAbilities)) {
    setActive(testAdd, true);
    showButton(true, "Upgraded");
  }
  showCoins();
}

void AbilitiesSelectScript::showCoins() {
  GameController* profile = GameController::instance.get();
  // The text is rewritten only when the balance differs from the one last shown, so repeated calls
  // are cheap.
  if (!profile || profile->coinScore == shownCoins_) return;
  shownCoins_ = profile->coinScore;
  setText(coinScoreText, std::to_string(shownCoins_));
}

void AbilitiesSelectScript::showButton(bool light, const char* label) {
  setSprite(selectbtn_Image, light ? button_Light : button_Dark);
  setText(selectedAbilitiesText, label);
}

void AbilitiesSelectScript::InitializeAbilities() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  currentAbilities = profile->abilities_Index;
  // All previews are hidden first, so that just the profile's selection is visible afterwards.
  for (auto& o : available_Abilities) setActive(o, false);
  setActive(entry(available_Abilities, currentAbilities), true);
  // The page works on this list; SelectAbilities writes it back to the profile after a purchase.
  abilities = profile->abilities;
}

void AbilitiesSelectScript::levelBlock(const kh::Ref<kh::Object>& indicator, int level) {
  level_Count = level;
  // The indicator marks a level not yet reached. A player at level 3 sees those for 4, 7 and 9,
  // but not those for 2 and 3.
  setActive(indicator, playerLevel() < level);
}

void AbilitiesSelectScript::LevelBlock1() { levelBlock(LevelIndicatorOffense1, 2); }
void AbilitiesSelectScript::LevelBlock2() { levelBlock(LevelIndicatorOffense2, 3); }
void AbilitiesSelectScript::LevelBlock3() { levelBlock(LevelIndicatorOffense3, 4); }
void AbilitiesSelectScript::LevelBlock4() { levelBlock(LevelIndicatorOffense4, 7); }
void AbilitiesSelectScript::LevelBlock5() { levelBlock(LevelIndicatorOffense5, 9); }

void AbilitiesSelectScript::CheckIfAbilityIsUnlocked() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(abilities, currentAbilities)) {
    // When called from start the two indexes are equal, so an owned ability leaves the button as
    // it is and start itself lights it.
    if (currentAbilities != profile->abilities_Index) showButton(false, "Upgraded");
    return;
  }
  setActive(testAdd2, true);
  setActive(testAdd, true);
  setSprite(selectbtn_Image, button_Dark);
  setActive(CoinIcon, true);
  setText(selectedAbilitiesText, "10");  // the 10 coins a purchase charges before any button
}

void AbilitiesSelectScript::previewOnly(int index) {
  // The old preview has to be hidden before currentAbilities changes, or its index would be lost.
  // Choosing the same index again hides and reshows it.
  setActive(entry(available_Abilities, currentAbilities), false);
  currentAbilities = index;
  setActive(entry(available_Abilities, index), true);
}

// Each button's price text is the amount its purchase charges.
void AbilitiesSelectScript::SelectAbility1() {
  previewOnly(0);
  // Set even for an owned ability, where it has no effect because SelectAbilities equips owned
  // ones without charging.
  abilitiesAmt = 200;
  if (isOwned(abilities, 0))
    showButton(true, "Upgraded");
  else
    showButton(false, "200");
}

void AbilitiesSelectScript::SelectAbility2() {
  previewOnly(1);
  // The level that SelectAbilities will demand for a purchase; the buttons for the other abilities
  // leave level_Count alone.
  level_Count = 3;
  abilitiesAmt = 500;
  if (isOwned(abilities, 1)) {
    setActive(testAdd, true);
    showButton(true, "Upgraded");
  } else {
    setActive(testAdd, false);
    showButton(false, "500");
  }
}

void AbilitiesSelectScript::SelectAbility3() {
  previewOnly(2);
  abilitiesAmt = 200;
  if (isOwned(abilities, 2)) {
    setActive(testAdd2, true);
    showButton(true, "Upgraded");
  } else {
    setActive(testAdd2, false);
    showButton(false, "200");
  }
}

void AbilitiesSelectScript::SelectAbility4() {
  previewOnly(3);
  abilitiesAmt = 200;
  GameController* profile = GameController::instance.get();
  if (isOwned(abilities, 3)) {
    // Owned and equipped are separate states here: the button is lit only for the equipped
    // ability, and another owned one invites a selection.
    const bool chosen = profile && profile->abilities_Index == 3;
    showButton(chosen, chosen ? "Selected" : "Select?");
  } else {
    showButton(false, "200");
  }
}

void AbilitiesSelectScript::SelectAbilities() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  // Owned abilities are handled before the level and price tests, so equipping one is free and
  // needs no level.
  if (isOwned(abilities, currentAbilities)) {
    showButton(true, "Selected");
    profile->abilities_Index = currentAbilities;
    profile->SaveGameData();
    return;
  }
  if (currentAbilities == profile->abilities_Index) return;
  // Both conditions are tested before anything changes, so a refused purchase leaves coins and
  // ownership untouched. Having exactly the required level or price is enough: 500 coins buy a 500
  // coin ability and leave 0.
  if (playerLevel() < level_Count) return;
  if (profile->coinScore < abilitiesAmt) return;
  profile->coinScore -= abilitiesAmt;
  // Called after the subtraction so that the text shows the reduced balance.
  showCoins();
  showButton(true, "Selected");
  setOwned(abilities, currentAbilities);
  profile->abilities_Index = currentAbilities;
  // The list must contain the new ability before it is copied to the profile, and the profile must
  // be complete before it is saved.
  profile->abilities = abilities;
  profile->SaveGameData();
}

void AbilitiesTestScript::start() {
  // The bar starts empty each time; its fill is not read from the profile.
  if (kh::Image* bar = offenseContent.get()) bar->setFillAmount(0);
}

void AbilitiesTestScript::CompleteFillAmount() {
  const kh::Image* bar = offenseContent.get();
  // Assigns the state in both directions, so the marker is also hidden while the bar is below 1 or
  // absent.
  setActive(MaxedOut, bar && bar->fillAmount() >= 1);
}

void AbilitiesTestScript::IncreaseOffenseFill() {
  GameController* profile = GameController::instance.get();
  kh::Image* bar = offenseContent.get();
  if (!profile) return;
  if (bar && bar->fillAmount() >= 1) return;  // a full bar takes no more rubies
  // Each step costs 10 rubies and adds 0.2, so an empty bar fills in five steps for 50 rubies.
  // With 9 rubies nothing happens.
  if (profile->rubyScore < 10) return;
  profile->rubyScore -= 10;
  // Without a bar only its own step is skipped: the rubies are still taken and shown.
  if (bar) bar->setFillAmount(bar->fillAmount() + 0.2f);
  setText(rubyScoreText, kh::formatN0(profile->rubyScore));
}

namespace {
using A = AbilitiesSelectScript;
const kh::Registration<A> kUpgrades("AbilitiesSelectScript", [](auto& c) {
  // The working fields currentAbilities, abilitiesAmt and abilities are not registered; start and
  // the buttons fill them.
  c.field("available_Abilities", &A::available_Abilities)
      .field("level_Count", &A::level_Count)
      .field("selectedAbilitiesText", &A::selectedAbilitiesText)
      .field("coinScoreText", &A::coinScoreText)
      .field("CoinIcon", &A::CoinIcon)
      .field("selectbtn_Image", &A::selectbtn_Image)
      .field("button_Light", &A::button_Light)
      .field("button_Dark", &A::button_Dark)
      .field("LevelIndicatorOffense1", &A::LevelIndicatorOffense1)
      .field("LevelIndicatorOffense2", &A::LevelIndicatorOffense2)
      .field("LevelIndicatorOffense3", &A::LevelIndicatorOffense3)
      .field("LevelIndicatorOffense4", &A::LevelIndicatorOffense4)
      .field("LevelIndicatorOffense5", &A::LevelIndicatorOffense5)
      .field("testAdd", &A::testAdd)
      .field("testAdd2", &A::testAdd2)
      .op("SelectAbility1", &A::SelectAbility1)
      .op("SelectAbility2", &A::SelectAbility2)
      .op("SelectAbility3", &A::SelectAbility3)
      .op("SelectAbility4", &A::SelectAbility4)
      .op("SelectAbilities", &A::SelectAbilities);
});
using T = AbilitiesTestScript;
const kh::Registration<T> kFill("AbilitiesTestScript", [](auto& c) {
  c.field("offenseContent", &T::offenseContent)
      .field("rubyScoreText", &T::rubyScoreText)
      .field("MaxedOut", &T::MaxedOut)
      .op("IncreaseOffenseFill", &T::IncreaseOffenseFill);
});
}  // namespace
