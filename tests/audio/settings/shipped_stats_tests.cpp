// The statistics through the shipped scenes: a run of the gameplay scene adds to stats.json,
// and the settings panel's Statistics page of the main menu shows what it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../Scratch.h"
#include "../../ShippedScene.h"
#include "combat/AmmoText.h"
#include "combat/PlayerShoot.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/desktop/Focus.h"
#include "platform/headless/Headless.h"
#include "profile/Stats.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

namespace fs = std::filesystem;

class ShippedStats : public test::ShippedSceneTest {
 protected:
};

// Three stages: known totals are stored, one run is played on top of them in a first engine, and a
// second engine opens the menu to show the sums.
TEST_F(ShippedStats, ARunsEndAddsToTheStatsAndThePageShowsThem) {
  {
    // The seeds sit at edges: 999 runs become 1,000 and need a separator, 3600 seconds show as one
    // full hour, and a best level of 0 is beaten by whatever level the run reaches.
    std::string text = statsText(Stats{.runsPlayed = 999,
                                       .totalDistance = 1234567,
                                       .coinsEarned = 5,
                                       .bestLevel = 0,
                                       .timePlayed = 3600});
    ASSERT_TRUE(kh::storage::write({"stats.json", kh::storage::Kind::Stats}, text));
    stats::load();
  }
  // Kept outside the block because the controllers they are read from go away with the first
  // engine.
  int distance = 0, coins = 0, level = 0;
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    kh::HeadlessRunner run(engine);
    run.frame();
    StartPrompt::instance->Begin();
    run.seconds(0.5);
    AmmoText::ammoAmount = 1;
    PlayerShoot::instance->Fire();  // one shuriken leaves
    PlayerShoot::instance->Fire();  // none left: nothing is fired
    // The run is left alone until it ends in the continue offer. The limit keeps a run that never
    // gets there from going on for ever, and the assertion after it reports that.
    run.runUntil([] { return GameplayController::instance->offerOpen(); }, 60 * 30);
    ASSERT_TRUE(GameplayController::instance->offerOpen());
    GameplayController* game = GameplayController::instance.get();
    game->GameOver();
    game->GameOver();  // a second fatal contact counts nothing more
    distance = game->score_Count;
    coins = game->coin_Score_Count;
    level = PlayerScript::instance->level;
    run.frames(5);
  }
  // The run's totals must be on disk before they are loaded again.
  kh::storage::flush();
  const Stats s = stats::load();  // as the next launch reads it
  EXPECT_EQ(s.runsPlayed, 1000);
  EXPECT_EQ(s.totalDistance, 1234567 + distance);
  EXPECT_EQ(s.coinsEarned, 5 + coins);
  EXPECT_EQ(s.shotsFired, 1);
  EXPECT_EQ(s.bestLevel, level);
  // Without this, a level of 0 would match the seeded best level even if nothing had been
  // recorded.
  EXPECT_GT(level, 0);
  // The half second played after Begin() is enough to pass 3600.4.
  EXPECT_GT(s.timePlayed, 3600.4);
  EXPECT_LT(s.timePlayed, 3600 + 31.0);

  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
  kh::HeadlessRunner run(engine);
  run.frames(2);
  kh::Object* canvas = engine.find("Canvas");
  // A failed assertion leaves only this lambda, not the test. The frame after the click lets its
  // effects take place before the next path is looked up.
  auto click = [&](const char* path) {
    kh::Object* o = canvas->findChild(path);
    ASSERT_TRUE(o && o->getComponent<kh::Button>()) << path;
    o->getComponent<kh::Button>()->click();
    run.frame();
  };
  auto text = [&](const std::string& name) {
    kh::Object* o = canvas->findChild("SettingsMenu/SettingsStats/" + name);
    return o && o->getComponent<kh::Text>() ? o->getComponent<kh::Text>()->text : "<none>";
  };
  // The controls help is closed only if it is showing, so the test works whether or not the menu
  // opens with it.
  if (kh::Object* help = canvas->findChild("ControlsHelp/CloseHelp"))
    if (help->activeInHierarchy()) click("ControlsHelp/CloseHelp");
  click("Home/HomeSettings");
  run.seconds(1);
  click("SettingsMenu/SettingsPage/SettingsStatsButton");
  kh::Object* page = canvas->findChild("SettingsMenu/SettingsStats");
  ASSERT_TRUE(page && page->activeInHierarchy());
  EXPECT_FALSE(canvas->findChild("SettingsMenu/SettingsPage")->activeInHierarchy());
  EXPECT_EQ(text("StatsRunsValue"), "1,000");
  EXPECT_EQ(text("StatsDistanceValue"), kh::formatN0(1234567 + distance) + " m");
  EXPECT_EQ(text("StatsShotsValue"), "1");
  EXPECT_EQ(text("StatsLevelValue"), std::to_string(level));
  EXPECT_EQ(text("StatsTimeValue"), formatPlayTime(s.timePlayed));
  // The run adds less than a minute to the seeded hour, so the minutes stay at 00 whatever the
  // seconds are.
  EXPECT_EQ(text("StatsTimeValue").substr(0, 5), "1:00:");

  // The keyboard reaches the page's Back button, which returns to the settings.
  kh::desktop::WidgetLayout layout;
  // Built only now, with the Statistics page open, so that the first move of the focus lands on
  // that page's button.
  layout.build(engine, {0, 0, 1280, 720});
  kh::desktop::KeyFocus focus;
  focus.move(layout, 0, 1);
  kh::Button* focused = focus.current(layout);
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->object().name(), "SettingsStatsBack");
  focused->click();
  run.frame();
  EXPECT_FALSE(page->activeInHierarchy());
  EXPECT_TRUE(canvas->findChild("SettingsMenu/SettingsPage")->activeInHierarchy());
}

}  // namespace
