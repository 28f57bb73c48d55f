/*
 * Runs the main menu's home page and its best-results display. Opening a panel activates its
 * object, in some methods with an animation, while closing one starts the closing animation and
 * leaves the hiding to a delayed coroutine. The currency texts follow the profile through a cache
 * of the last shown amounts. The second component fills the best-result texts from the same
 * profile and steps through the controls-help pages by a single index. Both components check for a
 * missing profile before reading it.
 */
#include "menus/MenuController.h"

#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"

using namespace kh::refs;

void MenuController::awake() {
  MakeInstance();
  setActive(mistParticles, true);
}

void MenuController::start() { showBalances(); }

// Runs on every update, so it formats a number only when it differs from the cached one. The cache
// starts at -1, which makes a balance of 0 count as a change and get written the first time.
// Without a profile the cache stays untouched, so the first call that finds one still fills the
// texts.
void MenuController::showBalances() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  if (profile->coinScore != shownCoins_) setText(CoinScoreText, kh::formatN0(profile->coinScore));
  if (profile->rubyScore != shownRubies_) setText(RubyScoreText, kh::formatN0(profile->rubyScore));
  shownCoins_ = profile->coinScore;
  shownRubies_ = profile->rubyScore;
}

void MenuController::PlayGame() { kh::SceneManager::loadScene("gameplay"); }
void MenuController::OpenNinjaMenu() { setActive(ninja_Menu, true); }
void MenuController::OpenNinja() {
  play(closeNinjaMenuAnim, "ninjaMenuOpen");
  setActive(ninja_Menu, true);
}
void MenuController::NinjaMenu() { setActive(ninja_Menu, true); }
void MenuController::OpenShurikenMenu() {
  play(closeShurikenMenuAnim, "shurikenMenuOpen");
  setActive(shuriken_Menu, true);
}
void MenuController::ShurikenMenu() { setActive(shuriken_Menu, true); }
void MenuController::OpenAbilitiesMenu() {
  play(closeAbilitiesMennuAnim, "abilitiesMenuOpen");
  setActive(abilities_Menu, true);
}
void MenuController::AbilitiesMenu() { setActive(abilities_Menu, true); }
void MenuController::ShopMenu() {
  setActive(shop_Menu, true);
  play(closeShopMenuAnim, "shopMenuOpen");
}
void MenuController::OpenSettingsMenu() {
  setActive(settings_Menu, true);
  play(closeSettingsMenuAnim, "OpenSettingsMenu");
}
// The panel has to stay active while its closing animation plays, so this method only starts
// ExitTime, which hides the panel 0.6 seconds later. The other close methods work the same way.
void MenuController::NinjaMenuClose() {
  play(closeNinjaMenuAnim, "ninjaMenuClose");
  startCoroutine(ExitTime(), "ExitTime");
}
void MenuController::ShurikenMenuClose() {
  play(closeShurikenMenuAnim, "shurikenMenuClose");
  startCoroutine(ExitTime(), "ExitTime");
}
void MenuController::AbilitiesMenuClose() {
  play(closeAbilitiesMennuAnim, "abilitiesCloseMenu");
  startCoroutine(ExitTime(), "ExitTime");
}
void MenuController::ShopMenuClose() {
  play(closeShopMenuAnim, "shopMenuClose");
  startCoroutine(ExitTime(), "ExitTime");
}
void MenuController::SettingsMenuClose() {
  play(closeSettingsMenuAnim, "SettingsCloseMenu");
  startCoroutine(ExitTime(), "ExitTime");
}
// Goes straight home: the five panels vanish at once, with no closing animation and no wait. The
// offense and defense pages keep their own active flags.
void MenuController::MainMenu() {
  setActive(main_Menu, true);
  for (auto* panel : {&shuriken_Menu, &ninja_Menu, &abilities_Menu, &shop_Menu, &settings_Menu})
    setActive(*panel, false);
}
// The offense and defense pages exclude each other, so each of the two methods hides the other
// page before showing its own.
void MenuController::openOffense() {
  setActive(defense_menu, false);
  setActive(offense_Menu, true);
}
void MenuController::openDefense() {
  setActive(offense_Menu, false);
  setActive(defense_menu, true);
}

// Shared by the five close methods. It isn't told which panel is closing and hides all five.
kh::Routine MenuController::ExitTime() {
  co_await kh::waitSeconds(0.6);
  for (auto* panel : {&shop_Menu, &ninja_Menu, &shuriken_Menu, &abilities_Menu, &settings_Menu})
    setActive(*panel, false);
}

// The test for 261 comes first, so such a score never reaches runGrade: 261 gives "SSS", while 260
// gets whatever runGrade returns for it.
std::string menuGrade(int s) {
  // The run's table without its "SS" rung.
  return s >= 261 ? "SSS" : runGrade(s);
}

// Registration happens here and not in awake, which has already set up the help pages by now. A
// copy that fails to register leaves before it touches the texts or the help background.
void MainMenuScoreScript::start() {
  MakeInstance();
  if (!registered_) return;  // this copy is on its way out
  UpdatedScore();
  IntroControls();
}

// The result is kept because start needs to know whether this component may go on.
void MainMenuScoreScript::MakeInstance() { registered_ = kh::registerOrDestroy(instance, this); }

// Hides every page before showing the first, so it doesn't matter which pages the scene left
// active. Afterwards currentIndex matches the visible page, and NextControlSprite relies on that.
void MainMenuScoreScript::InitializeControlSprites() {
  currentIndex = 0;
  for (auto& page : controlSprites) setActive(page, false);
  if (!controlSprites.empty()) setActive(controlSprites[0], true);
}

// The grade is worked out from the best score on each call, so it can't disagree with the score
// shown beside it.
void MainMenuScoreScript::UpdatedScore() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  setText(best_count_score, std::to_string(profile->score_Count));
  setText(best_coin_score, std::to_string(profile->coinScore_Count));
  setText(best_ruby_score, std::to_string(profile->rubyScore_Count));
  setText(best_grade_score, menuGrade(profile->score_Count));
}

// Shows the help to a player without a result: no profile, or a best score of 0 or less. A score
// of 1 hides it. The null test comes first, so a missing profile is never read.
void MainMenuScoreScript::IntroControls() {
  GameController* profile = GameController::instance.get();
  setActive(controlBg, !profile || profile->score_Count <= 0);
}

void MainMenuScoreScript::NextControlSprite() {
  // An empty carousel has no page to show.
  if (controlSprites.empty()) return;
  // currentIndex is the only record of the visible page, so that page is hidden before the index
  // moves on.
  setActive(controlSprites[size_t(currentIndex)], false);
  int next = currentIndex + 1;
  // Wraps to the first page after the last: with 3 pages the index runs 0, 1, 2, 0. A single page
  // wraps to itself and ends up shown again.
  if (next == int(controlSprites.size())) next = 0;
  currentIndex = next;
  setActive(controlSprites[size_t(currentIndex)], true);
}

void MainMenuScoreScript::ExitControls() { setActive(controlBg, false); }

namespace {
// The strings are written separately from the members, so renaming a member in C++ leaves its
// registered name as it was. ExitTime is registered as a routine because it returns a coroutine.
const kh::Registration<MenuController> kMenu("MenuController", [](auto& c) {
  c.field("closeNinjaMenuAnim", &MenuController::closeNinjaMenuAnim)
      .field("closeShurikenMenuAnim", &MenuController::closeShurikenMenuAnim)
      .field("closeAbilitiesMennuAnim", &MenuController::closeAbilitiesMennuAnim)
      .field("closeShopMenuAnim", &MenuController::closeShopMenuAnim)
      .field("closeSettingsMenuAnim", &MenuController::closeSettingsMenuAnim)
      .field("ninja_Menu", &MenuController::ninja_Menu)
      .field("shuriken_Menu", &MenuController::shuriken_Menu)
      .field("abilities_Menu", &MenuController::abilities_Menu)
      .field("shop_Menu", &MenuController::shop_Menu)
      .field("settings_Menu", &MenuController::settings_Menu)
      .field("main_Menu", &MenuController::main_Menu)
      .field("offense_Menu", &MenuController::offense_Menu)
      .field("defense_menu", &MenuController::defense_menu)
      .field("mistParticles", &MenuController::mistParticles)
      .field("CoinScoreText", &MenuController::CoinScoreText)
      .field("RubyScoreText", &MenuController::RubyScoreText)
      .op("PlayGame", &MenuController::PlayGame)
      .op("OpenNinjaMenu", &MenuController::OpenNinjaMenu)
      .op("OpenNinja", &MenuController::OpenNinja)
      .op("NinjaMenu", &MenuController::NinjaMenu)
      .op("OpenShurikenMenu", &MenuController::OpenShurikenMenu)
      .op("ShurikenMenu", &MenuController::ShurikenMenu)
      .op("OpenAbilitiesMenu", &MenuController::OpenAbilitiesMenu)
      .op("AbilitiesMenu", &MenuController::AbilitiesMenu)
      .op("ShopMenu", &MenuController::ShopMenu)
      .op("OpenSettingsMenu", &MenuController::OpenSettingsMenu)
      .op("NinjaMenuClose", &MenuController::NinjaMenuClose)
      .op("ShurikenMenuClose", &MenuController::ShurikenMenuClose)
      .op("AbilitiesMenuClose", &MenuController::AbilitiesMenuClose)
      .op("ShopMenuClose", &MenuController::ShopMenuClose)
      .op("SettingsMenuClose", &MenuController::SettingsMenuClose)
      .op("MainMenu", &MenuController::MainMenu)
      .op("openOffense", &MenuController::openOffense)
      .op("openDefense", &MenuController::openDefense)
      .routine("ExitTime", &MenuController::ExitTime);
});
// Only the two carousel methods are registered as operations; the setup methods are reached
// through awake and start.
const kh::Registration<MainMenuScoreScript> kScore("MainMenuScoreScript", [](auto& c) {
  c.field("best_count_score", &MainMenuScoreScript::best_count_score)
      .field("best_ruby_score", &MainMenuScoreScript::best_ruby_score)
      .field("best_coin_score", &MainMenuScoreScript::best_coin_score)
      .field("best_grade_score", &MainMenuScoreScript::best_grade_score)
      .field("controlBg", &MainMenuScoreScript::controlBg)
      .field("controlSprites", &MainMenuScoreScript::controlSprites)
      .op("NextControlSprite", &MainMenuScoreScript::NextControlSprite)
      .op("ExitControls", &MainMenuScoreScript::ExitControls);
});
}  // namespace
