// What the shipped shop panels say of the previewed item: its name and what it does, how its
// buy button stands (affordable, short and by how much, below its level), the previewed tile
// marked in the grid, one name for every close button, and the defense page's ruby balance.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../ShippedScene.h"
#include "menus/CatalogueState.h"
#include "menus/ItemInfo.h"
#include "menus/NinjaSelectScript.h"
#include "menus/ShopCaption.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace {

class ShopCaptions : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    kh::setCulture("en-US");
    PlayerScript::instance.reset();
    // A level remembered from an earlier test would change what the captions say about levels.
    forgetPlayerLevel();
    ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
    run.frames(2);
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
  }
  // Finds hidden objects too, unlike a lookup through the engine, so marks that are switched off
  // can be checked.
  kh::Object* named(const char* name) { return test::findNamed(engine, name); }
  std::string text(const char* name) {
    kh::Object* o = named(name);
    // A missing object and a hidden one both read as "(hidden)", so this text alone does not prove
    // that the object exists.
    return o && o->activeInHierarchy() ? o->getComponent<kh::Text>()->text : "(hidden)";
  }
  void click(const char* name) {
    kh::Object* o = named(name);
    ASSERT_TRUE(o) << name;
    o->getComponent<kh::Button>()->click();
    run.frames(2);
  }
  // The ring tells its state by the tint of its image; the tests compare one channel with a
  // threshold, so the exact shade is free to change.
  kh::Color ring(const char* name) { return named(name)->getComponent<kh::Image>()->color; }

  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

TEST(ItemInfos, EveryItemHasANameOfItsOwnAndALineOfWhatItDoes) {
  // This test has no fixture, so it sets the asset root itself and puts it back at the end. The
  // cache is cleared both times, or templates loaded from one root would still be served under the
  // other.
  kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);  // the shot templates
  kh::clearResourceCache();
  for (Catalogue c :
       {Catalogue::Ninja, Catalogue::Shuriken, Catalogue::Offense, Catalogue::Defense}) {
    std::set<std::string> names;
    ASSERT_GT(catalogueSize(c), 0);
    for (int i = 0; i < catalogueSize(c); ++i) {
      ItemInfo info = itemInfo(c, i);
      EXPECT_FALSE(info.name.empty()) << int(c) << " " << i;
      EXPECT_FALSE(info.line.empty()) << info.name;
      // A question mark or an opening brace would be a sign of a value that was not filled into
      // the line.
      EXPECT_EQ(info.line.find('?'), std::string::npos) << info.line;
      EXPECT_EQ(info.line.find('{'), std::string::npos) << info.line;
      names.insert(info.name);
    }
    // The set drops repeated names, so two items with the same name make it smaller than the
    // catalogue.
    EXPECT_EQ(names.size(), size_t(catalogueSize(c))) << "no two alike";
    // The index just past the end must give an empty name.
    EXPECT_TRUE(itemInfo(c, catalogueSize(c)).name.empty());
  }
  // The abilities say their own cooldowns, from their shot templates.
  EXPECT_NE(itemInfo(Catalogue::Offense, 0).line.find("after 8 s"), std::string::npos);
  EXPECT_NE(itemInfo(Catalogue::Offense, 14).line.find("after 2 s"), std::string::npos);
  EXPECT_NE(itemInfo(Catalogue::Defense, 8).line.find("after 2 s"), std::string::npos);
  kh::setAssetRoot("assets");
  kh::clearResourceCache();
}

TEST_F(ShopCaptions, TheBuyButtonTellsAffordableShortAndBelowItsLevel) {
  click("NinjasButton");
  run.seconds(0.5);
  EXPECT_EQ(text("NinjaItemName"), "Kage");
  EXPECT_EQ(text("NinjaBuyState"), "(hidden)") << "owned and in use";
  click("NinjaNext");  // Aoi, 100 rubies
  EXPECT_EQ(text("NinjaItemName"), "Aoi");
  EXPECT_EQ(text("NinjaBuyState"), "100 more rubies needed");
  EXPECT_GT(ring("NinjaBuyRing").r, 0.8f);
  EXPECT_TRUE(named("NinjaTile1PreviewMark")->activeSelf()) << "the previewed tile is marked";
  EXPECT_FALSE(named("NinjaTile0PreviewMark")->activeSelf()) << "the one in use has its frame";
  // One short of the price of 100 is the case where the wording turns singular, and the exact
  // price set next must already be enough.
  profile->rubyScore = 99;
  run.frame();
  EXPECT_EQ(text("NinjaBuyState"), "1 more ruby needed");
  profile->rubyScore = 100;
  run.frame();
  EXPECT_EQ(text("NinjaBuyState"), "You can buy it.");
  EXPECT_GT(ring("NinjaBuyRing").g, 0.8f);
  // A level the purchase needs: the button greys and takes no press.
  NinjaSelectScript::instance->level_Count = 5;
  run.frame();
  EXPECT_EQ(text("NinjaBuyState"), "Reach level 5 to buy it.");
  EXPECT_FALSE(named("NinjaSelectBtn")->getComponent<kh::Button>()->interactable);
  // Lifts the level again, since the greyed button would not take the press that follows. The
  // balance is still 100, which is exactly the price.
  NinjaSelectScript::instance->level_Count = 0;
  run.frame();
  click("NinjaSelectBtn");
  EXPECT_TRUE(isOwned(profile->ninjas, 1));
  EXPECT_EQ(text("NinjaBuyState"), "(hidden)");
  EXPECT_FALSE(named("NinjaTile1PreviewMark")->activeSelf()) << "now in use: its frame";
}

TEST_F(ShopCaptions, AnAbilityMeantForAHigherLevelSaysSoYetSells) {
  // 1000 coins cover the price of 600, so the level is the one thing left for the caption to
  // mention.
  profile->coinScore = 1000;
  click("HomeAbilities");
  run.seconds(0.5);
  click("OffenseBtn2");  // Ice Shard: 600 coins, meant for level 6
  EXPECT_EQ(text("OffenseItemName"), "Ice Shard");
  EXPECT_EQ(text("OffenseBuyState"), "Meant for level 6, yet yours to buy.");
  // Here the level is advice and the button stays live, whereas the level set on the ninja panel
  // above greys its button.
  EXPECT_TRUE(named("OffenseSelect")->getComponent<kh::Button>()->interactable);
  click("OffenseSelect");
  EXPECT_TRUE(isOwned(profile->offense, 2));
  // The defense page prices in rubies and shows them.
  profile->rubyScore = 1234;
  // The balance text reads as hidden until its page is open, so the tab has to be pressed first.
  click("DefenseTab");
  EXPECT_EQ(text("DefenseRubyBalance"), "1,234");
  EXPECT_EQ(text("DefenseItemName"), "Hex Shield");
}

TEST_F(ShopCaptions, EveryPanelClosesWithAButtonNamedClose) {
  // The panels are not opened here, since named reaches hidden objects. Each label is a child
  // called after its button, such as NinjaMenuCloseLabel under NinjaMenuClose, so renaming one
  // means renaming the other.
  for (const char* close : {"NinjaMenuClose", "ShurikenMenuClose", "ShopMenuClose",
                            "AbilitiesClose", "SettingsClose"}) {
    kh::Object* o = named(close);
    ASSERT_TRUE(o) << close;
    kh::Object* label = o->findChild(std::string(close) + "Label");
    ASSERT_TRUE(label) << close;
    EXPECT_EQ(label->getComponent<kh::Text>()->text, "Close") << close;
  }
}

}  // namespace
