/*
 * Checks the grade table of the main menu, the wrap-around of the help pages, and the delayed
 * closing of panels in a small scene built from text.
 */
#include <gtest/gtest.h>

#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/headless/Headless.h"

namespace {

TEST(MenuGrade, NoSSRung) {
  // 260 is the last score for S and 261 already gives SSS, so there is no SS step between them.
  const std::pair<int, const char*> cases[] = {{0, "-"},   {5, "D"},     {6, "C-"},   {230, "A+"},
                                               {260, "S"}, {261, "SSS"}, {300, "SSS"}};
  for (auto [s, g] : cases) EXPECT_EQ(menuGrade(s), g) << s;
}

TEST(Menu, CarouselWrapsAndPanelsCloseAfterTheirAnimation) {
  kh::Engine engine;
  kh::HeadlessRunner run(engine);
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
    {"name": "Menu", "components": [
      {"type": "MenuController", "ninja_Menu": "Ninjas", "shuriken_Menu": "Shurikens"},
      {"type": "MainMenuScoreScript", "controlBg": "Help", "controlSprites": ["P0", "P1", "P2"]}]},
    {"name": "Ninjas", "active": false}, {"name": "Shurikens", "active": false},
    {"name": "Help", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}]}]})",
                                     "menu.json"),
            "");
  run.frame();
  auto* score = engine.find("Menu")->getComponent<MainMenuScoreScript>();
  std::vector<int> pages;
  for (int i = 0; i < 4; ++i) {
    score->NextControlSprite();
    pages.push_back(score->page());
    int shown = 0;
    // find() returns null for an inactive page, so the sum counts the visible ones, and exactly
    // one may be showing.
    for (const char* p : {"P0", "P1", "P2"}) shown += engine.find(p) ? 1 : 0;
    EXPECT_EQ(shown, 1);
  }
  // Starting from page 0 of three, four steps give 1, 2, 0 and 1.
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 1}));

  auto* menu = engine.find("Menu")->getComponent<MenuController>();
  menu->OpenNinja();
  menu->NinjaMenuClose();
  // Closing waits for its animation. The shuriken panel opens 0.3 seconds into that wait, and by
  // 0.7 seconds the routine has ended and hidden both.
  run.seconds(0.3);
  menu->OpenShurikenMenu();
  run.seconds(0.4);  // the close routine's wait ends: both panels go
  EXPECT_EQ(engine.find("Ninjas"), nullptr);
  EXPECT_EQ(engine.find("Shurikens"), nullptr);
}

}  // namespace
