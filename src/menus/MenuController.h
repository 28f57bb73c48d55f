#pragma once

#include "platform/Components.h"

// Switches the main menu's panels with their animations, shows the balances and starts a run.
class MenuController : public kh::Behaviour {
 public:
  static inline kh::Ref<MenuController> instance;

  kh::Ref<kh::Animator> closeNinjaMenuAnim;
  kh::Ref<kh::Animator> closeShurikenMenuAnim;
  kh::Ref<kh::Animator> closeAbilitiesMennuAnim;
  kh::Ref<kh::Animator> closeShopMenuAnim;
  kh::Ref<kh::Animator> closeSettingsMenuAnim;
  kh::Ref<kh::Object> ninja_Menu;
  kh::Ref<kh::Object> shuriken_Menu;
  kh::Ref<kh::Object> abilities_Menu;
  kh::Ref<kh::Object> shop_Menu;
  kh::Ref<kh::Object> settings_Menu;
  kh::Ref<kh::Object> main_Menu;
  kh::Ref<kh::Object> offense_Menu;
  kh::Ref<kh::Object> defense_menu;
  kh::Ref<kh::Object> mistParticles;
  kh::Ref<kh::Text> CoinScoreText;
  kh::Ref<kh::Text> RubyScoreText;

  void awake() override;
  void start() override;
  // The home page's balances follow the profile (in "N0"), whichever panel spent or earned.
  void update() override { showBalances(); }

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void PlayGame();
  void OpenNinjaMenu();
  void OpenNinja();
  void NinjaMenu();
  void OpenShurikenMenu();
  void ShurikenMenu();
  void OpenAbilitiesMenu();
  void AbilitiesMenu();
  void ShopMenu();
  void OpenSettingsMenu();
  void NinjaMenuClose();
  void ShurikenMenuClose();
  void AbilitiesMenuClose();
  void ShopMenuClose();
  void SettingsMenuClose();
  void MainMenu();
  void openOffense();
  void openDefense();
  kh::Routine ExitTime();

 private:
  void showBalances();
  int shownCoins_ = -1, shownRubies_ = -1;
};

// Grade of the best distance in the main menu (no "SS": above 260 is "SSS").
std::string menuGrade(int distance);

// Shows the best results of a run and the best grade, and the controls-help carousel.
class MainMenuScoreScript : public kh::Behaviour {
 public:
  static inline kh::Ref<MainMenuScoreScript> instance;

  kh::Ref<kh::Text> best_count_score;
  kh::Ref<kh::Text> best_ruby_score;
  kh::Ref<kh::Text> best_coin_score;
  kh::Ref<kh::Text> best_grade_score;
  kh::Ref<kh::Object> controlBg;
  std::vector<kh::Ref<kh::Object>> controlSprites;

  void awake() override { InitializeControlSprites(); }
  void start() override;

  void MakeInstance();
  void InitializeControlSprites();
  void UpdatedScore();
  void IntroControls();
  void NextControlSprite();
  void ExitControls();

  int page() const { return currentIndex; }

 private:
  bool registered_ = true;
  int currentIndex = 0;
};
