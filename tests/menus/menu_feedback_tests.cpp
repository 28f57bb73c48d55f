// The shipped main menu as a player sees it: tile badges, the reasons a purchase is refused,
// switch looks, and the keys that close panels and start a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../Scratch.h"
#include "menus/CatalogueState.h"
#include "menus/MenuController.h"
#include "menus/PurchaseFeedback.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

class MenuFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::clearResourceCache();
    // The process id and the test's name keep tests that run side by side out of each other's data
    // folder.
    data = fs::temp_directory_path() /
           ("kagehop-menu-feedback-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same name would bring its saved profile along, and
    // the tests count on a fresh one with no rubies and the first ninja selected.
    test::removeFolder(data);
    kh::setPersistentDataPath(data);
    kh::setCulture("en-US");
    kh::setLogSink([](std::string_view) {});
    // The fixture builds a new engine for each test, while these instances are static and outlive
    // it, so they are cleared before the scene loads.
    GameController::instance.reset();
    PlayerScript::instance.reset();
    forgetPlayerLevel();
    ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
    run.frames(3);
    profile = GameController::instance.get();
    ASSERT_NE(profile, nullptr);
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(data);
  }

  // Presses the button directly, without a pointer, then runs a frame so that the texts and icons
  // catch up. The name must belong to a shown object, so a test opens the panel first.
  void click(const char* name) {
    kh::Object* o = engine.find(name);
    ASSERT_NE(o, nullptr) << name;
    o->getComponent<kh::Button>()->click();
    run.frame();
  }
  // A hidden object is not found by name, which makes the lookup itself the test of visibility.
  bool shown(const char* name) { return engine.find(name) != nullptr; }
  std::string text(const char* name) {
    kh::Object* o = engine.find(name);
    return o ? o->getComponent<kh::Text>()->text : "(hidden)";
  }
  // The key is down for exactly one frame, so one call counts as one press. The 40 frames after it
  // let a sliding panel finish before the caller looks at what is shown.
  void press(kh::Key key) {
    engine.input().keyEvent(key, true);
    run.frame();
    engine.input().keyEvent(key, false);
    run.frames(40);  // panels slide in and out
  }

  fs::path data;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

TEST_F(MenuFeedback, APurchaseSaysBoughtOrWhyNotAndTheTileFollows) {
  click("CloseHelp");
  click("NinjasButton");
  run.frames(30);
  EXPECT_EQ(text("NinjaTile0Mark"), "Selected");
  EXPECT_EQ(text("NinjaTile3Price"), "500");
  EXPECT_TRUE(shown("NinjaTile3Lock"));
  // Pressing the tile previews the ninja, and the select button then tries to buy it. The first
  // try has 0 rubies against a price of 500 and must leave the balance alone; the second has 600
  // and leaves 100.
  click("NinjaTile3");
  click("NinjaSelectBtn");
  EXPECT_EQ(text("NinjaNotice"), "Need 500 rubies");
  EXPECT_EQ(profile->rubyScore, 0);
  profile->rubyScore = 600;
  click("NinjaSelectBtn");
  EXPECT_EQ(text("NinjaNotice"), "Bought");
  EXPECT_EQ(profile->rubyScore, 100) << "the price charged stays the catalogue's";
  EXPECT_EQ(text("NinjaTile3Mark"), "Selected");
  EXPECT_EQ(text("NinjaTile0Mark"), "Owned");
  EXPECT_FALSE(shown("NinjaTile3Lock"));
  EXPECT_FALSE(shown("NinjaTile3Price"));
  run.seconds(2);
  EXPECT_FALSE(shown("NinjaNotice")) << "the notice shows for a moment";
}

TEST_F(MenuFeedback, AnOffenseTileLosesItsPadlockAndLevelOnceBought) {
  click("CloseHelp");
  click("HomeAbilities");
  run.frames(30);
  EXPECT_TRUE(shown("bLockIcon1"));
  EXPECT_EQ(text("OffenseBtn1Level"), "Lv3");
  EXPECT_EQ(text("OffenseBtn1Price"), "300");
  // 350 coins less the price of 300 leave 50. The purchase goes through although the tile says Lv3
  // and no progress file was written, so that level is no bar to buying an offense.
  profile->coinScore = 350;
  click("OffenseBtn1");
  click("OffenseSelect");
  EXPECT_EQ(text("OffenseNotice"), "Bought");
  EXPECT_EQ(profile->coinScore, 50);
  EXPECT_FALSE(shown("bLockIcon1"));
  EXPECT_FALSE(shown("OffenseBtn1Level"));
  EXPECT_EQ(text("OffenseBtn1Mark"), "Selected");
  // An upgrade waits for its level, and says so.
  profile->coinScore = 1000;
  // With 1000 coins against a price of 500 the level is the one thing that can refuse this
  // upgrade, and the coins must stay at 1000.
  click("UpgradeBtn1");
  EXPECT_EQ(text("UpgradeSelectLabel"), "500");
  EXPECT_TRUE(shown("UpgradeCoinIcon")) << "a price shows its currency";
  click("UpgradeSelect");
  EXPECT_EQ(text("UpgradeNotice"), "Reach level 3");
  EXPECT_EQ(profile->coinScore, 1000);
  click("UpgradeFillButton");
  EXPECT_EQ(text("UpgradeNotice"), "Need 10 rubies");
}

TEST_F(MenuFeedback, AWatchedShopVideoCelebratesItsCoins) {
  click("CloseHelp");
  click("ShopButton");
  run.frames(30);
  EXPECT_FALSE(shown("ShopReward"));
  // The reward is recognised by the size of the rise between two frames. The frame after this line
  // keeps the 399 and the 400 below apart; without it the panel would see a single rise of 799.
  profile->coinScore += 399;
  run.frame();
  EXPECT_FALSE(shown("ShopReward")) << "only the video's reward is celebrated";
  profile->coinScore += 400;  // what a finished video pays
  run.frame();
  EXPECT_EQ(text("ShopReward"), "+400 coins!");
  EXPECT_TRUE(shown("ShopBurst"));
  run.seconds(2.5);
  EXPECT_FALSE(shown("ShopReward"));
}

TEST_F(MenuFeedback, SwitchesShowOnAndOff) {
  click("CloseHelp");
  click("HomeSettings");
  run.frames(30);
  EXPECT_EQ(text("SettingsMusicButtonState"), "On");
  click("SettingsMusicButton");
  EXPECT_EQ(text("SettingsMusicButtonState"), "Off");
  // Gameplay music and menu music are separate switches, and the effects switch, which is not
  // pressed, must still say On.
  click("SettingsGameplayButton");
  EXPECT_EQ(text("SettingsGameplayButtonState"), "Off");
  EXPECT_FALSE(profile->PlayGameplayMusic);
  EXPECT_EQ(text("SettingsSfxButtonState"), "On");
}

TEST_F(MenuFeedback, EscapeClosesTheTopPanelAndEnterStartsARun) {
  press(kh::Key::Escape);
  EXPECT_FALSE(shown("ControlsHelp")) << "the help overlay goes first";
  click("HomeSettings");
  // The controls page opens on top of the settings, so one Escape must close the page and leave
  // the settings open, and a second one closes those.
  click("SettingsControlsButton");
  run.frames(30);
  press(kh::Key::Escape);
  EXPECT_FALSE(shown("SettingsControls"));
  EXPECT_TRUE(shown("SettingsMenu"));
  press(kh::Key::Return);
  EXPECT_EQ(engine.sceneName(), "MainMenu") << "Enter does not start a run under a panel";
  press(kh::Key::Escape);
  EXPECT_FALSE(shown("SettingsMenu"));
  press(kh::Key::Return);
  // Leaves time for the scene change, since the new scene does not have to be there in the frame
  // of the key press.
  run.seconds(3);
  EXPECT_EQ(engine.sceneName(), "gameplay");
}

}  // namespace
