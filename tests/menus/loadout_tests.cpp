/*
 * Checks that the pictures of the chosen ninja, shuriken, ability and power button follow the
 * indices in the loaded profile. Most tests load one small scene over a scratch folder of
 * placeholder pictures, write new indices into the profile, run a frame and compare the sprites on
 * the objects with those loaded from the expected paths. The frame has to come between the change
 * and the comparison, because the displays take up a new index there. The last test needs no scene
 * and checks which sprite stands for a template.
 */
#include <gtest/gtest.h>

#include "ShopScene.h"
#include "menus/LoadoutDisplay.h"
#include "menus/ShurikenSelectScript.h"
#include "platform/SceneBuilder.h"

namespace {

// Pictures on sprite renderers (the ninja) and on menu images (the others).
constexpr const char* kDisplays = R"(,
  {"name": "Ninja", "components": [{"type": "SpriteRenderer"},
    {"type": "ShowCurrentNinjaScript", "currentPlayer": "Ninja"}]},
  {"name": "Shuriken", "components": [{"type": "Image"},
    {"type": "ShowCurrentShurikenScript", "currentShuriken": "Shuriken"}]},
  {"name": "Ability", "components": [{"type": "Image"},
    {"type": "ShowCurrentAbilityScript", "currentAbility": "Ability"}]},
  {"name": "Power", "components": [{"type": "Image"},
    {"type": "ShowCurrentPowerShot", "currentBtn": "Power"}]},
  {"name": "Both", "components": [{"type": "ShowCurrentlySelectedScript",
    "currentPlayer": "BothNinja", "currentShuriken": "BothShuriken"}]},
  {"name": "BothNinja", "components": [{"type": "Image"}]},
  {"name": "BothShuriken", "components": [{"type": "Image"}]})";

class Loadout : public shop::Folder {
 protected:
  // The ninja is drawn by a sprite renderer here, so imageOf, which looks for a menu image, would
  // give null for it.
  kh::SpriteRef ninjaShown() const {
    return engine.find("Ninja")->getComponent<kh::SpriteRenderer>()->sprite;
  }
  void expectShown(int ninja, int shuriken, int ability, int button) {
    auto ninjaSprite = sprite("Sprites/Player/ninja" + std::to_string(ninja) + "_lg");
    auto shurikenSprite = sprite("Sprites/Shuriken/shuriken" + std::to_string(shuriken) + "_lg");
    // Two null sprites compare equal, so a wrong path would pass the comparisons below without
    // this check.
    ASSERT_TRUE(ninjaSprite && shurikenSprite);
    EXPECT_EQ(ninjaShown(), ninjaSprite);
    EXPECT_EQ(imageOf("BothNinja"), ninjaSprite);
    EXPECT_EQ(imageOf("Shuriken"), shurikenSprite);
    EXPECT_EQ(imageOf("BothShuriken"), shurikenSprite);
    EXPECT_EQ(imageOf("Ability"), sprite("Sprites/Abilities/eShot" + std::to_string(ability)));
    EXPECT_EQ(imageOf("Power"), sprite("Sprites/PowerBtns/btn" + std::to_string(button) + "_lg"));
  }
};

TEST_F(Loadout, FreshProfileShowsTheFirstOfEach) {
  load(kDisplays);
  expectShown(0, 0, 0, 0);
  auto* ability = engine.find("Ability")->getComponent<ShowCurrentAbilityScript>();
  ASSERT_TRUE(ability->getAbility);
  EXPECT_EQ(ability->getAbility->path, "Abilities/Offense/eShot0_a");
}

TEST_F(Loadout, PicturesFollowTheProfileFromTheNextFrame) {
  load(kDisplays);
  profile->selected_Index = 12;
  profile->selected_Index2 = 21;
  profile->offense_Index = 14;
  profile->btn_Index = 2;
  run.frame();
  expectShown(12, 21, 14, 2);
  // Just the ninja index changes, so the other three pictures must stay as they were.
  profile->selected_Index = 3;
  run.frame();
  expectShown(3, 21, 14, 2);
}

TEST_F(Loadout, MissingPictureShowsNothingUntilTheProfileNamesOneThatExists) {
  load(kDisplays);
  profile->btn_Index = 7;  // no picture at that path
  run.frame();
  EXPECT_EQ(imageOf("Power"), nullptr);
  profile->btn_Index = 1;
  run.frame();
  EXPECT_EQ(imageOf("Power"), sprite("Sprites/PowerBtns/btn1_lg"));
}

TEST_F(Loadout, ShurikenBoughtInTheCatalogueShowsFromTheNextFrame) {
  load(std::string(kDisplays) + R"(,
    {"name": "ShurikenMenu", "components": [{"type": "ShurikenSelectScript"}]})");
  auto* panel = ShurikenSelectScript::instance.get();
  ASSERT_TRUE(panel);
  profile->coinScore = 3000;
  // The method's number counts from one while the index counts from zero, so SelectShuriken6 leads
  // to index 5 once SelectShuriken has bought it.
  panel->SelectShuriken6();
  panel->SelectShuriken();
  ASSERT_EQ(profile->selected_Index2, 5);
  run.frame();
  EXPECT_EQ(imageOf("Shuriken"), sprite("Sprites/Shuriken/shuriken5_lg"));
}

TEST_F(Loadout, TemplatePictureIsItsFirstSprite) {
  // The picture file has to exist before the template names it, or the sprite would not load. It
  // sits on a child, so the search must go below the root, whose own component has no sprite.
  picture("X/y");
  auto tmpl = std::make_shared<kh::TemplateAsset>();
  tmpl->root = nlohmann::json::parse(R"({"name": "Shot", "components": [{"type": "AbilityShot"}],
      "children": [{"name": "Look", "components": [{"type": "SpriteRenderer", "sprite": "X/y"}]}]})");
  ASSERT_TRUE(sprite("X/y"));
  EXPECT_EQ(kh::templateSprite(tmpl), sprite("X/y"));
  tmpl->root = nlohmann::json::parse(R"({"name": "Bare"})");
  EXPECT_EQ(kh::templateSprite(tmpl), nullptr);
  EXPECT_EQ(kh::templateSprite(nullptr), nullptr);
}

}  // namespace
