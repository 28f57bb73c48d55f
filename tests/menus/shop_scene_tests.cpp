/*
 * Plays the shop's ninja, shuriken and video panels in the shipped MainMenu scene, with no window
 * and a scripted ad service. The fixture loads the scene over an empty data folder and keeps a
 * pointer to the profile that comes with it. A test then presses buttons by object name, sets
 * balances straight on the profile, and reads the results back from the labels. Frames must pass
 * between an action and its check, since panels and ads move on only as the engine runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../Scratch.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

// Finishes every video on the next frame.
class WatchedAds : public kh::ads::Service {
 public:
  bool isReady(std::string_view) override { return true; }
  void show(std::string_view, kh::ads::ShowOptions options) override {
    pending_ = std::move(options.resultCallback);
  }
  void tick(kh::Engine&) override {
    // Empties the slot before the call, so a result is delivered once and a callback that asks for
    // another video keeps its new request.
    if (auto cb = std::exchange(pending_, nullptr)) cb(kh::ads::ShowResult::Finished);
  }

 private:
  std::function<void(kh::ads::ShowResult)> pending_;
};

// The shipped main menu: its home buttons open the shop's panels, whose buttons buy, select
// and pay as the behaviours do.
class ShopPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::clearResourceCache();
    data = test::scratchFolder("shop-scene");
    kh::setPersistentDataPath(data);
    // The checks below expect commas between thousands, as in "1,000" and "12,900".
    kh::setCulture("en-US");
    kh::setLogSink([](std::string_view) {});
    kh::ads::setService(std::make_unique<WatchedAds>());
    // These statics outlive a single test, so they are cleared before the scene is loaded.
    GameController::instance.reset();
    PlayerScript::instance.reset();
    forgetPlayerLevel();
    ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
    run.frame();
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
  }
  void TearDown() override {
    kh::ads::setService(nullptr);
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
    test::removeFolder(data);
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  void click(const char* name) {
    kh::Object* o = engine.find(name);
    ASSERT_TRUE(o) << name << " is not shown";
    ASSERT_TRUE(o->getComponent<kh::Button>()) << name;
    o->getComponent<kh::Button>()->click();
    run.frame();
  }
  std::string textOf(const char* name) const {
    kh::Object* o = engine.find(name);
    return o && o->getComponent<kh::Text>() ? o->getComponent<kh::Text>()->text : "<none>";
  }
  bool shown(const char* name) const { return engine.find(name) != nullptr; }

  fs::path data;
  kh::Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed first.
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

TEST_F(ShopPanels, NinjaPanelOpensBuysAndCloses) {
  EXPECT_FALSE(shown("NinjaMenu"));
  click("NinjasButton");
  ASSERT_TRUE(shown("NinjaMenu"));
  run.seconds(0.5);
  auto* rect = engine.find("NinjaMenu")->getComponent<kh::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -80);  // slid into place
  EXPECT_EQ(textOf("NinjaSelectLabel"), "Selected");

  // Exactly the price of this ninja, so the purchase goes through and leaves 0.
  profile->rubyScore = 250;
  click("NinjaTile2");
  EXPECT_EQ(textOf("NinjaSelectLabel"), "250");
  EXPECT_TRUE(shown("NinjaLock"));
  EXPECT_TRUE(shown("NinjaPriceRuby"));
  click("NinjaSelectBtn");
  EXPECT_EQ(profile->selected_Index, 2);
  EXPECT_EQ(textOf("RubyBalance"), "0");
  EXPECT_FALSE(shown("NinjaLock"));
  click("NinjaNext");
  EXPECT_EQ(textOf("NinjaSelectLabel"), "500");

  click("NinjaMenuClose");
  run.seconds(0.7);
  EXPECT_FALSE(shown("NinjaMenu"));
}

TEST_F(ShopPanels, ShurikenPanelBuysWithCoins) {
  click("ShurikensButton");
  ASSERT_TRUE(shown("ShurikenMenu"));
  profile->coinScore = 1000;
  // The price shown is the last pressed tile's, and the purchase takes that one too: index 3.
  for (const char* tile : {"ShurikenTile6", "ShurikenTile7", "ShurikenTile3"}) click(tile);
  EXPECT_EQ(textOf("ShurikenSelectLabel"), "1,000");
  click("ShurikenSelectBtn");
  EXPECT_EQ(profile->selected_Index2, 3);
  EXPECT_EQ(textOf("CoinBalance"), "0");
  click("ShurikenMenuClose");
  run.seconds(0.7);
  EXPECT_FALSE(shown("ShurikenMenu"));
}

TEST_F(ShopPanels, ShopVideoPaysIntoTheHomeBalance) {
  click("ShopButton");
  ASSERT_TRUE(shown("ShopMenu"));
  // One video pays 400: 12,500 + 400 = 12,900.
  profile->coinScore = 12500;
  click("ShopWatch");
  run.frame();
  EXPECT_EQ(profile->coinScore, 12900);
  EXPECT_EQ(textOf("CoinBalance"), "12,900");
  click("ShopMenuClose");
  run.seconds(0.7);
  EXPECT_FALSE(shown("ShopMenu"));
}

}  // namespace
