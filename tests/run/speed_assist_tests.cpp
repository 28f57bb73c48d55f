// The game-speed assist in the shipped gameplay scene: a run at 85 % or 70 % goes that much
// slower, counts its coins and rubies, says so on its results and leaves the best distance as
// it was; at 100 % nothing changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../Scratch.h"
#include "access/SpeedAssist.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/StartPrompt.h"

namespace {

struct Case {
  int speed;
  bool assisted;
  const char* note;
};

class SpeedAssistRun : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::clearResourceCache();
    kh::setPersistentDataPath(data.path);
    kh::setLogSink([](std::string_view) {});
    std::ofstream(data.path / "settings.json") << "{\"gameSpeed\": " << GetParam().speed << "}";
    settings::load();
    GameController::instance.reset();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
  }
  const kh::Text* shown(const char* name) {
    kh::Object* o = engine.find(name);
    return o ? o->getComponent<kh::Text>() : nullptr;
  }

  test::ScratchFolder data{"speed-assist"};
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
};

TEST_P(SpeedAssistRun, SlowsTheRunCountsItsCoinsAndSetsNoBestDistance) {
  const Case& c = GetParam();
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  GameController* profile = GameController::instance.get();
  ASSERT_NE(profile, nullptr);
  profile->score_Count = 3;  // a best the run goes past
  profile->coinScore = 100;
  EXPECT_FLOAT_EQ(engine.speed(), float(c.speed) / 100);
  EXPECT_EQ(speedassist::currentRunAssisted(), c.assisted);
  EXPECT_EQ(speedassist::currentRunPercent(), c.speed);
  run.frame();
  StartPrompt::instance->Begin();
  // Out of harm's way for the while: the distance grows without the ninja.
  engine.find("Ninja")->setActive(false);
  GameplayController* gc = GameplayController::instance.get();
  const int before = gc->score_Count;
  run.seconds(10);
  // Ten seconds of play cover 10 x speed of distance (a unit a second at full speed).
  EXPECT_NEAR(gc->score_Count - before, 10.0 * c.speed / 100, 1);
  for (int k = 0; k < 5; ++k) gc->UpdateCoinScore();
  const int coins = gc->coin_Score_Count, distance = gc->score_Count;
  ASSERT_GT(distance, 3);
  gc->GameOver();
  run.frames(5);
  EXPECT_EQ(profile->coinScore, 100 + coins);  // the coins count
  EXPECT_EQ(profile->score_Count, c.assisted ? 3 : distance);
  EXPECT_EQ(shown("NewBest") != nullptr, !c.assisted);
  const kh::Text* note = shown("AssistNote");
  EXPECT_EQ(note ? note->text : "", c.note);
  // The menu (any other scene) plays at full speed again.
  ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
  EXPECT_FLOAT_EQ(engine.speed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedAssistRun,
                         ::testing::Values(Case{100, false, ""},
                                           Case{85, true, "Speed assist 85%: no best distance"},
                                           Case{70, true, "Speed assist 70%: no best distance"}),
                         [](const auto& info) { return std::to_string(info.param.speed); });

}  // namespace
