#pragma once

#include <vector>

#include "menus/CatalogueShop.h"
#include "platform/Components.h"
#include "profile/GameData.h"

// The defense page of the abilities panel: previews the nine defense abilities, buys locked
// ones with rubies and selects the one the defense button fires in a run. Ability 8 lies past
// the eight flags of a fresh profile; buying it grows the profile's flags to nine.
class DefenseSelectionScript : public kh::Behaviour {
 public:
  static inline kh::Ref<DefenseSelectionScript> instance;

  std::vector<kh::Ref<kh::Object>> available_Defense;
  kh::Ref<kh::Text> rubyScoreText;
  kh::Ref<kh::Text> selectedText;
  kh::Ref<kh::Object> RubyIcon;
  kh::Ref<kh::Object> dLockIcon1, dLockIcon2, dLockIcon3, dLockIcon4, dLockIcon5, dLockIcon6,
      dLockIcon7;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;

  // Price and price text of each ability, by index (ability 0 is owned from the start).
  static const CataloguePrice kPrices[9];
  // Player level that hides each lock icon, in the order Locked1..Locked7.
  static const int kLockLevels[7];
  static const CatalogueRules kRules;

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeDefense() { shop().open(); }
  void CheckIfDefenseIsUnlocked() { shop().showState(); }
  void Locked1() { lockCheck(0); }
  void Locked2() { lockCheck(1); }
  void Locked3() { lockCheck(2); }
  void Locked4() { lockCheck(3); }
  void Locked5() { lockCheck(4); }
  void Locked6() { lockCheck(5); }
  void Locked7() { lockCheck(6); }

  void Defense0() { shop().preview(0); }
  void Defense1() { shop().preview(1); }
  void Defense2() { shop().preview(2); }
  void Defense3() { shop().preview(3); }
  void Defense4() { shop().preview(4); }
  void Defense5() { shop().preview(5); }
  void Defense6() { shop().preview(6); }
  void Defense7A() { shop().preview(7); }
  void Defense8() { shop().preview(8); }
  void SelectDefense() { shop().select(); }

  int previewed() const { return currentDefense; }
  int price() const { return rubyAmt; }

 private:
  CatalogueShop shop();
  void lockCheck(int check);

  int currentDefense = 0;
  int rubyAmt = 0;
  BoolArray defense;
};
