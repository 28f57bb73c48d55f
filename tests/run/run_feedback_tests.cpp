// What a player feels in a run of the shipped gameplay scene: the kill flash and ruby popup,
// the level-up burst, the greyed shuriken button, and the results' new best and count-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../Scratch.h"
#include "combat/AmmoText.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/HudFeedback.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

namespace fs = std::filesystem;

// Starts a run in the shipped gameplay scene, sets off one event by a direct call and checks by
// object name which pieces of the display appear and when they go. SetUp prepares an empty data
// folder, drops the controller of an earlier test, loads the scene and passes the start prompt, so
// a test begins with the run under way. A name that the engine does not find counts as hidden.
class RunFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::clearResourceCache();
    // The process id and the test's name keep test processes that run side by side out of one
    // another's folders.
    data = fs::temp_directory_path() /
           ("kagehop-run-feedback-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    test::removeFolder(data);
    kh::setPersistentDataPath(data);
    kh::setLogSink([](std::string_view) {});
    GameController::instance.reset();
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    run.frame();
    StartPrompt::instance->Begin();
    run.frame();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(data);
  }
  bool shown(const char* name) { return engine.find(name) != nullptr; }
  // A missing object gives a readable word, so a comparison fails with a message instead of
  // following a null pointer.
  std::string text(const char* name) {
    kh::Object* o = engine.find(name);
    return o ? o->getComponent<kh::Text>()->text : "(hidden)";
  }

  fs::path data;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
};

TEST_F(RunFeedback, AKillFlashesAndPopsItsRubiesAndALevelUpBursts) {
  kh::Vec3 ninja = engine.find("Ninja")->transform().position();
  // Out of harm's way: a static body meets neither the edges nor the kunai.
  engine.find("Ninja")->getComponent<kh::Rigidbody2D>()->setBodyType(kh::BodyType::Static);
  HudFeedback::demonKilled({ninja.x + 3, 1, 0}, 4);
  run.frame();
  EXPECT_TRUE(shown("KillFlash"));
  EXPECT_EQ(text("RubyPopup0"), "+4");
  run.seconds(1);
  EXPECT_FALSE(shown("KillFlash"));
  EXPECT_FALSE(shown("RubyPopup0")) << "the popup fades and goes";

  EXPECT_FALSE(shown("LevelBurst"));
  PlayerScript::instance->GainXp(300);
  // The level need not rise in the frame that grants the experience, so it gets up to 600 frames.
  run.runUntil([] { return PlayerScript::instance->level == 2; }, 600);
  ASSERT_EQ(PlayerScript::instance->level, 2);
  run.frame();
  EXPECT_TRUE(shown("LevelBurst"));
  run.seconds(1);
  EXPECT_FALSE(shown("LevelBurst"));
}

TEST_F(RunFeedback, TheShurikenButtonLooksDisabledWithoutAmmunition) {
  auto* button = engine.find("ShurikenButton")->getComponent<kh::Button>();
  // The count is static and outlives the scene; the button follows it on the next frame.
  AmmoText::ammoAmount = 0;
  run.frame();
  EXPECT_FALSE(button->interactable);
  AmmoText::ammoAmount = 7;
  run.frame();
  EXPECT_TRUE(button->interactable);
}

TEST_F(RunFeedback, TheResultsNameANewBestAndCountTheCoinsUp) {
  auto* controller = GameplayController::instance.get();
  for (int i = 0; i < 60; ++i) controller->UpdateCoinScore();
  run.seconds(3);
  controller->GameOver();
  run.frame();
  EXPECT_TRUE(shown("NewBest"));
  run.seconds(0.5);
  // A value strictly between 10 and 50 shows that the count has begun and not yet reached 60. A
  // hidden text would make stoi throw.
  int halfway = std::stoi(text("FinalCoins"));
  EXPECT_GT(halfway, 10);
  EXPECT_LT(halfway, 50);
  run.seconds(1);
  EXPECT_EQ(text("FinalCoins"), "60");
}

TEST_F(RunFeedback, NoNewBestBelowTheBest) {
  GameController::instance->score_Count = 1000;
  // The controller is not reset here, so it carries the 1000 into the new scene.
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");  // a run that starts knowing that best
  run.frame();
  StartPrompt::instance->Begin();
  // Two seconds cover a distance of about 2, far below 1000.
  run.seconds(2);
  GameplayController::instance->GameOver();
  run.frames(5);
  EXPECT_TRUE(shown("GameOverPanel"));
  EXPECT_FALSE(shown("NewBest"));
}

}  // namespace
