// The shipped main menu, loaded by the real loader with the game's generated pictures and
// sounds, pressed through its buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "SavedLevel.h"
#include "combat/PlayerShoot.h"
#include "menus/LoadoutDisplay.h"
#include "menus/NinjaSelectScript.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"
#include "profile/SaveManager.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

class ShippedMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build's asset folder is used because the tests below need the generated pictures and
    // sounds.
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::clearResourceCache();
    data = test::scratchFolder("menu");
    kh::setPersistentDataPath(data);
    kh::setCulture("en-US");
    kh::setLogSink([](std::string_view) {});
    PlayerScript::instance.reset();
    // Drops a level remembered from an earlier test, so that the one in this test's progress file
    // counts.
    forgetPlayerLevel();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
    test::removeFolder(data);
  }

  // The level the menus read before any run: the one in the progress file.
  void setLevel(int level) { test::writeSavedLevel(level); }
  // Where a test needs a level it calls setLevel before this, so that the progress file is there
  // when the menu starts.
  void load() {
    ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
    run.frames(2);
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
  }
  // An object of the menu canvas by its path, shown or not.
  kh::Object* at(const std::string& path) {
    // The canvas is found by name and the rest by path from it, because a search by name would
    // miss the objects of closed panels. A wrong path fails the test and gives null, which the
    // helpers below check for.
    kh::Object* o = engine.find("Canvas")->findChild(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  void click(const std::string& path) {
    kh::Object* o = at(path);
    // The button is not asked whether it is shown, so a test can press a home button while another
    // panel is open. A failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(o && o->getComponent<kh::Button>()) << path;
    o->getComponent<kh::Button>()->click();
    run.frame();
  }
  std::string text(const std::string& path) {
    kh::Object* o = at(path);
    return o && o->getComponent<kh::Text>() ? o->getComponent<kh::Text>()->text : "<none>";
  }
  kh::SpriteRef picture(const std::string& path) {
    kh::Object* o = at(path);
    return o && o->getComponent<kh::Image>() ? o->getComponent<kh::Image>()->sprite : nullptr;
  }
  bool shown(const std::string& path) {
    kh::Object* o = at(path);
    // A panel that is closed hides its children too, even those that are themselves switched on,
    // so the whole chain of parents counts.
    return o && o->activeInHierarchy();
  }

  fs::path data;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

TEST_F(ShippedMenu, TheUpgradePanelKeepsItsOwnCoinTextAndTheHomeGroupsThousands) {
  setLevel(3);
  load();
  profile->coinScore = 12500;
  // The same 12500 coins must read with a comma on the home screen and without one on the upgrade
  // panel.
  run.frame();
  EXPECT_EQ(text("Balances/CoinBalance"), "12,500");
  click("Home/HomeAbilities");
  run.seconds(0.5);
  EXPECT_EQ(text("AbilitiesMenu/UpgradeCoinBalance"), "12500");
  click("AbilitiesMenu/UpgradeBtn1");  // upgrade 1: 500 coins from level 3
  click("AbilitiesMenu/UpgradeSelect");
  // 12500 less 500 is 12000. The saved level of 3 set above is what lets this upgrade through.
  EXPECT_EQ(profile->coinScore, 12000);
  EXPECT_EQ(text("AbilitiesMenu/UpgradeCoinBalance"), "12000");
  EXPECT_EQ(text("Balances/CoinBalance"), "12,000");
  // An offense bought on the same panel shows on both.
  profile->coinScore = 1500;
  run.frame();
  EXPECT_EQ(text("AbilitiesMenu/UpgradeCoinBalance"), "1500");
  EXPECT_EQ(text("Balances/CoinBalance"), "1,500");
}

// Every button of the menu plays a button sound through the menu sound manager, except the
// effects switch (switched on it plays nothing at once, switched off it stops the effects).
void collectButtons(kh::Object& o, std::vector<kh::Object*>& out) {
  // Adds a button before the buttons below it and does not ask whether an object is active, so the
  // buttons of closed panels are collected as well.
  if (o.getComponent<kh::Button>()) out.push_back(&o);
  for (kh::Object* child : o.children()) collectButtons(*child, out);
}

TEST_F(ShippedMenu, EveryButtonClicksExceptTheEffectsSwitch) {
  load();
  std::vector<kh::Object*> buttons;
  for (kh::Object* root : engine.rootObjects()) collectButtons(*root, buttons);
  // Guards the loop below, which would pass without checking anything if the walk found no
  // buttons.
  ASSERT_GT(buttons.size(), 50u);
  for (kh::Object* b : buttons) {
    bool clicks = false;
    // A button may carry several calls, and one that plays through the MenuSound object is enough.
    for (const kh::OperationCall& c : b->getComponent<kh::Button>()->onClick)
      clicks = clicks || (c.component == "MenuSoundManager" && c.target &&
                          c.target->name() == "MenuSound" && c.operation.starts_with("Play"));
    // The comparison works both ways: a silent button fails, and so does an effects switch that
    // was given a sound.
    EXPECT_EQ(clicks, b->name() != "SettingsSfxButton") << b->name();
  }

  kh::Object* tap = engine.find("MenuSound")->findChild("MenuTapAudio");
  click("ControlsHelp/CloseHelp");
  click("Home/NinjasButton");
  EXPECT_TRUE(tap->getComponent<kh::AudioSource>()->isPlaying());

  click("Home/HomeSettings");
  run.seconds(1);
  click("SettingsMenu/SettingsPage/SettingsSfxButton");  // off
  EXPECT_FALSE(profile->PlayMenuSfx);
  click("SettingsMenu/SettingsPage/SettingsSfxButton");  // on: nothing plays at once
  EXPECT_TRUE(profile->PlayMenuSfx);
  for (kh::Object* source : engine.find("MenuSound")->children()) {
    // The music is not an effect and may go on playing, so it is left out.
    if (source->name() == "MenuMusicAudio") continue;
    EXPECT_FALSE(source->getComponent<kh::AudioSource>()->isPlaying()) << source->name();
  }
}

TEST_F(ShippedMenu, TheSettingsSliderSetsTheMenuMusicVolume) {
  load();
  auto* music =
      engine.find("MenuSound")->findChild("MenuMusicAudio")->getComponent<kh::AudioSource>();
  // This is the music's own level in the mix, heard in full while the slider is at its top. The
  // slider multiplies it, so 0.6 times 0.5 gives the 0.3 expected below.
  EXPECT_FLOAT_EQ(music->volume, 0.6f);
  click("Home/HomeSettings");
  run.seconds(1);
  auto* slider = at("SettingsMenu/SettingsPage/SettingsMusicVolume")->getComponent<kh::Slider>();
  ASSERT_TRUE(slider && slider->interactable);
  slider->setValue(0.5f);  // half the player's volume: half the music's level in the mix
  run.frame();
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

TEST_F(ShippedMenu, TheMenuShowsItsMist) {
  load();
  ASSERT_TRUE(shown("Home/Mist"));
  kh::Object* mist = at("Home/Mist");
  // Checks that the mist has its layers and that its animation is running, since a shown but empty
  // or still object would pass the first check.
  EXPECT_GE(mist->children().size(), 3u);
  EXPECT_EQ(mist->getComponent<kh::Animator>()->currentState(), "Drift");
}

TEST_F(ShippedMenu, OffensePreviewsShowEachAbilitysOwnShot) {
  load();
  for (int i = 0; i < GameController::kOffense; ++i) {
    // The expected picture comes from the template path that the shooting code itself uses, so a
    // preview that differs from the fired shot fails here.
    kh::SpriteRef shot = templateSprite(kh::loadTemplate(PlayerShoot::offensePath(i)));
    // The picture helper gives null when there is no image, and a null shot would match that, so
    // the shot must exist first.
    ASSERT_TRUE(shot) << i;
    EXPECT_EQ(picture("AbilitiesMenu/OffenseMenu/OffensePreview" + std::to_string(i)), shot) << i;
  }
}

TEST_F(ShippedMenu, TheLoadoutShowsTheSelectedDefense) {
  load();
  // The order goes up, back to the first and up again, so a picture that stays at an earlier
  // choice is caught.
  for (int defense : {2, 0, 7}) {
    profile->defense_Index = defense;
    run.frame();
    kh::SpriteRef shot = templateSprite(kh::loadTemplate(PlayerShoot::defensePath(defense)));
    ASSERT_TRUE(shot);
    EXPECT_EQ(picture("Home/LoadoutDefense"), shot) << defense;
  }
}

TEST_F(ShippedMenu, TheAbilityTabsShowWhichPageIsOpen) {
  load();
  click("Home/HomeAbilities");
  const kh::SpriteRef light = kh::loadSprite("Sprites/UI/button_Light");
  const kh::SpriteRef dark = kh::loadSprite("Sprites/UI/button_Dark");
  // Offense comes round twice so that each tab is seen both gaining and losing the light picture.
  // On the Defense round the offense tab must be dark and the defense tab light.
  for (const char* page : {"Offense", "Defense", "Offense"}) {
    click(std::string("AbilitiesMenu/") + page + "Tab");
    run.frame();
    const bool offense = std::string(page) == "Offense";
    ASSERT_EQ(shown("AbilitiesMenu/OffenseMenu"), offense) << page;
    EXPECT_EQ(picture("AbilitiesMenu/OffenseTab"), offense ? light : dark) << page;
    EXPECT_EQ(picture("AbilitiesMenu/DefenseTab"), offense ? dark : light) << page;
  }
}

// After "Next" the padlock and the ruby icon show the lock state of the ninja landed on.
TEST_F(ShippedMenu, NextNinjaSetsBothIconsToTheNinjaItLandsOn) {
  load();
  // Ninja 0 is owned from the start, so with 2 added the locked and unlocked ones alternate from 0
  // to 3.
  setOwned(profile->ninjas, 2);
  click("Home/NinjasButton");
  run.seconds(0.5);
  struct Step {
    const char* button;
    int previewed;
    bool locked;
  };
  // The steps cross from locked to unlocked and back, both through Next and through a tile. The
  // last Next goes from 19, the end of the list, round to 0, which is owned and so shows neither
  // icon.
  const Step steps[] = {
      {"NinjaMenu/NinjaTile1", 1, true}, {"NinjaMenu/NinjaNext", 2, false},
      {"NinjaMenu/NinjaNext", 3, true},  {"NinjaMenu/NinjaTile0", 0, false},
      {"NinjaMenu/NinjaNext", 1, true},  {"NinjaMenu/NinjaTile19", 19, true},
      {"NinjaMenu/NinjaNext", 0, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    click(s.button);
    // Confirms which ninja is previewed before the icons are judged, so a wrong landing is not
    // mistaken for a wrong icon.
    EXPECT_EQ(s.previewed,
              engine.find("NinjaMenu")->getComponent<NinjaSelectScript>()->previewed());
    EXPECT_EQ(shown("NinjaMenu/NinjaLock"), s.locked);
    EXPECT_EQ(shown("NinjaMenu/NinjaSelectBtn/NinjaPriceRuby"), s.locked);
  }
}

}  // namespace
