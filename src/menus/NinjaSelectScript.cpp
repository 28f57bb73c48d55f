/*
 * Lets the player browse the ninjas, buy one with rubies and select it. currentIndex is the ninja
 * on view, the profile's selected_Index is the one in use, and the ninjas array is a working copy
 * of the profile's ownership flags. start loads that state, preview and NextNinja move the view
 * and refresh price, icons and button, and NinjaSelect acts on the ninja in view. A purchase marks
 * the working copy first, then writes it back to the profile and saves.
 */
#include "menus/NinjaSelectScript.h"

#include <array>

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

namespace {
// Indexed by ninja from 0, so SelectNinja20 shows entry 19 at 6000 rubies. Number and text are
// separate literals and have to be changed together. If kNinjas grew without a new row here, the
// extra entry would be zero-filled, with a null text.
constexpr std::array<NinjaSelectScript::Price, GameController::kNinjas> kPrices{{
    {0, "0"},        {100, "100"},    {250, "250"},    {500, "500"},    {750, "750"},
    {1000, "1,000"}, {1250, "1,250"}, {1500, "1,500"}, {1750, "1,750"}, {2000, "2,000"},
    {2250, "2,250"}, {2500, "2,500"}, {2750, "2,750"}, {3000, "3,000"}, {3500, "3,500"},
    {4000, "4,000"}, {4500, "4,500"}, {5000, "5,000"}, {5500, "5,500"}, {6000, "6,000"},
}};

}  // namespace

// An index outside the table gives a price of 0 instead of a read past the array.
NinjaSelectScript::Price NinjaSelectScript::price(int ninja) {
  if (ninja < 0 || ninja >= int(kPrices.size())) return {0, "0"};
  return kPrices[size_t(ninja)];
}

void NinjaSelectScript::start() {
  InitializeNinjas();
  CheckIfNinjaIsUnlocked();
}

// Takes the view back to the selected ninja. A stored index outside 0 to kNinjas - 1 falls back to
// 0, and a second check covers a scene list shorter than the profile's count. Without a profile
// the ownership copy stays as it was.
void NinjaSelectScript::InitializeNinjas() {
  GameController* profile = GameController::instance.get();
  currentIndex = profile ? profile->selected_Index : 0;
  if (currentIndex < 0 || currentIndex >= GameController::kNinjas) currentIndex = 0;
  for (auto& preview : available_Ninjas) setActive(preview, false);
  if (size_t(currentIndex) < available_Ninjas.size())
    setActive(available_Ninjas[size_t(currentIndex)], true);
  if (profile) ninjas = profile->ninjas;
}

// Works from currentIndex and the ownership copy, so InitializeNinjas has to run first. It sets
// only the button; the lock and ruby icons are left to the callers.
void NinjaSelectScript::CheckIfNinjaIsUnlocked() {
  GameController* profile = GameController::instance.get();
  if (!isOwned(ninjas, currentIndex))
    showButton(false, price(currentIndex).text);  // the previewed ninja's own price
  else if (profile && currentIndex == profile->selected_Index)
    showButton(true, "Selected");
  else
    showButton(false, "Select?");
}

// Shows the ninja first, so the figure changes even when the method returns early. For a locked
// ninja 4 it sets rubyAmt to 750, turns both icons on and puts "750" on the dark button.
void NinjaSelectScript::preview(int ninja) {
  showPreview(ninja);
  if (ninja != 0) rubyAmt = price(ninja).rubies;
  if (isOwned(ninjas, ninja)) {
    setActive(RubyIcon, false);
    setActive(LockIcon, false);
    GameController* profile = GameController::instance.get();
    if (profile && ninja == profile->selected_Index)
      showButton(true, "Selected");
    else
      showButton(false, "Select?");
    return;
  }
  // Ninja 0 is not offered for sale here, so the button and the icons stay as they were.
  if (ninja == 0) return;
  setActive(LockIcon, true);
  setActive(RubyIcon, true);
  showButton(false, price(ninja).text);
}

void NinjaSelectScript::NextNinja() {
  int count = int(available_Ninjas.size());
  // An empty list, or one longer than the profile's count, falls back to kNinjas, which keeps the
  // next index inside the price table. With 20 ninjas, index 19 steps to 20 and wraps to 0.
  if (count <= 0 || count > GameController::kNinjas) count = GameController::kNinjas;
  int next = currentIndex + 1;
  if (next >= count) next = 0;
  showPreview(next);
  // The price and the icons follow the ninja now shown, so a purchase charges this one.
  rubyAmt = price(next).rubies;
  bool locked = !isOwned(ninjas, next);
  setActive(LockIcon, locked);
  setActive(RubyIcon, locked);
  CheckIfNinjaIsUnlocked();
}

// An owned ninja is selected free of charge. For a locked one, every refusal returns before the
// profile or the display changes.
void NinjaSelectScript::NinjaSelect() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(ninjas, currentIndex)) {
    setActive(RubyIcon, false);
    setActive(LockIcon, false);
    showButton(true, "Selected");
    profile->selected_Index = currentIndex;
    profile->SaveGameData();
    return;
  }
  // Always the previewed ninja's price, whichever way it came to be previewed.
  rubyAmt = price(currentIndex).rubies;
  if (currentIndex == profile->selected_Index) return;
  // One level_Count gates all the locked ninjas, whatever their price.
  if (playerLevel() < level_Count) return;
  // An exact balance is enough: 1000 rubies buy the ninja priced 1000 and leave 0.
  if (profile->rubyScore < rubyAmt) return;

  profile->rubyScore -= rubyAmt;
  if (kh::Text* t = rubyScoreText.get()) t->text = kh::formatN0(profile->rubyScore);
  showButton(true, "Selected");
  setOwned(ninjas, currentIndex);
  setActive(RubyIcon, false);
  setActive(LockIcon, false);
  profile->selected_Index = currentIndex;
  // The whole array is copied back after the new flag is set, and the save comes last so that
  // balance, ownership and selection are stored together.
  profile->ninjas = ninjas;
  profile->SaveGameData();
}

// Hides the old figure while currentIndex still points at it. The casts to size_t turn a negative
// index into a huge one, so a single comparison rejects both ends of the range.
void NinjaSelectScript::showPreview(int ninja) {
  if (size_t(currentIndex) < available_Ninjas.size())
    setActive(available_Ninjas[size_t(currentIndex)], false);
  currentIndex = ninja;
  if (size_t(ninja) < available_Ninjas.size()) setActive(available_Ninjas[size_t(ninja)], true);
}

void NinjaSelectScript::showButton(bool light, std::string label) {
  if (kh::Image* img = selectbtn_Image.get()) img->sprite = light ? button_Light : button_Dark;
  if (kh::Text* t = selectedText.get()) t->text = std::move(label);
}

namespace {
// Registered names follow the method names exactly, including the odd SelectNinja011.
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
