/*
 * Lets the player browse the offense abilities, buy one with coins and select it. start loads the
 * selection and ownership flags from the profile and hides the lock icons whose level is reached.
 * The numbered Offense methods all go through preview, which moves currentOffense and sets
 * coinAmt, and SelectOffense then works with those two values. A purchase updates the local
 * ownership copy, writes it back to the profile and saves.
 */
#include "menus/OffenseCatalogue.h"

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

// The position is the ability's index, and prices don't rise steadily: ability 4 costs 1500 and
// ability 5 costs 1200. Sorting the rows would move prices to other abilities.
const OffenseSelectionScript::Price OffenseSelectionScript::kPrices[15] = {
    {0, ""},         {300, "300"},    {600, "600"},    {900, "900"},    {1500, "1,500"},
    {1200, "1,200"}, {1800, "1,800"}, {2400, "2,400"}, {3000, "3,000"}, {4000, "4,000"},
    {3600, "3,600"}, {4200, "4,200"}, {4800, "4,800"}, {5400, "5,400"}, {6000, "6,000"}};

// The order has to match the icon list in lockIcon. Levels don't rise steadily either: check 3
// needs level 12 and check 4 needs 11.
const int OffenseSelectionScript::kLockLevels[14] = {3,  6,  9,  12, 11, 13, 15,
                                                     17, 19, 18, 20, 22, 24, 26};

// InitializeOffense comes first because the button check reads the index and ownership flags it
// loads. The lock checks run only from here, so a level gained later doesn't hide an icon until
// start runs again.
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

void OffenseSelectionScript::showButton(bool light, const char* label) {
  setSprite(selectbtn_Image, light ? button_Light : button_Dark);
  setText(selectedText, label);
}

// Hides all previews before showing the selected one, whatever the scene left active. Without a
// profile nothing changes.
void OffenseSelectionScript::InitializeOffense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  currentOffense = profile->offense_Index;
  for (auto& o : available_Offense) setActive(o, false);
  setActive(entry(available_Offense, currentOffense), true);
  offense = profile->offense;
}

// start calls this right after InitializeOffense, when currentOffense equals the profile's
// selection, so an owned ability gets the light button with "Selected".
void OffenseSelectionScript::CheckIfOffenseIsUnlocked() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(offense, currentOffense))
    showButton(currentOffense == profile->offense_Index,
               currentOffense == profile->offense_Index ? "Selected" : "Selected?");
  else
    showButton(false, "0");
}

// Returns the address of the member itself, so the pointer stays usable after the local array is
// gone. The check must lie in 0 to 13, as nothing tests it here. Check 4, for example, is
// rLockIcon1.
kh::Ref<kh::Object>* OffenseSelectionScript::lockIcon(int check) {
  kh::Ref<kh::Object>* icons[14] = {&bLockIcon1, &bLockIcon2, &bLockIcon3, &bLockIcon4, &rLockIcon1,
                                    &rLockIcon2, &rLockIcon3, &rLockIcon4, &rLockIcon5, &pLockIcon1,
                                    &pLockIcon2, &pLockIcon3, &pLockIcon4, &pLockIcon5};
  return icons[check];
}

// At level 12 the checks 0 to 4, which need 3, 6, 9, 12 and 11, hide their icons, while check 5
// needs 13 and keeps its icon.
void OffenseSelectionScript::lockCheck(int check) {
  // An icon that the level has reached goes; the others stay as the scene has them.
  if (playerLevel() >= kLockLevels[check]) setActive(*lockIcon(check), false);
}

// The method names count from 1 and the checks from 0, so Locked5 runs check 4.
void OffenseSelectionScript::Locked1() { lockCheck(0); }
void OffenseSelectionScript::Locked2() { lockCheck(1); }
void OffenseSelectionScript::Locked3() { lockCheck(2); }
void OffenseSelectionScript::Locked4() { lockCheck(3); }
void OffenseSelectionScript::Locked5() { lockCheck(4); }
void OffenseSelectionScript::Locked6() { lockCheck(5); }
void OffenseSelectionScript::Locked7() { lockCheck(6); }
void OffenseSelectionScript::Locked8() { lockCheck(7); }
void OffenseSelectionScript::Locked9() { lockCheck(8); }
void OffenseSelectionScript::Locked10() { lockCheck(9); }
void OffenseSelectionScript::Locked11() { lockCheck(10); }
void OffenseSelectionScript::Locked12() { lockCheck(11); }
void OffenseSelectionScript::Locked13() { lockCheck(12); }
void OffenseSelectionScript::Locked14() { lockCheck(13); }

// The index goes into kPrices unchecked; the Offense methods below pass only 0 to 14. A locked
// ability 5 sets coinAmt to 1200, shows the coin icon and puts "1,200" on the dark button.
void OffenseSelectionScript::preview(int index) {
  // The old preview is hidden before currentOffense is overwritten, since that index is what finds
  // it.
  setActive(entry(available_Offense, currentOffense), false);
  currentOffense = index;
  setActive(entry(available_Offense, index), true);
  GameController* profile = GameController::instance.get();
  const bool owned = isOwned(offense, index);
  // The first ability is owned from the start and has no price of its own.
  if (index == 0 && !owned) return;
  if (index != 0) coinAmt = kPrices[index].coins;
  if (owned) {
    setActive(CoinIcon, false);
    // Without a profile no ability counts as selected, so an owned one reads "Select?".
    const bool selected = profile && index == profile->offense_Index;
    showButton(selected, selected ? "Selected" : "Select?");
  } else {
    setActive(CoinIcon, true);
    showButton(false, kPrices[index].text);
  }
}

// Each method previews the index one below its number; Offense6A follows the same count and shows
// index 5.
void OffenseSelectionScript::Offense1() { preview(0); }
void OffenseSelectionScript::Offense2() { preview(1); }
void OffenseSelectionScript::Offense3() { preview(2); }
void OffenseSelectionScript::Offense4() { preview(3); }
void OffenseSelectionScript::Offense5() { preview(4); }
void OffenseSelectionScript::Offense6A() { preview(5); }
void OffenseSelectionScript::Offense7() { preview(6); }
void OffenseSelectionScript::Offense8() { preview(7); }
void OffenseSelectionScript::Offense9() { preview(8); }
void OffenseSelectionScript::Offense10() { preview(9); }
void OffenseSelectionScript::Offense11() { preview(10); }
void OffenseSelectionScript::Offense12() { preview(11); }
void OffenseSelectionScript::Offense13() { preview(12); }
void OffenseSelectionScript::Offense14() { preview(13); }
void OffenseSelectionScript::Offense15() { preview(14); }

// Selecting an owned ability costs nothing and is saved at once. Buying one also selects it.
void OffenseSelectionScript::SelectOffense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(offense, currentOffense)) {
    setActive(CoinIcon, false);
    showButton(true, "Selected");
    profile->offense_Index = currentOffense;
    profile->SaveGameData();
    return;
  }
  // Right after start the ability in view is the profile's selection, so a locked one stops here,
  // before coinAmt has been set by a preview.
  if (currentOffense == profile->offense_Index) return;
  // No player level is tested, only the balance: with a price of 1200, 1200 coins are enough and
  // 1199 are not.
  if (profile->coinScore < coinAmt) return;
  profile->coinScore -= coinAmt;
  setText(coinScoreText, kh::formatN0(profile->coinScore));
  showButton(true, "Selected");
  setOwned(offense, currentOffense);  // the profile's own array, grown if it is short
  setActive(CoinIcon, false);
  profile->offense_Index = currentOffense;
  // The profile gets the updated flags before the save, so the coins spent and the ability gained
  // are stored together.
  profile->offense = offense;
  profile->SaveGameData();
}

namespace {
using O = OffenseSelectionScript;
// The Locked methods are not registered as operations; start calls them directly.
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
