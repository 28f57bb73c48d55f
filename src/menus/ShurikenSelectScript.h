/*
 * Gives the shuriken panel its button operations, each a single call on a shop made for that call.
 * The numbered operations change which shuriken is previewed, and SelectShuriken then acts on that
 * one, so a preview comes before a purchase or a selection. The widgets are public because they
 * are registered as fields by name.
 */
#pragma once

#include <vector>

#include "menus/CatalogueShop.h"
#include "platform/Components.h"
#include "profile/GameData.h"

// The shuriken panel: previews the shurikens, buys locked ones with coins and selects the
// shuriken the ninja throws.
class ShurikenSelectScript : public kh::Behaviour {
 public:
  // Filled through MakeInstance when a panel awakes, so it must not be relied on before that.
  static inline kh::Ref<ShurikenSelectScript> instance;

  std::vector<kh::Ref<kh::Object>> available_Shurikens;
  kh::Ref<kh::Text> selectedShurikenText;
  kh::Ref<kh::Text> coinScoreText;
  kh::Ref<kh::Object> CoinIcon;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;
  kh::Ref<kh::Object> LockIcon;

  // Price of a shuriken in coins and its price text (shuriken 0 has none: it is never sold).
  static CataloguePrice price(int shuriken) { return kRules.price(shuriken); }
  static const CatalogueRules kRules;

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeShurikens() { shop().open(); }
  void CheckIfShurikenIsUnlocked() { shop().showState(); }
  void SelectShuriken() { shop().select(); }

  // Operations count from 1 and the shop from 0: SelectShuriken22 previews index 21, the row
  // priced at 35,000.
  void SelectShuriken1() { shop().preview(0); }
  void SelectShuriken2() { shop().preview(1); }
  void SelectShuriken3() { shop().preview(2); }
  void SelectShuriken4() { shop().preview(3); }
  void SelectShuriken5() { shop().preview(4); }
  void SelectShuriken6() { shop().preview(5); }
  void SelectShurken7() { shop().preview(6); }
  void SelectShurken8() { shop().preview(7); }
  void SelectShuriken9() { shop().preview(8); }
  void SelectShuriken10() { shop().preview(9); }
  void SelectShuriken11() { shop().preview(10); }
  void SelectShuriken12() { shop().preview(11); }
  void SelectShuriken13() { shop().preview(12); }
  void SelectShuriken14() { shop().preview(13); }
  void SelectShuriken15() { shop().preview(14); }
  void SelectShuriken16() { shop().preview(15); }
  void SelectShuriken17() { shop().preview(16); }
  void SelectShuriken18() { shop().preview(17); }
  void SelectShuriken19() { shop().preview(18); }
  void SelectShuriken20() { shop().preview(19); }
  void SelectShuriken21() { shop().preview(20); }
  void SelectShuriken22() { shop().preview(21); }

  // The shuriken on show, which need not be owned; the one in use is the profile's
  // selected_Index2.
  int previewed() const { return currentIndex2; }
  int amount() const { return shurikenAmt; }

 private:
  CatalogueShop shop();

  int currentIndex2 = 0;
  int shurikenAmt = 10;
  // Flags handed to the shop beside the rules; the profile keeps its own in
  // GameController::shurikens.
  BoolArray shurikens;
};
