#pragma once

#include <string>
#include <vector>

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
  int level_Count = 0;
  int rubyAmt = 0;

  // Price of a ninja in rubies and its price text; ninja 0 comes free with every profile.
  struct Price {
    int rubies;
    const char* text;
  };
  static Price price(int ninja);

  void awake() override { MakeInstance(); }
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeNinjas();
  void CheckIfNinjaIsUnlocked();
  void NextNinja();
  void NinjaSelect();

  void SelectNinja1() { preview(0); }
  void SelectNinja2() { preview(1); }
  void SelectNinja3() { preview(2); }
  void SelectNinja4() { preview(3); }
  void SelectNinja5() { preview(4); }
  void SelectNinja6() { preview(5); }
  void SelectNinja7() { preview(6); }
  void SelectNinja8() { preview(7); }
  void SelectNinja9() { preview(8); }
  void SelectNinja10() { preview(9); }
  void SelectNinja011() { preview(10); }
  void SelectNinja12() { preview(11); }
  void SelectNinja13() { preview(12); }
  void SelectNinja14() { preview(13); }
  void SelectNinja15() { preview(14); }
  void SelectNinja16() { preview(15); }
  void SelectNinja17() { preview(16); }
  void SelectNinja18() { preview(17); }
  void SelectNinja19() { preview(18); }
  void SelectNinja20() { preview(19); }

  int previewed() const { return currentIndex; }

 private:
  void preview(int ninja);
  void showPreview(int ninja);
  void showButton(bool light, std::string label);

  int currentIndex = 0;
  BoolArray ninjas;
};
