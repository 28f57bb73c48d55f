/*
 * Redraws the badges of a catalogue's tiles from the item states, at the start and again at each
 * update, so a purchase or a level gained shows without any notification. The catalogue's size
 * sets the number of tiles, not the length of the lists.
 */
#include "menus/CatalogueTiles.h"

#include "menus/CatalogueState.h"
#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

namespace {
template <class T>
const kh::Ref<T>& at(const std::vector<kh::Ref<T>>& list, size_t i) {
  // The function returns a reference, so the empty one must outlive the call; a temporary would
  // dangle.
  static const kh::Ref<T> none;
  return i < list.size() ? list[i] : none;
}

void show(const kh::Ref<kh::Text>& t, bool active, std::string s) {
  if (kh::Text* p = t.get()) {
    p->object().setActive(active);
    // A hidden label keeps its old text, which is replaced when it is shown again.
    if (active && p->text != s) p->text = std::move(s);
  }
}
}  // namespace

void CatalogueTiles::Refresh() {
  Catalogue c = catalogueNamed(catalogue);
  const int level = playerLevel();
  for (int i = 0; i < catalogueSize(c); ++i) {
    const size_t k = size_t(i);
    const ItemState s = itemState(c, i);
    setActive(at(frames, k), s.owned && s.selected);
    show(at(marks, k), s.owned, s.selected ? "Selected" : "Owned");
    setActive(at(locks, k), !s.owned);
    // A level that blocks a purchase says nothing once the item is bought.
    const bool levelShown = s.level > level && (!s.owned || !s.levelBlocks);
    // At player level 5, an item asking for level 7 shows "Lv7". Once bought, a ninja drops the
    // badge because its level blocks buying, while a defense ability keeps it until level 7.
    show(at(levels, k), levelShown, "Lv" + std::to_string(s.level));
    show(at(prices, k), !s.owned, kh::formatN0(s.price));
    if (kh::Image* icon = at(priceIcons, k).get()) {
      icon->object().setActive(!s.owned);
      icon->sprite = s.rubies ? rubySprite : coinSprite;
    }
  }
}

namespace {
const kh::Registration<CatalogueTiles> kTiles("CatalogueTiles", [](auto& c) {
  c.field("catalogue", &CatalogueTiles::catalogue)
      .field("locks", &CatalogueTiles::locks)
      .field("levels", &CatalogueTiles::levels)
      .field("prices", &CatalogueTiles::prices)
      .field("priceIcons", &CatalogueTiles::priceIcons)
      .field("marks", &CatalogueTiles::marks)
      .field("frames", &CatalogueTiles::frames)
      .field("coinSprite", &CatalogueTiles::coinSprite)
      .field("rubySprite", &CatalogueTiles::rubySprite)
      .op("Refresh", &CatalogueTiles::Refresh);
});
}  // namespace
