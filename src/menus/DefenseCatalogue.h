#pragma once

#include <vector>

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

  struct Price {
    int rubies;
    const char* text;
  };
  static const Price kPrices[9];
  // Player level that hides each lock icon, in the order Locked1..Locked7.
  static const int kLockLevels[7];

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeDefense();
  void CheckIfDefenseIsUnlocked();
  void Locked1();
  void Locked2();
  void Locked3();
  void Locked4();
  void Locked5();
  void Locked6();
  void Locked7();

  void Defense0();
  void Defense1();
  void Defense2();
  void Defense3();
  void Defense4();
  void Defense5();
  void Defense6();
  void Defense7A();
  void Defense8();
  void SelectDefense();

  int previewed() const { return currentDefense; }
  int price() const { return rubyAmt; }

 private:
  void preview(int index);
  void lockCheck(int check);
  void showButton(bool light, const char* label);

  int currentDefense = 0;
  int rubyAmt = 0;
  BoolArray defense;
};
