#pragma once

#include <vector>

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
  struct Price {
    int coins;
    const char* text;
  };
  static const Price kPrices[15];
  // Player level that hides each lock icon, in the order Locked1..Locked14.
  static const int kLockLevels[14];

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeOffense();
  void CheckIfOffenseIsUnlocked();
  void Locked1();
  void Locked2();
  void Locked3();
  void Locked4();
  void Locked5();
  void Locked6();
  void Locked7();
  void Locked8();
  void Locked9();
  void Locked10();
  void Locked11();
  void Locked12();
  void Locked13();
  void Locked14();

  void Offense1();
  void Offense2();
  void Offense3();
  void Offense4();
  void Offense5();
  void Offense6A();
  void Offense7();
  void Offense8();
  void Offense9();
  void Offense10();
  void Offense11();
  void Offense12();
  void Offense13();
  void Offense14();
  void Offense15();
  void SelectOffense();

  int previewed() const { return currentOffense; }
  int price() const { return coinAmt; }

 private:
  void preview(int index);
  void lockCheck(int check);
  kh::Ref<kh::Object>* lockIcon(int check);
  void showButton(bool light, const char* label);

  int currentOffense = 0;
  int coinAmt = 0;
  BoolArray offense;
};
