/*
 * Checks the shuriken panel's prices, purchases, selection and saving on a small scene written as
 * JSON. open() loads that scene and keeps the panel, press() calls the panel's operations by name,
 * and the helpers read the label, button picture and icons back. The tests change coins and
 * ownership on the profile and look at the saved file as well as at the panel. open() has to come
 * first, since the other helpers use the panel it finds.
 */
#include <gtest/gtest.h>

#include "ShopScene.h"
#include "menus/ShurikenSelectScript.h"

namespace {

// The same paths as in the panel's JSON below, so the button's picture can be compared with the
// sprite loaded from them.
constexpr const char* kLight = "Sprites/UI/button_Light";
constexpr const char* kDark = "Sprites/UI/button_Dark";

// Begins with a comma because it is appended to a list of objects that already has an entry.
// "Coins" starts as "-", so any number read from it later was written by the panel, and both icons
// start hidden.
std::string shurikenPanel() {
  return R"(, {"name": "ShurikenMenu", "components": [{"type": "ShurikenSelectScript",
      "available_Shurikens": )" +
         shop::names("S", 22) + R"(, "selectedShurikenText": "Label", "coinScoreText": "Coins",
      "CoinIcon": "CoinIcon", "selectbtn_Image": "SelectBtn", "LockIcon": "Lock",
      "button_Light": "Sprites/UI/button_Light", "button_Dark": "Sprites/UI/button_Dark"}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Coins", "components": [{"type": "Text", "text": "-"}]},
    {"name": "SelectBtn", "components": [{"type": "Image"}]},
    {"name": "CoinIcon", "active": false}, {"name": "Lock", "active": false})" +
         shop::previews("S", 22);
}

class Shurikens : public shop::Folder {
 protected:
  // The static instance is cleared first, so the assertion can't be met by a panel from an earlier
  // test.
  void open() {
    ShurikenSelectScript::instance.reset();
    load(shurikenPanel());
    panel = ShurikenSelectScript::instance.get();
    ASSERT_TRUE(panel);
  }
  void press(const std::string& op) { ASSERT_TRUE(panel->callOperation(op)) << op; }
  // The sprite is asserted first, since a missing picture would otherwise equal a missing sprite.
  void expectButton(const char* label, const char* sprite) {
    ASSERT_TRUE(this->sprite(sprite));
    EXPECT_EQ(textOf("Label"), label);
    EXPECT_EQ(imageOf("SelectBtn"), this->sprite(sprite));
  }
  // True only if both icons are in the given state. icons(false) is therefore not the opposite of
  // icons(true): with just one icon shown, both return false.
  bool icons(bool shown) const {
    return panel->LockIcon->activeSelf() == shown && panel->CoinIcon->activeSelf() == shown;
  }

  ShurikenSelectScript* panel = nullptr;
};

TEST_F(Shurikens, FreshProfileOpensOnTheFirstShurikenSelected) {
  open();
  EXPECT_EQ(panel->previewed(), 0);
  EXPECT_NE(engine.find("S0"), nullptr);
  // find returns only shown objects, so null here means that the second preview is hidden.
  EXPECT_EQ(engine.find("S1"), nullptr);
  EXPECT_EQ(panel->amount(), 10);
  expectButton("Selected", kLight);
}

TEST_F(Shurikens, EveryLockedShurikenShowsAndChargesItsPrice) {
  open();
  // The number in an operation's name is one above the index it previews: SelectShuriken2 shows
  // index 1. The names must match the panel's registered operations letter for letter, including
  // SelectShurken7 and SelectShurken8.
  const std::tuple<const char*, int, int, const char*> rows[] = {
      {"SelectShuriken2", 1, 500, "500"},        {"SelectShuriken3", 2, 750, "750"},
      {"SelectShuriken4", 3, 1000, "1,000"},     {"SelectShuriken5", 4, 2000, "2,000"},
      {"SelectShuriken6", 5, 3000, "3,000"},     {"SelectShurken7", 6, 4000, "4,000"},
      {"SelectShurken8", 7, 5500, "5,500"},      {"SelectShuriken9", 8, 6500, "6,500"},
      {"SelectShuriken10", 9, 7000, "7,000"},    {"SelectShuriken11", 10, 8500, "8,500"},
      {"SelectShuriken12", 11, 10000, "10,000"}, {"SelectShuriken13", 12, 12500, "12,500"},
      {"SelectShuriken14", 13, 15000, "15,000"}, {"SelectShuriken15", 14, 17500, "17,500"},
      {"SelectShuriken16", 15, 20000, "20,000"}, {"SelectShuriken17", 16, 22500, "22,500"},
      {"SelectShuriken18", 17, 25000, "25,000"}, {"SelectShuriken19", 18, 27500, "27,500"},
      {"SelectShuriken20", 19, 30000, "30,000"}, {"SelectShuriken21", 20, 32500, "32,500"},
      {"SelectShuriken22", 21, 35000, "35,000"},
  };
  for (auto [op, shuriken, coins, label] : rows) {
    SCOPED_TRACE(op);
    press(op);
    EXPECT_EQ(panel->previewed(), shuriken);
    EXPECT_NE(engine.find("S" + std::to_string(shuriken)), nullptr);
    expectButton(label, kDark);
    EXPECT_TRUE(icons(true));

    // One coin short, 499 for a price of 500: the press must leave coins, ownership, file and
    // button as they were.
    profile->coinScore = coins - 1;
    press("SelectShuriken");
    EXPECT_EQ(profile->coinScore, coins - 1);
    EXPECT_FALSE(isOwned(profile->shurikens, shuriken));
    EXPECT_FALSE(saved());
    expectButton(label, kDark);

    // The exact price is enough and leaves 0.
    profile->coinScore = coins;
    press("SelectShuriken");
    EXPECT_EQ(profile->coinScore, 0);
    EXPECT_TRUE(isOwned(profile->shurikens, shuriken));
    EXPECT_EQ(profile->selected_Index2, shuriken);
    EXPECT_EQ(textOf("Coins"), "0");
    expectButton("Selected", kLight);
    EXPECT_TRUE(icons(false));
    ASSERT_TRUE(saved());
    GameData file = savedProfile();
    EXPECT_EQ(file.SelectedIndex2(), shuriken);
    EXPECT_EQ(file.CoinScore(), 0);
    EXPECT_TRUE(isOwned(file.Shurikens(), shuriken));
    // Removed so that the next row's check that a refused purchase saves nothing starts without a
    // file.
    std::filesystem::remove(profileFile());
  }
}

// With no preview chosen, the press acts on shuriken 0, which the panel opened on. It is already
// owned, so it costs nothing, yet the profile is still saved.
TEST_F(Shurikens, SelectWithoutPreviewReselectsAndSaves) {
  open();
  profile->coinScore = 77;
  press("SelectShuriken");
  EXPECT_EQ(profile->selected_Index2, 0);
  EXPECT_EQ(profile->coinScore, 77);
  EXPECT_TRUE(saved());
  expectButton("Selected", kLight);
}

TEST_F(Shurikens, OwnedShurikenIsOfferedForSelection) {
  open();
  // Index 4 is the one SelectShuriken5 previews.
  setOwned(profile->shurikens, 4);
  press("SelectShuriken5");
  expectButton("Select?", kDark);
  EXPECT_TRUE(icons(false));
  press("SelectShuriken");
  EXPECT_EQ(profile->selected_Index2, 4);
  EXPECT_TRUE(saved());
  // Shuriken 0 is still owned but lost the selection to 4, so it is offered again.
  press("SelectShuriken1");
  expectButton("Select?", kDark);
}

// 13000 - 500 = 12500, shown with a comma.
TEST_F(Shurikens, RemainingBalanceIsShownWithDigitGroups) {
  open();
  profile->coinScore = 13000;
  press("SelectShuriken2");
  press("SelectShuriken");
  EXPECT_EQ(textOf("Coins"), "12,500");
}

}  // namespace
