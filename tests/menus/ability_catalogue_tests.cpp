/*
 * Drives the offense, defense and upgrade panels in small scenes built as JSON text, and checks
 * labels, pictures, balances and the saved record. Each fixture's open() sets a level if it is
 * above 1, loads the scene, fetches the script, assigns the two button pictures and runs a frame.
 * A test then sets a balance on the profile and calls the script's operations directly, without
 * clicking. The profile is the state that script and test share, and record() shows what a
 * purchase or selection has saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityScene.h"
#include "menus/AbilityUpgrades.h"
#include "menus/DefenseCatalogue.h"
#include "menus/OffenseCatalogue.h"
#include "platform/Registry.h"

namespace {

using test::nameList;
using test::plain;

// Each string serves as the script's field name and as the name of the scene object bound to it.
// The order must match the level table in the lock test, which uses the same index: rLockIcon1 at
// index 4 pairs with level 11.
const char* const kOffenseLocks[14] = {"bLockIcon1", "bLockIcon2", "bLockIcon3", "bLockIcon4",
                                       "rLockIcon1", "rLockIcon2", "rLockIcon3", "rLockIcon4",
                                       "rLockIcon5", "pLockIcon1", "pLockIcon2", "pLockIcon3",
                                       "pLockIcon4", "pLockIcon5"};
// Same pairing as the offense locks: dLockIcon7 at index 6 goes with level 22. There are seven
// locks for nine previews, so not every defense ability has one.
const char* const kDefenseLocks[7] = {"dLockIcon1", "dLockIcon2", "dLockIcon3", "dLockIcon4",
                                      "dLockIcon5", "dLockIcon6", "dLockIcon7"};

// A catalogue page: previews P0.., balance text Balance, button label Label, button image
// Button, currency icon Currency, and one object per lock icon named after its field.
std::vector<std::string> page(const std::string& type, const std::string& previews, int count,
                              const std::string& balance, const std::string& icon,
                              const std::vector<const char*>& locks) {
  // Field names are parameters because the two catalogues name their previews, balance text and
  // currency icon differently, while the objects they point to keep the same names in both scenes.
  std::string fields = "\"type\": \"" + type + "\", \"" + previews + "\": " + nameList("P", count) +
                       ", \"" + balance + "\": \"Balance\", \"selectedText\": \"Label\", \"" +
                       icon + "\": \"Currency\", \"selectbtn_Image\": \"Button\"";
  std::vector<std::string> objects = {plain("Balance", "Text"), plain("Label", "Text"),
                                      plain("Button", "Image"), plain("Currency")};
  // A lock needs both a field on the component and an object of that name; with only one of them
  // the field would have nothing to bind to.
  for (const char* lock : locks) {
    fields += std::string(", \"") + lock + "\": \"" + lock + "\"";
    objects.push_back(plain(lock));
  }
  // The previews must be named P0 to P(count - 1), the same names that nameList("P", count) puts
  // in the field above.
  for (int i = 0; i < count; ++i) objects.push_back(plain("P" + std::to_string(i)));
  objects.push_back("{\"name\": \"Page\", \"components\": [{" + fields + "}]}");
  return objects;
}

// Calls a registered button operation by name.
template <class T>
void press(T& behaviour, const char* cls, const std::string& op) {
  // The class name must be a registered one, as the result is used at once. An unknown operation
  // fails the assertion, which leaves only this helper; the calling test carries on.
  const kh::OperationInfo* info = kh::findClass(cls)->findOperation(op);
  ASSERT_NE(info, nullptr) << op;
  info->call(behaviour);
}

// ---- Offense catalogue

class Offense : public test::AbilityFolder {
 protected:
  void open(int level = 1) {
    // Level 1 writes nothing, so open(1) does not undo a higher level set earlier in the same
    // test. Tests that open several levels therefore go upwards from the lowest.
    if (level > 1) setLevel(level);
    load(page("OffenseSelectionScript", "available_Offense", 15, "coinScoreText", "CoinIcon",
              {std::begin(kOffenseLocks), std::end(kOffenseLocks)}));
    script = engine.find("Page")->getComponent<OffenseSelectionScript>();
    // The pictures are handed over in code, not in the scene text, and before the frame below, so
    // that frame already runs with both in place.
    script->button_Light = light;
    script->button_Dark = dark;
    run.frame();
  }
  OffenseSelectionScript* script = nullptr;
};

TEST_F(Offense, LockIconsGoOnceTheLevelReachesTheirs) {
  // Entry i is the level at which lock i disappears. The values are not sorted: index 3 needs 12
  // but index 4 only 11.
  const int levels[14] = {3, 6, 9, 12, 11, 13, 15, 17, 19, 18, 20, 22, 24, 26};
  // 11, 20 and 26 are themselves entries of the table, so they check that reaching a level exactly
  // is enough. At 11 the lock at index 4 is gone while the one at index 3, which needs 12, stays;
  // at 26 no lock is left.
  for (int level : {1, 11, 20, 26}) {
    open(level);
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(shown(kOffenseLocks[i]), level < levels[i]) << kOffenseLocks[i] << " at " << level;
  }
}

TEST_F(Offense, FreshProfileOpensOnTheFirstAbilitySelected) {
  open();
  EXPECT_EQ(textOf("Label"), "Selected");
  EXPECT_EQ(spriteOf("Button"), light);
  EXPECT_TRUE(shown("P0"));
  // P0 alone may be visible, so a preview left on by mistake fails here.
  for (int i = 1; i < 15; ++i) EXPECT_FALSE(shown(("P" + std::to_string(i)).c_str()));
}

TEST_F(Offense, PreviewsShowEachPriceTextOnTheDarkButton) {
  struct Row {
    const char* op;
    int index;
    int price;
    const char* text;
  };
  // Rows must climb one index at a time, because the loop checks that preview index - 1, the one
  // just left, is hidden. Prices do not climb with them: index 4 costs 1,500 and index 5 costs
  // 1,200.
  const Row rows[] = {{"Offense2", 1, 300, "300"},      {"Offense3", 2, 600, "600"},
                      {"Offense4", 3, 900, "900"},      {"Offense5", 4, 1500, "1,500"},
                      {"Offense6A", 5, 1200, "1,200"},  {"Offense7", 6, 1800, "1,800"},
                      {"Offense8", 7, 2400, "2,400"},   {"Offense9", 8, 3000, "3,000"},
                      {"Offense10", 9, 4000, "4,000"},  {"Offense11", 10, 3600, "3,600"},
                      {"Offense12", 11, 4200, "4,200"}, {"Offense13", 12, 4800, "4,800"},
                      {"Offense14", 13, 5400, "5,400"}, {"Offense15", 14, 6000, "6,000"}};
  open();
  for (const Row& r : rows) {
    // Going through the registry by name also proves that each operation is registered under the
    // name a scene would use.
    press(*script, "OffenseSelectionScript", r.op);
    EXPECT_EQ(script->previewed(), r.index) << r.op;
    EXPECT_EQ(script->price(), r.price) << r.op;
    EXPECT_EQ(textOf("Label"), r.text) << r.op;
    EXPECT_EQ(spriteOf("Button"), dark) << r.op;
    EXPECT_TRUE(shown("Currency")) << r.op;
    EXPECT_TRUE(shown(("P" + std::to_string(r.index)).c_str())) << r.op;
    EXPECT_FALSE(shown(("P" + std::to_string(r.index - 1)).c_str())) << r.op;
  }
  // Back to the first ability: owned and selected, the price of the last preview kept.
  script->Offense1();
  EXPECT_EQ(textOf("Label"), "Selected");
  EXPECT_FALSE(shown("Currency"));
  EXPECT_EQ(script->price(), 6000);
}

TEST_F(Offense, BuyingNeedsTheWholePriceAndIgnoresTheLocks) {
  open();
  // One coin short of the 1,200 that this ability costs.
  profile->coinScore = 1199;
  script->Offense6A();
  script->SelectOffense();
  EXPECT_EQ(profile->coinScore, 1199);
  // A refusal must leave the balance, the owned flag, the selected index and the label as they
  // were.
  EXPECT_FALSE(isOwned(profile->offense, 5));
  EXPECT_EQ(profile->offense_Index, 0);
  EXPECT_EQ(textOf("Label"), "1,200");

  profile->coinScore = 1300;
  // Taken before the purchase, so isOwned(shared, 5) below can only hold if the purchase wrote
  // into this same array.
  BoolArray shared = profile->offense;
  // The refused attempt left ability 5 previewed, so it is not pressed again. 1300 - 1200 leaves
  // 100.
  script->SelectOffense();
  EXPECT_EQ(profile->coinScore, 100);
  EXPECT_EQ(textOf("Balance"), "100");
  EXPECT_EQ(textOf("Label"), "Selected");
  EXPECT_EQ(spriteOf("Button"), light);
  EXPECT_FALSE(shown("Currency"));
  EXPECT_TRUE(shown("rLockIcon1"));     // level 1: the icon stays, the purchase goes through
  EXPECT_EQ(profile->offense, shared);  // the same array, changed in place
  EXPECT_TRUE(isOwned(shared, 5));
  EXPECT_EQ(profile->offense_Index, 5);
  EXPECT_EQ(profile->record()->OffenseIndex(), 5);  // saved
  EXPECT_EQ(profile->record()->CoinScore(), 100);
}

TEST_F(Offense, AnOwnedAbilityIsSelectedAgainForNothing) {
  open();
  // Buying the second ability costs 300, which leaves 11,700; selecting the first again must not
  // change that.
  profile->coinScore = 12000;
  script->Offense2();
  script->SelectOffense();
  script->Offense1();
  // An owned ability that is not the selected one asks \"Select?\" on the dark button instead of
  // showing a price.
  EXPECT_EQ(textOf("Label"), "Select?");
  EXPECT_EQ(spriteOf("Button"), dark);
  script->SelectOffense();
  EXPECT_EQ(profile->offense_Index, 0);
  EXPECT_EQ(profile->coinScore, 11700);
  EXPECT_EQ(profile->record()->OffenseIndex(), 0);
  EXPECT_EQ(textOf("Label"), "Selected");
}

// ---- Defense catalogue

class Defense : public test::AbilityFolder {
 protected:
  void open(int level = 1) {
    if (level > 1) setLevel(level);
    // Nine previews and seven locks, with the balance and the currency icon bound to the ruby
    // fields.
    load(page("DefenseSelectionScript", "available_Defense", 9, "rubyScoreText", "RubyIcon",
              {std::begin(kDefenseLocks), std::end(kDefenseLocks)}));
    script = engine.find("Page")->getComponent<DefenseSelectionScript>();
    script->button_Light = light;
    script->button_Dark = dark;
    run.frame();
  }
  DefenseSelectionScript* script = nullptr;
};

TEST_F(Defense, LockIconsGoOnceTheLevelReachesTheirs) {
  // Entry i belongs to lock i. Level 9 lies between 7 and 10, so the first two locks go and the
  // other five stay; level 22 matches the last entry and clears them all.
  const int levels[7] = {4, 7, 10, 13, 16, 19, 22};
  for (int level : {1, 9, 22}) {
    open(level);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(shown(kDefenseLocks[i]), level < levels[i]) << kDefenseLocks[i] << " at " << level;
  }
}

TEST_F(Defense, PreviewsShowEachPriceText) {
  // Here the number in the operation's name is the ability's index, so Defense1 selects index 1.
  // In the offense catalogue Offense2 does that.
  const std::pair<const char*, const char*> rows[] = {
      {"Defense1", "100"},   {"Defense2", "300"},   {"Defense3", "500"},    {"Defense4", "1,000"},
      {"Defense5", "1,250"}, {"Defense6", "1,500"}, {"Defense7A", "2,000"}, {"Defense8", "2,500"}};
  open();
  EXPECT_EQ(textOf("Label"), "Selected");
  for (auto [op, text] : rows) {
    press(*script, "DefenseSelectionScript", op);
    EXPECT_EQ(textOf("Label"), text) << op;
    EXPECT_TRUE(shown("Currency")) << op;
  }
}

TEST_F(Defense, BuyingWithRubies) {
  open();
  // One ruby short of the 2,000 for ability 7, so nothing is taken and nothing is owned.
  profile->rubyScore = 1999;
  script->Defense7A();
  script->SelectDefense();
  EXPECT_EQ(profile->rubyScore, 1999);
  EXPECT_FALSE(isOwned(profile->defense, 7));

  // Exactly the price of ability 1: an equal balance is enough and ends at 0.
  profile->rubyScore = 100;
  script->Defense1();
  script->SelectDefense();
  EXPECT_EQ(profile->rubyScore, 0);
  EXPECT_EQ(textOf("Balance"), "0");
  EXPECT_EQ(textOf("Label"), "Selected");
  EXPECT_EQ(profile->defense_Index, 1);
  EXPECT_EQ(profile->record()->DefenseIndex(), 1);
}

TEST_F(Defense, TheNinthAbilityGrowsTheFlags) {
  open();
  ASSERT_EQ(profile->defense->size(), 8u);  // a fresh profile, as the file expects
  // One short of 2,500. The size check after this attempt makes sure that a refused purchase does
  // not grow the array.
  profile->rubyScore = 2499;
  script->Defense8();
  script->SelectDefense();
  EXPECT_EQ(profile->defense->size(), 8u);
  // 2600 - 2500 leaves 100. Eight flags cover indexes 0 to 7, so owning index 8 needs a ninth.
  profile->rubyScore = 2600;
  script->SelectDefense();
  EXPECT_EQ(profile->rubyScore, 100);
  EXPECT_EQ(profile->defense->size(), 9u);
  EXPECT_TRUE(isOwned(profile->defense, 8));
  EXPECT_EQ(profile->defense_Index, 8);
  // The saved record must carry the longer array too, or the purchase would be lost on the next
  // load.
  EXPECT_EQ(profile->record()->Defense()->size(), 9u);
  EXPECT_EQ(textOf("Balance"), "100");
  // Previewed again later, it shows as selected.
  script->Defense0();
  // Previewing ability 0 in between forces the label to be worked out again from the grown array.
  script->Defense8();
  EXPECT_EQ(textOf("Label"), "Selected");
}

// ---- Upgrades and fill bar

class Upgrades : public test::AbilityFolder {
 protected:
  void open(int level = 1) {
    if (level > 1) setLevel(level);
    std::vector<std::string> objects = {
        plain("Coins", "Text"),       plain("Label", "Text"),    plain("Button", "Image"),
        plain("Currency", "", false), plain("AddA", "", false),  plain("AddB", "", false),
        plain("Rubies", "Text"),      plain("Maxed", "", false), plain("Bar", "Image")};
    // Both scripts sit on one Panel object: the first handles the upgrades bought with coins, the
    // second the bar filled with rubies. Each has its own balance text, Coins and Rubies.
    std::string fields = R"("type": "AbilitiesSelectScript", "available_Abilities": )" +
                         nameList("P", 15) +
                         R"(, "selectedAbilitiesText": "Label", "coinScoreText": "Coins",
      "CoinIcon": "Currency", "selectbtn_Image": "Button", "testAdd": "AddA", "testAdd2": "AddB")";
    // Indicator names count from 1, so the test that reads them adds 1 to its index.
    for (int i = 1; i <= 5; ++i) {
      std::string n = "LevelIndicatorOffense" + std::to_string(i);
      fields += ", \"" + n + "\": \"" + n + "\"";
      objects.push_back(plain(n));
    }
    for (int i = 0; i < 15; ++i) objects.push_back(plain("P" + std::to_string(i)));
    objects.push_back("{\"name\": \"Panel\", \"components\": [{" + fields +
                      R"(}, {"type": "AbilitiesTestScript", "offenseContent": "Bar",
      "rubyScoreText": "Rubies", "MaxedOut": "Maxed"}]})");
    load(objects);
    script = engine.find("Panel")->getComponent<AbilitiesSelectScript>();
    bar = engine.find("Panel")->getComponent<AbilitiesTestScript>();
    script->button_Light = light;
    script->button_Dark = dark;
    run.frame();
  }
  AbilitiesSelectScript* script = nullptr;
  AbilitiesTestScript* bar = nullptr;
};

TEST_F(Upgrades, LevelIndicatorsShowBelowTheirLevels) {
  const int levels[5] = {2, 3, 4, 7, 9};
  // Levels 3 and 9 equal entries of the table: at 3 the first two indicators are hidden, at 9 all
  // five.
  for (int level : {1, 3, 9}) {
    open(level);
    for (int i = 0; i < 5; ++i) {
      std::string n = "LevelIndicatorOffense" + std::to_string(i + 1);
      EXPECT_EQ(shown(n.c_str()), level < levels[i]) << n << " at " << level;
    }
    // level_Count must read 9 whatever the player's level is.
    EXPECT_EQ(script->level_Count, 9);
  }
}

TEST_F(Upgrades, FreshProfileShowsTheFirstUpgradeUpgraded) {
  open();
  EXPECT_EQ(textOf("Label"), "Upgraded");
  EXPECT_EQ(spriteOf("Button"), light);
  EXPECT_TRUE(shown("AddA"));
  EXPECT_EQ(script->price(), 10);
  // Nothing is bought or chosen without a press, however many frames pass.
  profile->coinScore = 1000;
  // 1,000 coins would cover the 200 this upgrade costs, so an unchanged balance after five frames
  // shows that the per-frame work only updates the display and does not buy.
  script->SelectAbility3();
  run.frames(5);
  EXPECT_EQ(profile->coinScore, 1000);
  EXPECT_EQ(textOf("Label"), "200");
}

TEST_F(Upgrades, ButtonsShowTheAmountThatTheyCharge) {
  struct Row {
    const char* op;
    int price;
  };
  const Row rows[] = {{"SelectAbility2", 500}, {"SelectAbility3", 200}, {"SelectAbility4", 200}};
  for (const Row& r : rows) {
    // The scene is opened again for each row, at a level high enough for all three upgrades, so
    // only the coins decide.
    open(9);
    press(*script, "AbilitiesSelectScript", r.op);
    EXPECT_EQ(textOf("Label"), std::to_string(r.price)) << r.op;
    EXPECT_EQ(script->price(), r.price) << r.op;
    // Set to exactly the price shown, so the balance reaches 0 only if the charge equals the
    // label.
    profile->coinScore = r.price;
    script->SelectAbilities();
    EXPECT_EQ(profile->coinScore, 0) << r.op;
    EXPECT_EQ(textOf("Label"), "Selected") << r.op;
  }
}

TEST_F(Upgrades, PurchaseNeedsTheLevelAndTheCoins) {
  open(2);
  // The full price of 500 is there, so the level alone can cause the refusal.
  profile->coinScore = 500;
  script->SelectAbility2();
  script->SelectAbilities();  // level 2 is below 3
  EXPECT_EQ(profile->coinScore, 500);
  EXPECT_FALSE(isOwned(profile->abilities, 1));

  open(3);
  // At level 3 the gate is met exactly, and 1500 - 500 leaves 1000.
  profile->coinScore = 1500;
  script->SelectAbility2();
  script->SelectAbilities();
  EXPECT_EQ(profile->coinScore, 1000);
  EXPECT_EQ(textOf("Coins"), "1000");  // plain digits here
  EXPECT_TRUE(isOwned(profile->abilities, 1));
  EXPECT_EQ(profile->abilities_Index, 1);
  EXPECT_EQ(profile->record()->AbilitiesIndex(), 1);
  EXPECT_EQ(profile->record()->CoinScore(), 1000);

  // Owned now: previewed again it is upgraded, and choosing it is free.
  script->SelectAbility1();
  script->SelectAbility2();
  // An owned upgrade reads \"Upgraded\" when previewed, where the catalogues would say \"Select?\"
  // or \"Selected\".
  EXPECT_EQ(textOf("Label"), "Upgraded");
  script->SelectAbilities();
  EXPECT_EQ(profile->coinScore, 1000);
}

TEST_F(Upgrades, FillBarTakesTenRubiesAFifthAndStopsWhenFull) {
  open();
  kh::Image* image = engine.find("Bar")->getComponent<kh::Image>();
  EXPECT_EQ(image->fillAmount(), 0);
  // One below the ten that a press costs, so neither the rubies nor the bar may change.
  profile->rubyScore = 9;
  bar->IncreaseOffenseFill();
  EXPECT_EQ(profile->rubyScore, 9);
  EXPECT_EQ(image->fillAmount(), 0);

  // Five presses take 50 and leave 1,200. Each adds a fifth, so the Maxed object may appear only
  // after the last one, at i == 4.
  profile->rubyScore = 1250;
  for (int i = 0; i < 5; ++i) {
    bar->IncreaseOffenseFill();
    run.frame();
    EXPECT_EQ(shown("Maxed"), i == 4) << i;
  }
  EXPECT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(profile->rubyScore, 1200);
  EXPECT_EQ(textOf("Rubies"), "1,200");
  bar->IncreaseOffenseFill();  // full: no rubies taken
  EXPECT_EQ(profile->rubyScore, 1200);
}

TEST_F(Upgrades, WithoutItsBarTheFillStillTakesAndShowsTheRubies) {
  open();
  // With the bar gone there is no fill amount to reach full, so Maxed stays hidden, yet the press
  // still takes ten: 1025 - 10 = 1015.
  engine.destroy(*engine.find("Bar"));
  run.frame();
  profile->rubyScore = 1025;
  bar->IncreaseOffenseFill();
  run.frame();
  EXPECT_EQ(profile->rubyScore, 1015);
  EXPECT_EQ(textOf("Rubies"), "1,015");
  EXPECT_FALSE(shown("Maxed"));
  profile->rubyScore = 9;  // still not below ten
  bar->IncreaseOffenseFill();
  EXPECT_EQ(profile->rubyScore, 9);
}

}  // namespace
