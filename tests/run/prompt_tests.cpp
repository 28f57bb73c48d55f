// The run's prompts in the shipped gameplay scene: "Tap to start" takes Space and Enter too;
// "Get ready" after a continue waits for a deliberate tap (or goes on by itself); a pause ends
// with a count of 3, 2, 1 in real time, during which a tap does not bounce.
#include <gtest/gtest.h>

#include <string>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/FakeAds.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

// Plays the shipped gameplay scene frame by frame and checks what input does at the moments when
// the run stands still: before the start, after a continue and while a pause counts down. A test
// brings the scene to such a moment, sends a key or the Jump button, and reads the time scale, the
// prompt objects and the ninja's vertical velocity. A time scale of 0 means the run is held and 1
// that it goes on, while an upward velocity tells that the tap was also taken as a bounce.
class Prompts : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::clearResourceCache();
    kh::setPersistentDataPath(data.path);
    kh::setLogSink([](std::string_view) {});
    kh::ads::setService(std::make_unique<kh::ads::FakeAdService>());  // videos end at once
    // The controller outlives a scene load, so one left by an earlier test is dropped before this
    // test's scene is loaded.
    GameController::instance.reset();
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    run.frames(2);
    ninja = engine.find("Ninja");
    body = ninja->getComponent<kh::Rigidbody2D>();
  }
  void TearDown() override {
    kh::ads::setService(nullptr);
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
  }
  // The key is down for one frame; the release is sent after it and takes effect in the frames the
  // caller runs next.
  void press(kh::Key key) {
    engine.input().keyEvent(key, true);
    run.frame();
    engine.input().keyEvent(key, false);
  }
  void jump() {
    engine.input().buttonEvent("Jump", true);
    run.frame();
    engine.input().buttonEvent("Jump", false);
  }
  // Starts, falls onto the lower edge and watches the video: "Get ready".
  void continueRun() {
    StartPrompt::instance->Begin();
    run.runUntil([] { return GameplayController::instance->offerOpen(); }, 60 * 30);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(GameplayController::instance->offerOpen());
    GameplayController::instance->PlayAd();
    run.runUntil([] { return StartPrompt::instance->gettingReady(); }, 60 * 10);
    ASSERT_TRUE(StartPrompt::instance->gettingReady()) << "the video plays to its end";
  }
  bool shown(const char* name) { return engine.find(name) != nullptr; }

  // Members are destroyed in reverse order, so the runner goes before the engine it refers to, and
  // the folder goes last.
  test::ScratchFolder data{"prompts"};
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  kh::Object* ninja = nullptr;
  kh::Rigidbody2D* body = nullptr;
};

TEST_F(Prompts, SpaceAndEnterStartTheRunAsATapDoes) {
  for (kh::Key key : {kh::Key::Space, kh::Key::Return}) {
    SCOPED_TRACE(key == kh::Key::Space ? "Space" : "Enter");
    // The second key needs a fresh scene that waits again. The pointers kept by SetUp belong to
    // the scene loaded there, which is why the ninja is looked up anew below.
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    run.frames(2);
    ASSERT_TRUE(StartPrompt::instance->waiting());
    press(key);
    run.frames(2);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(shown("TapToStart"));
    EXPECT_GT(engine.find("Ninja")->getComponent<kh::Rigidbody2D>()->velocity().y, 2.0f)
        << "the first bounce";
  }
}

TEST_F(Prompts, GetReadyWaitsForADeliberateTapAndBouncesOnIt) {
  continueRun();
  EXPECT_TRUE(shown("GetReady"));
  EXPECT_NEAR(ninja->transform().position().y, 0.0f, 0.1f) << "lifted to mid-height";
  kh::Object* shield = engine.findWithTag("AdShield");
  ASSERT_TRUE(shield);
  EXPECT_NEAR(shield->transform().position().y, 0.0f, 0.1f) << "the shield rose with it";
  jump();  // a tap left over from the video: too soon
  run.seconds(0.3);
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(shown("GetReady"));
  run.seconds(1.5);
  EXPECT_EQ(engine.timeScale(), 0.0f) << "still waiting for a tap";
  EXPECT_NEAR(ninja->transform().position().y, 0.0f, 0.1f) << "held still";
  jump();
  run.frames(2);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(shown("GetReady"));
  EXPECT_GT(body->velocity().y, 2.0f) << "the tap is the first bounce";
  EXPECT_FALSE(GameplayController::instance->isOver());
}

TEST_F(Prompts, GetReadyGoesOnByItselfWithoutABounce) {
  continueRun();
  // The two waits bracket the timeout: the first stops 0.2 s short of it and the second ends 0.2 s
  // past it.
  run.seconds(StartPrompt::instance->readyTimeout - 0.2);
  EXPECT_EQ(engine.timeScale(), 0.0f);
  run.seconds(0.4);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(shown("GetReady"));
  run.frames(2);
  EXPECT_LE(body->velocity().y, 0.0f) << "no bounce of its own";
}

TEST_F(Prompts, APauseEndsWithACountOfThreeInWhichATapDoesNotBounce) {
  StartPrompt::instance->Begin();
  run.seconds(1);
  GameplayController& gc = *GameplayController::instance;
  gc.PauseGame();
  run.seconds(0.5);
  gc.ResumeGame();
  run.seconds(0.35);
  const kh::Text* count = engine.find("ResumeCount")->getComponent<kh::Text>();
  std::string seen = count->text;
  const float y = ninja->transform().position().y;
  jump();  // during the count
  // The limit keeps a count that never ends from hanging the test; the checks after the loop then
  // fail.
  for (int k = 0; k < 80; ++k) {
    run.frame();
    // A text is added only when it differs from the last character seen, so a digit shown for many
    // frames counts once: "3" stays "3", then becomes "32" and "321".
    if (const kh::Object* c = engine.find("ResumeCount");
        c && c->getComponent<kh::Text>()->text != seen.substr(seen.size() - 1))
      seen += c->getComponent<kh::Text>()->text;
    if (engine.timeScale() > 0) break;
  }
  EXPECT_EQ(seen, "321");
  EXPECT_NEAR(ninja->transform().position().y, y, 1e-4) << "nothing moved while counting";
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(shown("PausePanel"));
  run.frames(2);
  EXPECT_FALSE(shown("ResumeCount"));
  EXPECT_LE(body->velocity().y, 0.0f) << "the tap during the count did not bounce";
}

}  // namespace
