/*
 * Holds the state of the shuriken shop panel and the operations its buttons call. The numbered
 * operations count from 1 and pass a zero-based index to the private preview(), while
 * SelectShuriken() acts on whatever was previewed last. The index on show is kept apart from the
 * profile's saved selection, so browsing alone changes nothing in the profile.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"
#include "profile/GameData.h"

// The shuriken panel: previews the shurikens, buys locked ones with coins and selects the
// shuriken the ninja throws.
class ShurikenSelectScript : public kh::Behaviour {
 public:
  static inline kh::Ref<ShurikenSelectScript> instance;

  // The position in this list is the shuriken's zero-based index.
  std::vector<kh::Ref<kh::Object>> available_Shurikens;
  kh::Ref<kh::Text> selectedShurikenText;
  kh::Ref<kh::Text> coinScoreText;
  kh::Ref<kh::Object> CoinIcon;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;
  kh::Ref<kh::Object> LockIcon;

  // Price of a shuriken in coins and its price text (shuriken 0 has none: it is never sold).
  struct Price {
    int coins;
    const char* text;
  };
  // Static, so prices can be read without a panel.
  static Price price(int shuriken);

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeShurikens();
  void CheckIfShurikenIsUnlocked();
  void SelectShuriken();

  // Button 1 shows index 0, and so on up to button 22 with index 21.
  void SelectShuriken1() { preview(0); }
  void SelectShuriken2() { preview(1); }
  void SelectShuriken3() { preview(2); }
  void SelectShuriken4() { preview(3); }
  void SelectShuriken5() { preview(4); }
  void SelectShuriken6() { preview(5); }
  void SelectShurken7() { preview(6); }
  void SelectShurken8() { preview(7); }
  void SelectShuriken9() { preview(8); }
  void SelectShuriken10() { preview(9); }
  void SelectShuriken11() { preview(10); }
  void SelectShuriken12() { preview(11); }
  void SelectShuriken13() { preview(12); }
  void SelectShuriken14() { preview(13); }
  void SelectShuriken15() { preview(14); }
  void SelectShuriken16() { preview(15); }
  void SelectShuriken17() { preview(16); }
  void SelectShuriken18() { preview(17); }
  void SelectShuriken19() { preview(18); }
  void SelectShuriken20() { preview(19); }
  void SelectShuriken21() { preview(20); }
  void SelectShuriken22() { preview(21); }

  int previewed() const { return currentIndex2; }
  int amount() const { return shurikenAmt; }

 private:
  void preview(int shuriken);
  void showButton(bool light, std::string label);

  int currentIndex2 = 0;
  // Coins that SelectShuriken() charges for an unowned shuriken; preview() sets it for indices
  // other than 0.
  int shurikenAmt = 10;
  // Working copy of the profile's ownership flags.
  BoolArray shurikens;
};
