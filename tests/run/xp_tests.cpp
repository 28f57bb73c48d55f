/*
 * Builds small scenes from JSON text and steps them headlessly to check how gained experience
 * reaches the label, the level text and the bar's fill. GainXp changes the label at once, while
 * the level rises only when the moving fill shows full. The tests therefore read the label
 * straight after a gain, and the level and fill after simulated seconds.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "run/PlayerScript.h"

namespace {

TEST(MaxXp, LevelFormulaInSinglePrecision) {
  const std::pair<int, float> table[] = {{1, 250},  {2, 574},   {3, 934},   {4, 1319},
                                         {5, 1724}, {6, 2146},  {7, 2582},  {8, 3031},
                                         {9, 3491}, {10, 3962}, {20, 9102}, {32, 16000}};
  for (auto [level, xp] : table) EXPECT_EQ(maxXpForLevel(level), xp) << level;
}

// An avatar with a bar, at a level, outside any run.
class Experience : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setCulture("en-US");
    ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Bar", "components": [{"type": "Image"}, {"type": "XpScript", "xptext": "XpText", "lerpSpeed": 1}]},
      {"name": "XpText", "components": [{"type": "Text"}]},
      {"name": "Level", "components": [{"type": "Text"}]},
      {"name": "Ninja", "components": [{"type": "PlayerScript", "Xpscirpt": "Bar", "levelText": "Level", "level": 1}]}
    ]})",
                                       "xp.json"),
              "");
    // One frame is stepped before the tests touch the scene; the first test expects "0 / 250" with
    // no further step.
    run.frame();
    player = engine.find("Ninja")->getComponent<PlayerScript>();
    bar = player->Xpscirpt.get();
  }
  std::string shown() { return engine.find("XpText")->getComponent<kh::Text>()->text; }
  std::string level() { return engine.find("Level")->getComponent<kh::Text>()->text; }
  float fill() { return engine.find("Bar")->getComponent<kh::Image>()->fillAmount(); }

  // run is constructed from engine, so engine has to be declared first. player and bar point into
  // the loaded scene and do not own anything.
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  PlayerScript* player = nullptr;
  XpScript* bar = nullptr;
};

TEST_F(Experience, CoinsFillTheBarAndTheLevelRisesWhenItShowsFull) {
  EXPECT_EQ(shown(), "0 / 250");
  // 125 gains of 2 make exactly 250, so nothing is left over and level 2 opens at "0 / 574".
  for (int i = 0; i < 125; ++i) player->GainXp(2);
  EXPECT_EQ(shown(), "250 / 250");
  EXPECT_EQ(level(), "1");  // the fill still has to get there
  run.seconds(1.1);
  EXPECT_EQ(level(), "2");
  EXPECT_EQ(shown(), "0 / 574");
  EXPECT_EQ(fill(), 0.0f);
}

TEST_F(Experience, OverflowCarriesIntoTheNextLevelAndIsReplacedNotAdded) {
  // 248 + 45 = 293, which is 43 over the maximum of 250; the label stops at the maximum until the
  // level changes.
  bar->Initialize(248, 250);
  player->GainXp(45);
  EXPECT_EQ(shown(), "250 / 250");
  player->GainXp(2);  // a second excess replaces the first
  player->GainXp(2);
  // The fill starts at 248 / 250, so half a second is enough for it to become full.
  run.seconds(0.5);
  EXPECT_EQ(level(), "2");
  EXPECT_EQ(shown(), "2 / 574");
  run.seconds(1);
  EXPECT_EQ(level(), "2") << "several waiting level-ups give one level per full bar";
}

TEST_F(Experience, CarriedRemainder) {
  bar->Initialize(248, 250);
  player->GainXp(45);
  run.seconds(0.5);
  // The excess is 293 - 250 = 43, and the fill then settles at 43 / 574, about 0.075.
  EXPECT_EQ(shown(), "43 / 574");
  EXPECT_NEAR(fill(), 43.0f / 574, 1e-6);
}

TEST_F(Experience, NegativeValuesShowZeroAndPauseFreezesTheFill) {
  bar->MyCurrentValue(-20);
  EXPECT_EQ(shown(), "0 / 250");
  player->GainXp(250);
  // The gain is already counted, but at time scale 0 three seconds of frames bring no scaled time,
  // so the fill and the level wait.
  engine.setTimeScale(0);
  run.seconds(3);
  EXPECT_EQ(fill(), 0.0f);
  EXPECT_EQ(level(), "1");
  engine.setTimeScale(1);
  run.seconds(1.1);
  EXPECT_EQ(level(), "2");
}

TEST(StartingLevel, ALevelBelowOneIsPlayedAndShownAsOne) {
  kh::setCulture("en-US");
  // 0 and -3 are raised to 1, while 4 is kept and gives a maximum of 1319.
  const std::pair<int, const char*> table[] = {{0, "1"}, {-3, "1"}, {1, "1"}, {4, "4"}};
  for (auto [start, text] : table) {
    SCOPED_TRACE(start);
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Bar", "components": [{"type": "Image"}, {"type": "XpScript", "xptext": "XpText"}]},
      {"name": "XpText", "components": [{"type": "Text"}]},
      {"name": "Level", "components": [{"type": "Text"}]},
      {"name": "Ninja", "components": [{"type": "PlayerScript", "Xpscirpt": "Bar", "levelText": "Level", "level": )" +
                                           std::to_string(start) + R"(}]}]})",
                                       "xp.json"),
              "");
    kh::HeadlessRunner(engine).frame();
    auto* player = engine.find("Ninja")->getComponent<PlayerScript>();
    EXPECT_EQ(player->level, std::max(1, start));
    EXPECT_EQ(engine.find("Level")->getComponent<kh::Text>()->text, text);
    EXPECT_EQ(engine.find("XpText")->getComponent<kh::Text>()->text,
              "0 / " + kh::formatN0(int64_t(maxXpForLevel(std::max(1, start)))));
  }
}

TEST_F(Experience, KeyXGivesFortyFive) {
  // The key event comes before the frame that has to react to it.
  engine.input().keyEvent(kh::Key::X, true);
  run.frame();
  EXPECT_EQ(shown(), "45 / 250");
}

}  // namespace
