/*
 * Tests the ninja catalogue from preview to purchase: which preview and button look appear, what
 * is charged, and when the profile file is written. A test opens the panel over a loaded profile,
 * sets the balance or the owned flags, and presses operations by name. Preview operations only
 * change what is shown; NinjaSelect then buys or selects the previewed ninja. Loading removes the
 * profile file, so a file found later proves that an operation saved.
 */
#include <gtest/gtest.h>

#include "ShopScene.h"
#include "menus/NinjaSelectScript.h"

namespace {

using Catalogue = shop::Folder;

// levelCount is the level the panel demands for purchases; 0 leaves them open to everyone. An
// inactive panel lets a test prepare the profile before the panel first starts.
std::string ninjaPanel(int levelCount = 0, bool active = true) {
  return R"(, {"name": "NinjaMenu", "active": )" + std::string(active ? "true" : "false") +
         R"(, "components": [{"type": "NinjaSelectScript", "available_Ninjas": )" +
         shop::names("N", 20) + R"(, "selectedText": "Label", "rubyScoreText": "Rubies",
      "RubyIcon": "RubyIcon", "selectbtn_Image": "SelectBtn", "LockIcon": "Lock",
      "button_Light": "Sprites/UI/button_Light", "button_Dark": "Sprites/UI/button_Dark",
      "level_Count": )" +
         std::to_string(levelCount) + R"(}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Rubies", "components": [{"type": "Text", "text": "-"}]},
    {"name": "SelectBtn", "components": [{"type": "Image"}]},
    {"name": "RubyIcon", "active": false}, {"name": "Lock", "active": false})" +
         shop::previews("N", 20);
}

class Ninjas : public Catalogue {
 protected:
  void open(int levelCount = 0) {
    load(ninjaPanel(levelCount));
    // Read after load() has run a frame, since the panel fills in its own static instance.
    panel = NinjaSelectScript::instance.get();
    ASSERT_TRUE(panel);
  }
  void press(const std::string& op) { ASSERT_TRUE(panel->callOperation(op)) << op; }
  // Both icons must agree. iconsHidden() is not the plain opposite: with one icon on and one off,
  // both functions return false.
  bool iconsShown() const { return panel->LockIcon->activeSelf() && panel->RubyIcon->activeSelf(); }
  bool iconsHidden() const {
    return !panel->LockIcon->activeSelf() && !panel->RubyIcon->activeSelf();
  }
  void expectButton(const char* label, const char* sprite) {
    ASSERT_TRUE(this->sprite(sprite));
    EXPECT_EQ(textOf("Label"), label);
    EXPECT_EQ(imageOf("SelectBtn"), this->sprite(sprite));
  }
  int shownPreviews() const {
    int shown = 0;
    // Inactive previews are not found, so this counts the visible ones.
    for (int i = 0; i < 20; ++i) shown += engine.find("N" + std::to_string(i)) ? 1 : 0;
    return shown;
  }

  NinjaSelectScript* panel = nullptr;
};

constexpr const char* kLight = "Sprites/UI/button_Light";
constexpr const char* kDark = "Sprites/UI/button_Dark";

TEST_F(Ninjas, FreshProfileOpensOnTheFirstNinjaSelected) {
  open();
  EXPECT_NE(engine.find("N0"), nullptr);
  EXPECT_EQ(shownPreviews(), 1);
  expectButton("Selected", kLight);
}

TEST_F(Ninjas, OpensOnTheSelectedNinjaAndFallsBackFromOneOutsideTheCatalogue) {
  // Pairs of saved index and preview expected on opening. 25 is past the last index, 19, and -1 is
  // below the first, so both fall back to 0.
  for (auto [selected, opened] : {std::pair{7, 7}, std::pair{25, 0}, std::pair{-1, 0}}) {
    // Each pass loads a new scene, so the panel of the previous pass must be forgotten first.
    NinjaSelectScript::instance.reset();
    load(ninjaPanel(0, false));
    setOwned(profile->ninjas, 7);
    profile->selected_Index = selected;
    // The panel is still inactive and find() would miss it, so it is looked up among the root
    // objects. Activating it only now makes it open on the index just set.
    rootNamed("NinjaMenu")->setActive(true);
    run.frame();
    EXPECT_EQ(NinjaSelectScript::instance->previewed(), opened) << selected;
  }
}

TEST_F(Ninjas, EveryLockedNinjaShowsAndChargesItsOwnPrice) {
  open();
  const std::tuple<const char*, int, int, const char*> rows[] = {
      {"SelectNinja2", 1, 100, "100"},      {"SelectNinja3", 2, 250, "250"},
      {"SelectNinja4", 3, 500, "500"},      {"SelectNinja5", 4, 750, "750"},
      {"SelectNinja6", 5, 1000, "1,000"},   {"SelectNinja7", 6, 1250, "1,250"},
      {"SelectNinja8", 7, 1500, "1,500"},   {"SelectNinja9", 8, 1750, "1,750"},
      {"SelectNinja10", 9, 2000, "2,000"},  {"SelectNinja011", 10, 2250, "2,250"},
      {"SelectNinja12", 11, 2500, "2,500"}, {"SelectNinja13", 12, 2750, "2,750"},
      {"SelectNinja14", 13, 3000, "3,000"}, {"SelectNinja15", 14, 3500, "3,500"},
      {"SelectNinja16", 15, 4000, "4,000"}, {"SelectNinja17", 16, 4500, "4,500"},
      {"SelectNinja18", 17, 5000, "5,000"}, {"SelectNinja19", 18, 5500, "5,500"},
      {"SelectNinja20", 19, 6000, "6,000"},
  };
  // The rows share one scene, so each purchase adds to the ones before. For every ninja the
  // balance is tried one below the price and then at the price.
  for (auto [op, ninja, rubies, label] : rows) {
    SCOPED_TRACE(op);
    press(op);
    EXPECT_EQ(panel->previewed(), ninja);
    EXPECT_EQ(shownPreviews(), 1);
    expectButton(label, kDark);
    EXPECT_TRUE(iconsShown());

    profile->rubyScore = rubies - 1;  // one short: refused without a trace
    press("NinjaSelect");
    EXPECT_EQ(profile->rubyScore, rubies - 1);
    EXPECT_FALSE(isOwned(profile->ninjas, ninja));
    EXPECT_NE(profile->selected_Index, ninja);
    // Holds because load() removed the file at the start and each row removes its own at the end.
    EXPECT_FALSE(saved());
    expectButton(label, kDark);

    profile->rubyScore = rubies;  // exactly enough
    press("NinjaSelect");
    EXPECT_EQ(profile->rubyScore, 0);
    EXPECT_TRUE(isOwned(profile->ninjas, ninja));
    EXPECT_EQ(profile->selected_Index, ninja);
    EXPECT_EQ(textOf("Rubies"), "0");
    expectButton("Selected", kLight);
    EXPECT_TRUE(iconsHidden());
    ASSERT_TRUE(saved());
    // Decoded from the file itself, so this checks what was written and not only the profile in
    // memory.
    GameData file = savedProfile();
    EXPECT_EQ(file.SelectedIndex(), ninja);
    EXPECT_EQ(file.RubyScore(), 0);
    EXPECT_TRUE(isOwned(file.Ninjas(), ninja));
    // Without this the next row would find the file and its check that a refusal saves nothing
    // would fail.
    std::filesystem::remove(profileFile());
  }
}

TEST_F(Ninjas, RemainingBalanceIsShownWithDigitGroups) {
  open();
  // 12600 - 100 leaves 12,500, a value large enough to need a separator.
  profile->rubyScore = 12600;
  press("SelectNinja2");
  press("NinjaSelect");
  EXPECT_EQ(textOf("Rubies"), "12,500");
}

TEST_F(Ninjas, LevelGateRefusesPurchasesButNotSelections) {
  // One below the required 5, and set before the panel opens.
  setLevel(4);
  open(5);
  setOwned(profile->ninjas, 2);
  // Far more than any price, so only the level can refuse.
  profile->rubyScore = 100000;
  press("SelectNinja4");
  press("NinjaSelect");
  EXPECT_EQ(profile->rubyScore, 100000);
  EXPECT_FALSE(isOwned(profile->ninjas, 3));
  EXPECT_FALSE(saved());

  // Index 2 was marked as owned above, so it can be selected below the required level, at no cost.
  press("SelectNinja3");
  expectButton("Select?", kDark);
  EXPECT_TRUE(iconsHidden());
  press("NinjaSelect");
  EXPECT_EQ(profile->selected_Index, 2);
  EXPECT_EQ(profile->rubyScore, 100000);
  expectButton("Selected", kLight);
  EXPECT_TRUE(saved());
}

TEST_F(Ninjas, LevelGateOpensAtTheRequiredLevel) {
  setLevel(5);
  open(5);
  profile->rubyScore = 100;
  press("SelectNinja2");
  press("NinjaSelect");
  EXPECT_TRUE(isOwned(profile->ninjas, 1));
}

TEST_F(Ninjas, ReselectingTheSelectedNinjaSavesWithoutSpending) {
  open();
  profile->rubyScore = 42;
  // The first ninja is already selected, yet pressing select still writes the file.
  press("SelectNinja1");
  press("NinjaSelect");
  EXPECT_EQ(profile->rubyScore, 42);
  EXPECT_TRUE(saved());
  expectButton("Selected", kLight);
}

TEST_F(Ninjas, NextWrapsAndChargesTheNinjaItLandsOn) {
  open();
  // Before any preview button: the next ninja costs its own price, not nothing.
  profile->rubyScore = 50;
  press("NextNinja");
  EXPECT_EQ(panel->previewed(), 1);
  expectButton("100", kDark);
  EXPECT_TRUE(iconsShown());
  press("NinjaSelect");
  EXPECT_FALSE(isOwned(profile->ninjas, 1));
  EXPECT_EQ(profile->rubyScore, 50);

  // After previewing the dearest ninja, the next locked one still costs its own price.
  press("SelectNinja20");
  // From index 19, the last, the next step wraps to 0, which is owned and shows no price or icons.
  press("NextNinja");
  EXPECT_EQ(panel->previewed(), 0);
  expectButton("Selected", kLight);
  EXPECT_TRUE(iconsHidden());
  EXPECT_EQ(shownPreviews(), 1);
  press("NextNinja");
  expectButton("100", kDark);
  // Enough for ninja 1 but not if the 6,000 of the last preview were still charged.
  profile->rubyScore = 100;
  press("NinjaSelect");
  EXPECT_TRUE(isOwned(profile->ninjas, 1));
  EXPECT_EQ(profile->rubyScore, 0);
}

TEST_F(Ninjas, ShortUnlockArrayReadsAsLockedAndGrowsOnPurchase) {
  open();
  // Leaves flags for indexes 0 to 4 only. Index 19 has none, so it must read as locked, and buying
  // it must extend the array to 20.
  profile->ninjas->resize(5);
  profile->rubyScore = 6000;
  press("SelectNinja20");
  expectButton("6,000", kDark);
  press("NinjaSelect");
  EXPECT_EQ(profile->ninjas->size(), 20u);
  EXPECT_TRUE(isOwned(profile->ninjas, 19));
  EXPECT_EQ(profile->selected_Index, 19);
}

}  // namespace
