#pragma once

#include <vector>

#include "menus/CatalogueShop.h"
#include "platform/Components.h"
#include "profile/GameData.h"

// The offense page of the abilities panel: previews the 15 offense abilities, buys locked ones
// with coins and selects the one the offense button fires in a run. Level lock icons are
// hidden once, before the page's first frame; they never block a purchase.
class OffenseSelectionScript : public kh::Behaviour {
 public:
  static inline kh::Ref<OffenseSelectionScript> instance;

  std::vector<kh::Ref<kh::Object>> available_Offense;
  kh::Ref<kh::Text> coinScoreText;
  kh::Ref<kh::Text> selectedText;
  kh::Ref<kh::Object> CoinIcon;
  kh::Ref<kh::Object> bLockIcon1, bLockIcon2, bLockIcon3, bLockIcon4;
  kh::Ref<kh::Object> rLockIcon1, rLockIcon2, rLockIcon3, rLockIcon4, rLockIcon5;
  kh::Ref<kh::Object> pLockIcon1, pLockIcon2, pLockIcon3, pLockIcon4, pLockIcon5;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;

  // Price and price text of each ability, by index (ability 0 is owned from the start).
  static const CataloguePrice kPrices[15];
  // Player level that hides each lock icon, in the order Locked1..Locked14.
  static const int kLockLevels[14];
  static const CatalogueRules kRules;

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeOffense() { shop().open(); }
  void CheckIfOffenseIsUnlocked() { shop().showState(); }
  void Locked1() { lockCheck(0); }
  void Locked2() { lockCheck(1); }
  void Locked3() { lockCheck(2); }
  void Locked4() { lockCheck(3); }
  void Locked5() { lockCheck(4); }
  void Locked6() { lockCheck(5); }
  void Locked7() { lockCheck(6); }
  void Locked8() { lockCheck(7); }
  void Locked9() { lockCheck(8); }
  void Locked10() { lockCheck(9); }
  void Locked11() { lockCheck(10); }
  void Locked12() { lockCheck(11); }
  void Locked13() { lockCheck(12); }
  void Locked14() { lockCheck(13); }

  void Offense1() { shop().preview(0); }
  void Offense2() { shop().preview(1); }
  void Offense3() { shop().preview(2); }
  void Offense4() { shop().preview(3); }
  void Offense5() { shop().preview(4); }
  void Offense6A() { shop().preview(5); }
  void Offense7() { shop().preview(6); }
  void Offense8() { shop().preview(7); }
  void Offense9() { shop().preview(8); }
  void Offense10() { shop().preview(9); }
  void Offense11() { shop().preview(10); }
  void Offense12() { shop().preview(11); }
  void Offense13() { shop().preview(12); }
  void Offense14() { shop().preview(13); }
  void Offense15() { shop().preview(14); }
  void SelectOffense() { shop().select(); }

  int previewed() const { return currentOffense; }
  int price() const { return coinAmt; }

 private:
  CatalogueShop shop();
  void lockCheck(int check);

  int currentOffense = 0;
  int coinAmt = 0;
  BoolArray offense;
};
