#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

namespace fs = std::filesystem;

class ShippedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    data = fs::temp_directory_path() /
           ("kagehop-shipped-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(data);
    kh::setPersistentDataPath(data);
    kh::setLogSink([](std::string_view) {});
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    fs::remove_all(data);
  }
  fs::path data;
};

TEST_F(ShippedScenes, EachSceneLoadsAndRuns) {
  for (const char* name : {"Loading", "MainMenu", "gameplay"}) {
    kh::Engine engine;
    EXPECT_EQ(engine.loadSceneNow(name), "") << name;
    kh::HeadlessRunner(engine).frames(10);
  }
}

TEST_F(ShippedScenes, TheGameStartsAtTheLoaderAndReachesTheMenu) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("Loading"), "");
  kh::HeadlessRunner run(engine);
  run.seconds(3.5);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  EXPECT_TRUE(GameController::instance);
  EXPECT_TRUE(fs::exists(data / "GameData.dat"));
}

// Presses "Jump" for one frame.
void jump(kh::Engine& engine, kh::HeadlessRunner& run) {
  engine.input().buttonEvent("Jump", true);
  run.frame();
  engine.input().buttonEvent("Jump", false);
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
  run.runUntil([] { return GameplayController::instance->offerOpen(); }, 60 * 30);
  ASSERT_TRUE(GameplayController::instance->offerOpen());
  GameplayController::instance->PlayAd();
  run.runUntil([] { return StartPrompt::instance->gettingReady(); }, 60 * 10);
  ASSERT_TRUE(StartPrompt::instance->gettingReady()) << "the video plays to its end";
  kh::Object* ninja = engine.find("Ninja");
  EXPECT_NEAR(ninja->transform().position().y, 0.0f, 0.1f);
  EXPECT_NE(engine.find("GetReady"), nullptr);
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
  GameplayController::instance->GameOver();
  run.frames(30);  // the results panel animates while the game is frozen
  EXPECT_TRUE(GameplayController::instance->isOver());
  EXPECT_EQ(engine.timeScale(), 0.0f);
}

}  // namespace
