/*
 * Shows one shuriken at a time in the shop panel and sells or selects the one on show. The
 * numbered operations go through preview(), which sets currentIndex2 and shurikenAmt;
 * SelectShuriken() later acts on those two, so its result depends on the preview before it.
 * Ownership is read from a local copy of the profile's flags, filled by InitializeShurikens() and
 * copied back on a purchase. Coins, flags and selection are put into the profile before it is
 * saved.
 */
#include "menus/ShurikenSelectScript.h"

#include <array>

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"

using namespace kh::refs;

namespace {
// Indexed by the zero-based shuriken number. The charged amount and the shown text are separate
// literals, so a price change has to touch both. Raising kShurikens without adding rows would
// leave the extra entries with price 0 and a null text.
constexpr std::array<ShurikenSelectScript::Price, GameController::kShurikens> kPrices{{
    {0, "0"},          {500, "500"},      {750, "750"},      {1000, "1,000"},   {2000, "2,000"},
    {3000, "3,000"},   {4000, "4,000"},   {5500, "5,500"},   {6500, "6,500"},   {7000, "7,000"},
    {8500, "8,500"},   {10000, "10,000"}, {12500, "12,500"}, {15000, "15,000"}, {17500, "17,500"},
    {20000, "20,000"}, {22500, "22,500"}, {25000, "25,000"}, {27500, "27,500"}, {30000, "30,000"},
    {32500, "32,500"}, {35000, "35,000"},
}};

}  // namespace

// An index outside the table gives {0, "0"} instead of reading past the array; price(3) gives 1000
// and "1,000".
ShurikenSelectScript::Price ShurikenSelectScript::price(int shuriken) {
  if (shuriken < 0 || shuriken >= int(kPrices.size())) return {0, "0"};
  return kPrices[size_t(shuriken)];
}

// InitializeShurikens() has to come first: it sets the index and the ownership flags that the
// button check reads.
void ShurikenSelectScript::start() {
  shurikenAmt = 10;
  InitializeShurikens();
  CheckIfShurikenIsUnlocked();
}

// Puts the panel back on the profile's selected shuriken and refreshes the local ownership copy.
// Without a profile it shows shuriken 0 and keeps the flags it already had.
void ShurikenSelectScript::InitializeShurikens() {
  GameController* profile = GameController::instance.get();
  currentIndex2 = profile ? profile->selected_Index2 : 0;
  // A selection outside 0 to kShurikens - 1 falls back to 0, because the index is used below and
  // in later ownership checks.
  if (currentIndex2 < 0 || currentIndex2 >= GameController::kShurikens) currentIndex2 = 0;
  // Hides the whole list first, so that one preview at most is left visible whatever was active
  // before.
  for (auto& preview : available_Shurikens) setActive(preview, false);
  if (size_t(currentIndex2) < available_Shurikens.size())
    setActive(available_Shurikens[size_t(currentIndex2)], true);
  if (profile) shurikens = profile->shurikens;
}

void ShurikenSelectScript::CheckIfShurikenIsUnlocked() {
  GameController* profile = GameController::instance.get();
  if (!isOwned(shurikens, currentIndex2))
    showButton(false, "10");
  else if (profile && currentIndex2 == profile->selected_Index2)
    showButton(true, "Selected");
  else
    showButton(false, "Select?");
}

void ShurikenSelectScript::preview(int shuriken) {
  // The cast turns a negative index into a huge one, so this single comparison rejects both ends;
  // the list may also be shorter than the price table.
  if (size_t(currentIndex2) < available_Shurikens.size())
    setActive(available_Shurikens[size_t(currentIndex2)], false);
  currentIndex2 = shuriken;
  if (size_t(shuriken) < available_Shurikens.size())
    setActive(available_Shurikens[size_t(shuriken)], true);
  if (shuriken != 0) shurikenAmt = price(shuriken).coins;
  // An owned shuriken needs no price or lock; the light button marks only the one selected in the
  // profile, not merely the one on show.
  if (isOwned(shurikens, shuriken)) {
    setActive(CoinIcon, false);
    setActive(LockIcon, false);
    GameController* profile = GameController::instance.get();
    if (profile && shuriken == profile->selected_Index2)
      showButton(true, "Selected");
    else
      showButton(false, "Select?");
    return;
  }
  if (shuriken == 0) return;
  showButton(false, price(shuriken).text);
  setActive(LockIcon, true);
  setActive(CoinIcon, true);
}

// Selects an owned shuriken at once. An unowned one is bought first, which needs enough coins; a
// refused purchase returns with nothing changed or saved.
void ShurikenSelectScript::SelectShuriken() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (isOwned(shurikens, currentIndex2)) {
    setActive(LockIcon, false);
    setActive(CoinIcon, false);
    showButton(true, "Selected");
    profile->selected_Index2 = currentIndex2;
    profile->SaveGameData();
    return;
  }
  if (currentIndex2 == profile->selected_Index2) return;
  // Having exactly the price is enough: 500 coins buy the 500-coin shuriken and leave 0.
  if (profile->coinScore < shurikenAmt) return;

  profile->coinScore -= shurikenAmt;
  if (kh::Text* t = coinScoreText.get()) t->text = kh::formatN0(profile->coinScore);
  showButton(true, "Selected");
  // Marks the local copy before it is copied to the profile below; in the other order the saved
  // flags would lack the new shuriken.
  setOwned(shurikens, currentIndex2);
  setActive(LockIcon, false);
  setActive(CoinIcon, false);
  profile->selected_Index2 = currentIndex2;
  // Replaces the profile's whole set of flags, not just one entry, so the local copy must be up to
  // date by now.
  profile->shurikens = shurikens;
  profile->SaveGameData();
}

void ShurikenSelectScript::showButton(bool light, std::string label) {
  if (kh::Image* img = selectbtn_Image.get()) img->sprite = light ? button_Light : button_Dark;
  if (kh::Text* t = selectedShurikenText.get()) t->text = std::move(label);
}

namespace {
// Operations are registered under these exact strings, including the spelling of numbers 7 and 8,
// so renaming one breaks whatever calls it by name.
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
