/*
 * Declares the ninja panel, whose operations are thin calls into a CatalogueShop that shop()
 * builds anew each time. What lasts between those calls is kept here: the previewed index, the
 * ownership flags and the current price. awake registers the panel as the shared instance, and
 * start then opens it and shows its state.
 */
#pragma once

#include <vector>

#include "menus/CatalogueShop.h"
#include "platform/Components.h"
#include "profile/GameData.h"

// The ninja panel: previews the ninjas, buys locked ones with rubies behind a level gate and
// selects the ninja that runs.
class NinjaSelectScript : public kh::Behaviour {
 public:
  static inline kh::Ref<NinjaSelectScript> instance;

  std::vector<kh::Ref<kh::Object>> available_Ninjas;
  kh::Ref<kh::Text> selectedText;
  kh::Ref<kh::Text> rubyScoreText;
  kh::Ref<kh::Object> RubyIcon;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;
  kh::Ref<kh::Object> LockIcon;
  // Handed to the shop on selection, as the level gate of a purchase.
  int level_Count = 0;
  // Follows the previewed ninja; NinjaSelect sets it again before an unowned one is bought.
  int rubyAmt = 0;

  // Price of a ninja in rubies and its price text; ninja 0 comes free with every profile.
  static CataloguePrice price(int ninja) { return kRules.price(ninja); }
  static const CatalogueRules kRules;

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeNinjas() { shop().open(); }
  void CheckIfNinjaIsUnlocked() { shop().showState(); }
  void NextNinja();
  void NinjaSelect();

  // The operations count from 1 and the catalogue from 0: SelectNinja1 previews index 0 and
  // SelectNinja20 index 19.
  void SelectNinja1() { shop().preview(0); }
  void SelectNinja2() { shop().preview(1); }
  void SelectNinja3() { shop().preview(2); }
  void SelectNinja4() { shop().preview(3); }
  void SelectNinja5() { shop().preview(4); }
  void SelectNinja6() { shop().preview(5); }
  void SelectNinja7() { shop().preview(6); }
  void SelectNinja8() { shop().preview(7); }
  void SelectNinja9() { shop().preview(8); }
  void SelectNinja10() { shop().preview(9); }
  void SelectNinja011() { shop().preview(10); }
  void SelectNinja12() { shop().preview(11); }
  void SelectNinja13() { shop().preview(12); }
  void SelectNinja14() { shop().preview(13); }
  void SelectNinja15() { shop().preview(14); }
  void SelectNinja16() { shop().preview(15); }
  void SelectNinja17() { shop().preview(16); }
  void SelectNinja18() { shop().preview(17); }
  void SelectNinja19() { shop().preview(18); }
  void SelectNinja20() { shop().preview(19); }

  int previewed() const { return currentIndex; }

 private:
  CatalogueShop shop();

  int currentIndex = 0;
  // The panel's ownership flags, which NextNinja and NinjaSelect test before showing or setting a
  // price.
  BoolArray ninjas;
};
