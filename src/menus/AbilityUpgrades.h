#pragma once

#include <vector>

#include "platform/Components.h"
#include "profile/GameData.h"

// The upgrade panel: four upgrade buttons preview upgrades 0 to 3, the select/buy button takes
// the previewed one (buying it with coins first when it is not owned), and five level
// indicators show while the player's level is below theirs. The panel's own coin text shows
// the balance in plain digits (the other balance texts group thousands).
class AbilitiesSelectScript : public kh::Behaviour {
 public:
  static inline kh::Ref<AbilitiesSelectScript> instance;

  std::vector<kh::Ref<kh::Object>> available_Abilities;
  int level_Count = 0;
  kh::Ref<kh::Text> selectedAbilitiesText;
  kh::Ref<kh::Text> coinScoreText;
  kh::Ref<kh::Object> CoinIcon;
  kh::Ref<kh::Image> selectbtn_Image;
  kh::SpriteRef button_Light;
  kh::SpriteRef button_Dark;
  kh::Ref<kh::Object> LevelIndicatorOffense1, LevelIndicatorOffense2, LevelIndicatorOffense3,
      LevelIndicatorOffense4, LevelIndicatorOffense5;
  kh::Ref<kh::Object> testAdd, testAdd2;

  void awake() override { MakeInstance(); }
  void start() override;
  void update() override { showCoins(); }

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void InitializeAbilities();
  void LevelBlock1();
  void LevelBlock2();
  void LevelBlock3();
  void LevelBlock4();
  void LevelBlock5();
  void CheckIfAbilityIsUnlocked();
  void SelectAbility1();
  void SelectAbility2();
  void SelectAbility3();
  void SelectAbility4();
  // Runs only from the select/buy button, never by itself.
  void SelectAbilities();

  int previewed() const { return currentAbilities; }
  int price() const { return abilitiesAmt; }

 private:
  void previewOnly(int index);
  void levelBlock(const kh::Ref<kh::Object>& indicator, int level);
  void showButton(bool light, const char* label);
  // Keeps the panel's coin text on the balance, which other panels spend too.
  void showCoins();

  int currentAbilities = 0;
  int abilitiesAmt = 0;
  BoolArray abilities;
  int shownCoins_ = -1;
};

// A fill bar that grows by a fifth for every 10 rubies spent, with a marker while it is full.
// The fill is not kept: the bar starts empty whenever the panel is created.
class AbilitiesTestScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Image> offenseContent;
  kh::Ref<kh::Text> rubyScoreText;
  kh::Ref<kh::Object> MaxedOut;

  void start() override;
  void update() override { CompleteFillAmount(); }

  void CompleteFillAmount();
  void IncreaseOffenseFill();
};
