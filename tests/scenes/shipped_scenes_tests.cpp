#include <gtest/gtest.h>

#include <filesystem>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

class ShippedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    data = test::scratchFolder("shipped");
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

TEST_F(ShippedScenes, ARunOfTheGameplaySceneEndsAtABoundary) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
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
