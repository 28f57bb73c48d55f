/*
 * Runs the defense page on three pieces of state: the previewed index, the ruby price last
 * previewed and the ownership flags taken from the profile. start loads the index and flags first,
 * since the button state and later previews depend on them, and then hides the lock icons the
 * player has outgrown. A DefenseN button changes only the preview; SelectDefense is the step that
 * spends rubies, changes the profile and saves it.
 */
#include "menus/DefenseCatalogue.h"

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

// Indexed by ability. The number is what gets charged and the text is what the button shows, so
// the two must be changed together.
const DefenseSelectionScript::Price DefenseSelectionScript::kPrices[9] = {
    {0, "0"},        {100, "100"},    {300, "300"},    {500, "500"},   {1000, "1,000"},
    {1250, "1,250"}, {1500, "1,500"}, {2000, "2,000"}, {2500, "2,500"}};

// Entry k belongs to ability k + 1, so ability 1 goes with level 4 and ability 7 with level 22.
// Abilities 0 and 8 have no lock icon.
const int DefenseSelectionScript::kLockLevels[7] = {4, 7, 10, 13, 16, 19, 22};

void DefenseSelectionScript::start() {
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

void DefenseSelectionScript::showButton(bool light, const char* label) {
  setSprite(selectbtn_Image, light ? button_Light : button_Dark);
  setText(selectedText, label);
}

// Hides every preview object before showing the selected one, so exactly the profile's choice is
// visible whatever the scene had active. Without a profile the page keeps its defaults.
void DefenseSelectionScript::InitializeDefense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  currentDefense = profile->defense_Index;
  for (auto& o : available_Defense) setActive(o, false);
  setActive(entry(available_Defense, currentDefense), true);
  defense = profile->defense;
}

void DefenseSelectionScript::CheckIfDefenseIsUnlocked() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(defense, currentDefense))
    showButton(currentDefense == profile->defense_Index,
               currentDefense == profile->defense_Index ? "Selected" : "Selected?");
  else
    showButton(false, "5");
}

// Takes a position from 0 to 6, not an ability index: check 1 hides dLockIcon2 from level 7 on. It
// only hides icons and never shows one again. The level is a hint, as SelectDefense does not test
// it.
void DefenseSelectionScript::lockCheck(int check) {
  const kh::Ref<kh::Object>* icons[7] = {&dLockIcon1, &dLockIcon2, &dLockIcon3, &dLockIcon4,
                                         &dLockIcon5, &dLockIcon6, &dLockIcon7};
  if (playerLevel() >= kLockLevels[check]) setActive(*icons[check], false);
}

void DefenseSelectionScript::Locked1() { lockCheck(0); }
void DefenseSelectionScript::Locked2() { lockCheck(1); }
void DefenseSelectionScript::Locked3() { lockCheck(2); }
void DefenseSelectionScript::Locked4() { lockCheck(3); }
void DefenseSelectionScript::Locked5() { lockCheck(4); }
void DefenseSelectionScript::Locked6() { lockCheck(5); }
void DefenseSelectionScript::Locked7() { lockCheck(6); }

void DefenseSelectionScript::preview(int index) {
  // The old object must be hidden while currentDefense still names it; after the assignment its
  // index is lost and two previews would stay visible.
  setActive(entry(available_Defense, currentDefense), false);
  currentDefense = index;
  setActive(entry(available_Defense, index), true);
  // SelectDefense charges this stored amount, so it has to follow the preview. Previewing ability
  // 3 sets it to 500.
  if (index != 0) rubyAmt = kPrices[index].rubies;  // the first ability has no price of its own
  GameController* profile = GameController::instance.get();
  if (isOwned(defense, index)) {
    setActive(RubyIcon, false);
    // Without a profile nothing counts as selected, so an owned ability gets the dark button.
    const bool selected = profile && index == profile->defense_Index;
    showButton(selected, selected ? "Selected" : "Select?");
  } else {
    setActive(RubyIcon, true);
    showButton(false, kPrices[index].text);
  }
}

void DefenseSelectionScript::Defense0() { preview(0); }
void DefenseSelectionScript::Defense1() { preview(1); }
void DefenseSelectionScript::Defense2() { preview(2); }
void DefenseSelectionScript::Defense3() { preview(3); }
void DefenseSelectionScript::Defense4() { preview(4); }
void DefenseSelectionScript::Defense5() { preview(5); }
void DefenseSelectionScript::Defense6() { preview(6); }
void DefenseSelectionScript::Defense7A() { preview(7); }
void DefenseSelectionScript::Defense8() { preview(8); }

// Handles both uses of the button. An owned ability is selected at no cost; one not owned is
// bought and selected in the same press. Both ways end in a save.
void DefenseSelectionScript::SelectDefense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(defense, currentDefense)) {
    setActive(RubyIcon, false);
    showButton(true, "Selected");
    profile->defense_Index = currentDefense;
    profile->SaveGameData();
    return;
  }
  if (currentDefense == profile->defense_Index) return;
  // Too few rubies end the call before anything has changed. With ability 2 at 300, a balance of
  // 299 stops here, while 350 goes on and leaves 50.
  if (profile->rubyScore < rubyAmt) return;
  profile->rubyScore -= rubyAmt;
  setText(rubyScoreText, kh::formatN0(profile->rubyScore));
  showButton(true, "Selected");
  setOwned(defense, currentDefense);  // ability 8 grows the shared flags to nine
  setActive(RubyIcon, false);
  profile->defense_Index = currentDefense;
  profile->defense = defense;
  // Saving comes last, once the balance, flags and index are all set, so the payment is not saved
  // without the ability it bought.
  profile->SaveGameData();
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
