/*
 * Runs a select/buy panel on the fields its behaviour lends it. Opening takes the profile's item
 * and flags, a preview moves the current item and notes its price, and selecting charges that
 * noted price before the choice goes back to the profile.
 */
#include "menus/CatalogueShop.h"

#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

CataloguePrice CatalogueRules::price(int item) const {
  // An index outside the table, negative ones included, gives a zero price instead of reading past
  // the span.
  if (item < 0 || size_t(item) >= prices.size()) return {0, "0"};
  return prices[size_t(item)];
}

void CatalogueShop::open() {
  GameController* profile = GameController::instance.get();
  if (!profile && !rules.opensWithoutProfile) return;
  current = profile ? profile->*rules.selected : 0;
  // A stored index beyond the price table falls back to item 0.
  if (current < 0 || size_t(current) >= rules.prices.size()) current = 0;
  for (auto& p : previews) setActive(p, false);
  setActive(entry(previews, current), true);
  if (profile) flags = profile->*rules.owned;
}

void CatalogueShop::showState() {
  GameController* profile = GameController::instance.get();
  if (!profile && !rules.opensWithoutProfile) return;
  if (!isOwned(flags, current))
    showButton(false, rules.lockedText ? rules.lockedText : rules.price(current).text);
  else if (profile && current == profile->*rules.selected)
    showButton(true, "Selected");
  else
    showButton(false, rules.ownedText);
}

void CatalogueShop::showPreview(int item) {
  // The old preview is hidden while current still names it; once current is overwritten, nothing
  // would say which object to hide.
  setActive(entry(previews, current), false);
  current = item;
  setActive(entry(previews, item), true);
}

void CatalogueShop::preview(int item) {
  showPreview(item);
  const bool owned = isOwned(flags, item);
  // The first item is owned from the start and has no price of its own.
  if (item == 0 && !owned && rules.firstNeedsOwning) return;
  if (item != 0) amount = rules.price(item).amount;
  showPriceIcons(!owned);
  if (owned) {
    GameController* profile = GameController::instance.get();
    const bool selected = profile && item == profile->*rules.selected;
    showButton(selected, selected ? "Selected" : "Select?");
  } else {
    showButton(false, rules.price(item).text);
  }
}

void CatalogueShop::select(int levelNeeded) {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (!isOwned(flags, current)) {
    if (current == profile->*rules.selected) return;
    // Level and balance are both checked before anything changes, so a refusal leaves the profile
    // as it was. With an amount of 500, a balance of 499 is refused and one of 500 goes down to 0.
    if (playerLevel() < levelNeeded) return;
    int& balance = profile->*rules.balance;
    if (balance < amount) return;
    balance -= amount;
    setText(balanceText, kh::formatN0(balance));
    setOwned(flags, current);  // the profile's own array, grown if it is short
    profile->*rules.owned = flags;
  }
  showPriceIcons(false);
  showButton(true, "Selected");
  profile->*rules.selected = current;
  // Saved last, so that one save covers the balance, the flags and the selection.
  profile->SaveGameData();
}

void CatalogueShop::showPriceIcons(bool shown) {
  if (shown && padlock) setActive(*padlock, true);
  setActive(currencyIcon, shown);
  if (!shown && padlock) setActive(*padlock, false);
}

void CatalogueShop::showButton(bool lightSprite, const char* label) {
  setSprite(button, lightSprite ? light : dark);
  setText(buttonText, label);
}

void hideReachedLock(kh::Ref<kh::Object>& icon, int level) {
  if (playerLevel() >= level) setActive(icon, false);
}
