#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"

// Keeps the badges of a catalogue's tiles up to date: a frame and "Selected" on the item in
// use, "Owned" on the others bought, and on the rest a padlock and the price with its currency
// icon; the level asked for while the player is below it (on an item bought too where the
// level is only a hint, beside the page's level lock icon, which the page itself keeps). The
// lists run in parallel, one entry a tile; a missing entry is skipped.
class CatalogueTiles : public kh::Behaviour {
 public:
  std::string catalogue;  // "ninja", "shuriken", "offense" or "defense"
  std::vector<kh::Ref<kh::Object>> locks;
  std::vector<kh::Ref<kh::Text>> levels;
  std::vector<kh::Ref<kh::Text>> prices;
  std::vector<kh::Ref<kh::Image>> priceIcons;
  std::vector<kh::Ref<kh::Text>> marks;
  std::vector<kh::Ref<kh::Object>> frames;
  kh::SpriteRef coinSprite;
  kh::SpriteRef rubySprite;

  void start() override { Refresh(); }
  void update() override { Refresh(); }
  void Refresh();
};
