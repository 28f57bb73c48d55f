/*
 * Plays the built game without a window: a fresh engine loads one of the real scenes, a
 * HeadlessRunner steps it at 60 frames a second, and the test then reads the objects and scripts
 * that result. Input comes from button events, routed taps or direct calls on the scripts. The
 * gameplay scene opens with the time scale at 0, so tests that need a moving run first step a
 * frame or two and then call Begin on StartPrompt::instance. The runner's seconds go on passing
 * while the game's clock stands still. Asset root, resource cache, save folder and log sink are
 * shared by the whole process, so the fixture sets them for each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "../Scratch.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "combat/DemonScript.h"
#include "combat/PlayerShoot.h"
#include "combat/Projectiles.h"
#include "menus/LoadoutDisplay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"
#include "world/Backgrounds.h"

namespace {

namespace fs = std::filesystem;

class ShippedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);  // the scenes with the game's pictures and sounds
    // The cache is emptied after each change of root, here and in TearDown, so that a resource
    // loaded under one root is not handed out under another.
    kh::clearResourceCache();
    data = test::scratchFolder("shipped");
    // Profiles are saved here, so every test starts without a save from an earlier one and leaves
    // none behind.
    kh::setPersistentDataPath(data);
    kh::setLogSink([](std::string_view) {});
  }
  // Undoes the shared settings that other suites in the same process also use, then deletes the
  // saves.
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
    test::removeFolder(data);
  }
  fs::path data;
};

TEST_F(ShippedScenes, EachSceneLoadsAndRuns) {
  for (const char* name : {"Loading", "MainMenu", "gameplay"}) {
    // The engine is made inside the loop so that no object or clock reading of one scene reaches
    // the next. loadSceneNow returns the error text, and an empty string means success.
    kh::Engine engine;
    EXPECT_EQ(engine.loadSceneNow(name), "") << name;
    kh::HeadlessRunner(engine).frames(10);
  }
}

TEST_F(ShippedScenes, TheGameStartsAtTheLoaderAndReachesTheMenu) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("Loading"), "");
  kh::HeadlessRunner run(engine);
  // The loader waits about three seconds before it loads the menu, which leaves half a second for
  // the load itself.
  run.seconds(3.5);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  EXPECT_TRUE(GameController::instance);
  // The save must land in the fixture's folder, which also shows that the profile honours the path
  // set in SetUp.
  EXPECT_TRUE(fs::exists(data / "GameData.dat"));
}

// Presses "Jump" for one frame.
void jump(kh::Engine& engine, kh::HeadlessRunner& run) {
  engine.input().buttonEvent("Jump", true);
  run.frame();
  // The release is sent only after the frame has run, so the scripts have one whole frame in which
  // to see the press.
  engine.input().buttonEvent("Jump", false);
}

// Loads the shipped gameplay scene and starts the run past its "Tap to start".
void startGameplay(kh::Engine& engine, kh::HeadlessRunner& run) {
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  // Begin needs the prompt's script to have registered its instance, so the scene runs briefly
  // first.
  run.frames(2);
  ASSERT_TRUE(StartPrompt::instance);
  StartPrompt::instance->Begin();
}

TEST_F(ShippedScenes, ARunOpensFrozenUnderTapToStartAndTheFirstJumpIsTheFirstBounce) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.seconds(2);
  kh::Object* ninja = engine.find("Ninja");
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_NE(engine.find("TapToStart"), nullptr);
  EXPECT_FLOAT_EQ(ninja->transform().position().y, 0.0f) << "nothing moves before the start";
  EXPECT_EQ(GameplayController::instance->score_Count, 0);
  // One press has to do both things: close the prompt and bounce the ninja. The upward speed is
  // read four frames after the press, one in jump and three below.
  jump(engine, run);
  run.frames(3);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.find("TapToStart"), nullptr);
  EXPECT_GT(ninja->getComponent<kh::Rigidbody2D>()->velocity().y, 2.0f) << "the first bounce";
}

TEST_F(ShippedScenes, AFinishedContinueLiftsTheNinjaAndHoldsASecondUnderGetReady) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.frame();
  StartPrompt::instance->Begin();
  // Nobody jumps, so the ninja falls until the offer opens. The limit is 1800 frames, thirty
  // seconds, and the assertion after it tells a reached state from a spent limit.
  run.runUntil([] { return GameplayController::instance->offerOpen(); }, 60 * 30);
  ASSERT_TRUE(GameplayController::instance->offerOpen());
  GameplayController::instance->PlayAd();
  run.runUntil([] { return StartPrompt::instance->gettingReady(); }, 60 * 10);
  ASSERT_TRUE(StartPrompt::instance->gettingReady()) << "the video plays to its end";
  kh::Object* ninja = engine.find("Ninja");
  EXPECT_NEAR(ninja->transform().position().y, 0.0f, 0.1f);
  EXPECT_NE(engine.find("GetReady"), nullptr);
  // The hold is bracketed on both sides: still frozen after 0.9 seconds, running again after 1.1.
  run.seconds(0.9);
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_NEAR(ninja->transform().position().y, 0.0f, 0.1f) << "held still while getting ready";
  run.seconds(0.2);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.find("GetReady"), nullptr);
  EXPECT_FALSE(GameplayController::instance->isOver());
}

TEST_F(ShippedScenes, ARunOfTheGameplaySceneEndsAtABoundary) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.frame();
  StartPrompt::instance->Begin();
  run.runUntil(
      [] { return GameplayController::instance && GameplayController::instance->offerOpen(); },
      60 * 30);
  ASSERT_TRUE(GameplayController::instance->offerOpen()) << "the ninja falls onto the lower edge";
  // Called directly while the offer is open, this ends the run for good without going through the
  // offer's own buttons.
  GameplayController::instance->GameOver();
  run.frames(30);  // the results panel animates while the game is frozen
  EXPECT_TRUE(GameplayController::instance->isOver());
  EXPECT_EQ(engine.timeScale(), 0.0f);
}

// The weapon buttons show the selected shuriken and the shots of the selected abilities.
TEST_F(ShippedScenes, TheWeaponButtonsShowTheSelectedItems) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  // The profile is already registered when the load returns, so the selection can be changed
  // before the first frame.
  GameController* profile = GameController::instance.get();
  ASSERT_TRUE(profile);
  kh::HeadlessRunner run(engine);
  // Each pick differs from the one before it, so a button that is set only once at the start would
  // fail. A single frame must be enough to follow the change.
  for (int pick : {4, 0, 7}) {
    SCOPED_TRACE(pick);
    profile->selected_Index2 = pick;
    profile->offense_Index = pick;
    profile->defense_Index = pick;
    run.frame();
    auto picture = [&](const char* name) {
      return engine.find(name)->getComponent<kh::Image>()->sprite;
    };
    EXPECT_EQ(picture("ShurikenButton"), kh::loadSprite(shurikenSpritePath(pick)));
    // An ability has no picture path of its own here: the expected sprite is taken out of the
    // template that the shot is made from.
    EXPECT_EQ(picture("OffenseButton"),
              templateSprite(kh::loadTemplate(PlayerShoot::offensePath(pick))));
    EXPECT_EQ(picture("DefenseButton"),
              templateSprite(kh::loadTemplate(PlayerShoot::defensePath(pick))));
    // Two missing sprites would compare equal above, so the pictures are also checked to exist.
    EXPECT_TRUE(picture("OffenseButton") && picture("DefenseButton"));
  }
}

// The demon is made under the start prompt, so its sound must play even though the game's clock
// stands still.
TEST_F(ShippedScenes, ADemonArrivesWithItsSummoningSoundWhileEffectsAreOn) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.frame();
  for (bool effects : {true, false}) {
    SCOPED_TRACE(effects);
    GameController::instance->PlayMenuSfx = effects;
    kh::Object* demon = kh::instantiate(kh::loadTemplate("Templates/Enemies/Demon"), {0, 0, 0});
    ASSERT_TRUE(demon);
    run.frame();
    // The clip has to be set in both rounds. Otherwise a count of 0 with effects off could come
    // from a missing sound instead of the setting.
    ASSERT_TRUE(demon->getComponent<DemonScript>()->demonSummon);
    EXPECT_EQ(demon->getComponent<kh::AudioSource>()->oneShotsPlaying(), effects ? 1 : 0);
  }
}

// Runs the shipped gameplay scene until its continue offer is open and has slid in.
void runToTheOffer(kh::HeadlessRunner& run) {
  run.runUntil(
      [] { return GameplayController::instance && GameplayController::instance->offerOpen(); },
      60 * 30);
  ASSERT_TRUE(GameplayController::instance->offerOpen());
  // Half a second lets the panel come to rest, so that a position read by the caller is its
  // resting place.
  run.frames(30);
}

TEST_F(ShippedScenes, NoThanksSlidesTheOfferOutBeforeTheResults) {
  kh::Engine engine;
  kh::HeadlessRunner run(engine);
  startGameplay(engine, run);
  runToTheOffer(run);
  // The panels are fetched through the canvas and kept, because they are switched on and off
  // during the test and are still needed while inactive.
  kh::Object* canvas = engine.find("Canvas");
  kh::Object* offer = canvas->findChild("AdPanel");
  kh::Object* results = canvas->findChild("GameOverPanel");
  ASSERT_TRUE(offer && results && offer->activeSelf());
  engine.find("NoThanks")->getComponent<kh::Button>()->click();
  // Read before another frame runs, this is the resting height; a larger y later on means the
  // panel is moving up.
  float offerY = offer->getComponent<kh::RectTransform>()->anchoredPosition.y;
  bool slid = false;
  for (int i = 0; i < 60; ++i) {
    run.frame();
    // Checked on every frame, because an overlap of a single frame would be gone by the end of the
    // second.
    ASSERT_FALSE(offer->activeSelf() && results->activeSelf()) << "frame " << i;
    if (offer->activeSelf())
      slid = slid || offer->getComponent<kh::RectTransform>()->anchoredPosition.y > offerY;
  }
  EXPECT_TRUE(slid) << "the offer slides out";
  EXPECT_TRUE(GameplayController::instance->isOver());
  EXPECT_TRUE(results->activeSelf());
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0f);
  // findChild accepts a path and reaches into the inactive panel. The click must not grant the
  // continue, which would show as an AdShield.
  canvas->findChild("AdPanel/Watch")->getComponent<kh::Button>()->click();  // hidden, used up
  EXPECT_FALSE(engine.find("AdShield"));
}

// The scenery keeps the camera's view covered however far the run goes, and the two slides
// loop in view, drifting against the camera by their loop offset.
TEST_F(ShippedScenes, TheSceneryStaysInViewAndTheSlidesLoopInIt) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  engine.find("Ninja")->setActive(false);  // no fatal contact stops the camera
  kh::HeadlessRunner run(engine);
  run.seconds(1);
  struct Strip {
    const char* name;
    float tile;
  };
  const Strip strips[] = {{"Ground", 6.4f},     {"NearTrees", 9.6f},   {"FrontBush", 10},
                          {"TallTrees", 19.2f}, {"WallSlideTiles", 8}, {"MistSlideTiles", 8}};
  for (int check = 0; check < 8; ++check) {
    run.seconds(7.3);
    const float camX = kh::Camera::main()->transform().position().x;
    // Half the camera's height, 7.5, times the 16:9 aspect gives about 13.33 world units to each
    // side.
    const float halfView = 7.5f * 16 / 9;
    for (const Strip& strip : strips) {
      SCOPED_TRACE(std::string(strip.name) + " at camera x " + std::to_string(camX));
      kh::Object* o = engine.find(strip.name);
      ASSERT_TRUE(o);
      std::vector<float> xs;
      for (const kh::Object* tile : o->children()) xs.push_back(tile->transform().position().x);
      std::sort(xs.begin(), xs.end());
      // Tile positions are centres, so half a tile is added at each end. With the camera at x 0,
      // the leftmost Ground tile must be centred at -10.13 or less, since -10.13 - 3.2 = -13.33.
      EXPECT_LE(xs.front() - strip.tile / 2, camX - halfView);
      EXPECT_GE(xs.back() + strip.tile / 2, camX + halfView);
      // Covered ends alone would not reveal a hole in the middle, so neighbours must also lie
      // exactly one tile apart.
      for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], strip.tile, 1e-3);
    }
    const float clock = float(engine.time());
    const float wall = engine.find("WallSlideTiles2")->transform().position().x - camX;
    const float mist = engine.find("MistSlideTiles2")->transform().position().x - camX;
    // Both slides are measured relative to the camera and share clock and length; only the sign
    // differs, so they drift in opposite directions.
    EXPECT_NEAR(wall, -4 + loopOffset(clock, 1, 8), 0.05f);
    EXPECT_NEAR(mist, -4 + loopOffset(clock, -1, 8), 0.05f);
    EXPECT_EQ(engine.find("WallSlide")->transform().position().z, 0.0f);
  }
}

// Images whose fill is part way with no fill method to cut them by (they would be drawn whole).
void collectUnfilled(const kh::Object& o, std::vector<std::string>& out) {
  if (const kh::Image* img = o.getComponent<kh::Image>())
    if (img->fillMethod == kh::FillMethod::None && img->fillAmount() < 1) out.push_back(o.name());
  // The walk goes down the whole tree, so one call for each root object covers the scene.
  for (const kh::Object* child : o.children()) collectUnfilled(*child, out);
}

TEST_F(ShippedScenes, TheExperienceBarFillsInProportionToTheExperience) {
  kh::Engine engine;
  kh::HeadlessRunner run(engine);
  startGameplay(engine, run);
  ASSERT_TRUE(PlayerScript::instance);
  // 125 of 250 is one half, hence the fill of 0.5 expected below after a second for the bar to
  // catch up.
  PlayerScript::instance->GainXp(125);  // half of level 1's 250
  run.seconds(1);
  kh::Object* fill = engine.find("XpFill");
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->getComponent<kh::Image>()->fillMethod, kh::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(fill->getComponent<kh::Image>()->fillAmount(), 0.5f);
  std::vector<std::string> unfilled;
  for (const kh::Object* root : engine.rootObjects()) collectUnfilled(*root, unfilled);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(unfilled.empty()) << unfilled.front();
}

// A tap on the start prompt itself, routed as the window routes it, starts the run.
TEST_F(ShippedScenes, ATapOnTheStartPromptStartsTheRun) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.frames(2);
  ASSERT_EQ(engine.timeScale(), 0.0f);
  kh::desktop::WidgetLayout layout;
  kh::desktop::PointerRouter router;
  // The router finds its target in the layout, so the layout is built after the prompt has
  // appeared.
  layout.build(engine, {0, 0, 1280, 720});
  router.down(engine, layout, 1, 640, 360);  // the middle of the prompt
  run.frame();
  router.up(engine, layout, 1, 640, 360);
  run.frames(3);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.find("TapToStart"), nullptr);
}

// Taps on the shipped HUD, routed as the desktop window routes them.
TEST_F(ShippedScenes, AnAbilityButtonFiresOnlyWhileItsLockIsGone) {
  struct Row {
    const char* button;
    const char* shotTag;
  };
  for (const Row& row : {Row{"OffenseButton", "Ability"}, Row{"DefenseButton", "AbilityDefense"}}) {
    SCOPED_TRACE(row.button);
    kh::Engine engine;
    kh::HeadlessRunner run(engine);
    startGameplay(engine, run);
    // Keeps the ninja off the lower edge by setting didUp every 20 frames, a third of a second, in
    // place of jump presses. The closing check makes sure the run has not ended, since the taps
    // need it alive.
    auto keepFlying = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        if (i % 20 == 0 && PlayerScript::instance) PlayerScript::instance->didUp = true;
        run.frame();
      }
      ASSERT_FALSE(GameplayController::instance->offerOpen());
    };
    kh::Object* button = engine.find(row.button);
    ASSERT_TRUE(button);
    kh::desktop::WidgetLayout layout;
    kh::desktop::PointerRouter router;
    // Taps the button's centre; returns whether a new shot came out.
    auto tapFires = [&] {
      // Earlier shots may still be flying, so a shot counts as new only if its id was not there
      // before the tap.
      std::vector<kh::ObjectId> before;
      for (kh::Object* o : engine.findAllWithTag(row.shotTag)) before.push_back(o->id());
      // Rebuilt for every tap, because the lock comes and goes and a stale layout would send the
      // tap to the wrong widget.
      layout.build(engine, {0, 0, 1280, 720});
      const kh::desktop::Widget* w = layout.find(button);
      EXPECT_TRUE(w);
      if (!w) return false;
      float x = w->rect.x + w->rect.w / 2, y = w->rect.y + w->rect.h / 2;
      router.down(engine, layout, 1, x, y);
      // No frame runs between press, release and the search below, so the shot has to exist as
      // soon as the tap ends.
      router.up(engine, layout, 1, x, y);
      for (kh::Object* o : engine.findAllWithTag(row.shotTag))
        if (std::find(before.begin(), before.end(), o->id()) == before.end()) return true;
      return false;
    };
    auto lockShown = [&] {
      // Each button carries one of two lock scripts, and getComponent gives null for the other.
      if (auto* l = button->getComponent<ButtonLockControlScript>()) return l->lockShown();
      return button->getComponent<ButtonLockDefenseScript>()->lockShown();
    };
    auto shortenCooldown = [&] {
      if (auto* l = button->getComponent<ButtonLockControlScript>()) l->timeLeft = 0.1f;
      if (auto* l = button->getComponent<ButtonLockDefenseScript>()) l->timeLeft = 0.1f;
    };

    keepFlying(90);
    ASSERT_FALSE(lockShown());
    EXPECT_TRUE(tapFires());
    keepFlying(2);
    ASSERT_TRUE(lockShown()) << "the shot starts the cooldown";
    EXPECT_FALSE(tapFires()) << "the lock over the button takes the tap";
    keepFlying(30);
    EXPECT_FALSE(tapFires());
    // Cuts the cooldown to a tenth of a second instead of waiting it out; the 30 frames that
    // follow are half a second, well past it.
    shortenCooldown();
    keepFlying(30);
    ASSERT_FALSE(lockShown());
    EXPECT_TRUE(tapFires()) << "the lock is gone";
  }
}

}  // namespace
