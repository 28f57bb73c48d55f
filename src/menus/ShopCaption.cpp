/*
 * Works out afresh on each update what the panel says about the previewed item. The catalogue name
 * and the previewed index lead to the item's state, buyState sorts that into one of five cases,
 * and stateLine puts the case into words. The text colour, the ring and the button follow the same
 * case, so they agree with each other. No result is kept between updates, so a changed balance or
 * level shows at the next one.
 */
#include "menus/ShopCaption.h"

#include "menus/CatalogueState.h"
#include "menus/ItemInfo.h"
#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

namespace {

// The buy button's state lines.
using kh::textKey;
constexpr std::string_view kAffordable = textKey("You can buy it.");
constexpr std::string_view kMissingCoins = textKey("{n} more coins needed");
// One missing coin or ruby has its own key, because the {n} lines are worded in the plural.
constexpr std::string_view kMissingCoin = textKey("1 more coin needed");
constexpr std::string_view kMissingRubies = textKey("{n} more rubies needed");
constexpr std::string_view kMissingRuby = textKey("1 more ruby needed");
constexpr std::string_view kBelowLevel = textKey("Reach level {n} to buy it.");
constexpr std::string_view kMeantForLevel = textKey("Meant for level {n}, yet yours to buy.");

constexpr kh::Color kAffordableRing{0.35f, 0.85f, 0.45f, 1}, kShortRing{0.95f, 0.4f, 0.4f, 1},
    kLevelRing{0.7f, 0.75f, 0.95f, 1};
constexpr kh::Color kAffordableText{0.6f, 1, 0.65f, 1}, kShortText{1, 0.62f, 0.58f, 1},
    kLevelText{0.78f, 0.78f, 0.85f, 1};

}  // namespace

ShopCaption::BuyState ShopCaption::buyState(std::string_view name, int item) {
  const Catalogue c = catalogueNamed(name);
  const ItemState s = itemState(c, item);
  // A negative index counts as owned, which hides the state line and the ring when nothing is
  // previewed.
  if (item < 0 || s.owned) return BuyState::Owned;
  const bool below = s.level > playerLevel();
  // A blocking level wins over a missing price, so an item that fails both tests reports the
  // level.
  if (below && s.levelBlocks) return BuyState::BelowLevel;
  if (balance(s.rubies) < s.price) return BuyState::Short;
  // The price is covered by now; a level that does not block changes the wording and colour, not
  // whether the item can be bought.
  return below ? BuyState::MeantForLevel : BuyState::Affordable;
}

std::string ShopCaption::stateLine(std::string_view name, int item) {
  const ItemState s = itemState(catalogueNamed(name), item);
  switch (buyState(name, item)) {
    case BuyState::Owned:
      return {};
    case BuyState::Affordable:
      return std::string(kAffordable);
    case BuyState::BelowLevel:
      return kh::fillIn(kBelowLevel, {{"n", std::to_string(s.level)}});
    case BuyState::MeantForLevel:
      return kh::fillIn(kMeantForLevel, {{"n", std::to_string(s.level)}});
    case BuyState::Short: {
      // Short means the balance is below the price, so at least 1 is missing: a price of 500 with
      // 380 coins gives "120 more coins needed", and with 499 the singular line.
      const int missing = s.price - balance(s.rubies);
      if (missing == 1) return std::string(s.rubies ? kMissingRuby : kMissingCoin);
      return kh::fillIn(s.rubies ? kMissingRubies : kMissingCoins, {{"n", kh::formatN0(missing)}});
    }
  }
  return {};
}

void ShopCaption::update() {
  const Catalogue c = catalogueNamed(catalogue);
  const int item = previewedItem(c);
  const ItemInfo info = itemInfo(c, item);
  setText(nameText, info.name);
  setText(lineText, info.line);
  const BuyState state = buyState(catalogue, item);
  if (kh::Text* t = stateText.get()) {
    t->object().setActive(state != BuyState::Owned);
    t->text = stateLine(catalogue, item);
    // The last colour serves both level cases. Owned gets it too, but its text is hidden.
    t->color = state == BuyState::Affordable ? kAffordableText
               : state == BuyState::Short    ? kShortText
                                             : kLevelText;
  }
  if (kh::Image* ring = stateRing.get()) {
    ring->object().setActive(state != BuyState::Owned);
    ring->color = state == BuyState::Affordable ? kAffordableRing
                  : state == BuyState::Short    ? kShortRing
                                                : kLevelRing;
  }
  // A button short of the price stays pressable; a blocking level alone disables it.
  if (kh::Button* b = buyButton.get()) b->interactable = state != BuyState::BelowLevel;
  const ItemState s = itemState(c, item);
  // Marks are matched to items by position, so their order must be the catalogue's. An index of -1
  // matches none and switches them all off.
  for (size_t k = 0; k < previewMarks.size(); ++k)
    setActive(previewMarks[k], int(k) == item && !(s.owned && s.selected));
}

namespace {
const kh::Registration<ShopCaption> kShopCaption("ShopCaption", [](auto& c) {
  c.field("catalogue", &ShopCaption::catalogue)
      .field("nameText", &ShopCaption::nameText)
      .field("lineText", &ShopCaption::lineText)
      .field("stateText", &ShopCaption::stateText)
      .field("stateRing", &ShopCaption::stateRing)
      .field("buyButton", &ShopCaption::buyButton)
      .field("previewMarks", &ShopCaption::previewMarks);
});
}  // namespace
