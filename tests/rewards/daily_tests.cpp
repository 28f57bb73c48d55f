// The daily course: its dates and seeds, the integer draws it depends on, daily.json's records,
// and a daily run of the shipped gameplay scene (seeded, counted, its best kept and shown).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../ShippedScene.h"
#include "platform/Storage.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/Stats.h"
#include "rewards/DailyCourse.h"
#include "rewards/DailyRecords.h"
#include "rewards/KeptFiles.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

namespace fs = std::filesystem;
using daily::Date;

struct DateCase {
  const char* text;
  bool valid;
};

class DateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateText, ReadsOnlyRealDays) {
  Date d;
  EXPECT_EQ(daily::parseDate(GetParam().text, d), GetParam().valid) << GetParam().text;
  if (GetParam().valid) {
    EXPECT_EQ(daily::dateText(d), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Days, DateText,
    ::testing::Values(DateCase{"2026-12-30", true}, DateCase{"1970-01-01", true},
                      DateCase{"2028-02-29", true}, DateCase{"2000-02-29", true},
                      DateCase{"2026-02-29", false}, DateCase{"1900-02-29", false},
                      DateCase{"2026-04-31", false}, DateCase{"2026-13-01", false},
                      DateCase{"2026-00-10", false}, DateCase{"1969-12-31", false},
                      DateCase{"2026-1-30", false}, DateCase{"2026-12-30x", false},
                      DateCase{"+026-12-30", false}, DateCase{"", false}));

TEST(DailyDays, CountFromTheEpochBothWays) {
  EXPECT_EQ(daily::dayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(daily::dayNumber({2026, 12, 30}), 20817);
  EXPECT_EQ(daily::dayNumber({2000, 3, 1}) - daily::dayNumber({2000, 2, 28}), 2);
  for (int64_t n = 0; n < 80000; n += 7) {
    const Date d = daily::fromDayNumber(n);
    EXPECT_EQ(daily::dayNumber(d), n);
    Date back;
    ASSERT_TRUE(daily::parseDate(daily::dateText(d), back)) << daily::dateText(d);
  }
}

TEST(DailySeeds, AreFixedAndDifferEveryDay) {
  // The same on every machine and build: a changed seed would change every player's course.
  EXPECT_EQ(daily::courseSeed({2026, 12, 30}), 8508677119906860272ull);
  std::set<uint64_t> seeds;
  for (int64_t n = 20000; n < 20000 + 3650; ++n)
    seeds.insert(daily::courseSeed(daily::fromDayNumber(n)));
  EXPECT_EQ(seeds.size(), 3650u);
}

TEST(RandomDraws, AreTheSameWhateverTheStandardLibrary) {
  // Drawn by the desktop build's std::uniform_int_distribution before the draw was spelled
  // out; the browser's library would draw others.
  kh::random::seed(42);
  std::vector<int> drawn;
  for (int i = 0; i < 12; ++i) drawn.push_back(kh::random::range(0, 7));
  drawn.push_back(kh::random::range(-5, 5));
  drawn.push_back(kh::random::range(0, 2147483647));
  EXPECT_EQ(drawn, (std::vector<int>{5, 4, 5, 0, 6, 0, 4, 2, 1, 2, 0, 3, 1, 1368673238}));
  EXPECT_EQ(kh::random::state().draws, 14u);
  EXPECT_EQ(kh::random::range(3, 3), 3);
}

TEST(DailyRecordsFile, ReadsWhatItCanAndKeepsOtherKeys) {
  DailyRecords r;
  EXPECT_FALSE(parseDailyRecords("[1]", r));
  EXPECT_FALSE(parseDailyRecords("{\"days\": ", r));
  ASSERT_TRUE(parseDailyRecords(R"({"days": {
      "2026-12-30": {"best": 153, "coins": 12, "rubies": 3, "runs": 4},
      "2026-12-29": {"best": -4, "coins": 1.5, "rubies": "x", "runs": 1e30},
      "2026-02-30": {"best": 1}, "later": {"best": 1}, "2026-12-01": 7},
    "fromANewerBuild": [1, 2]})",
                                r));
  ASSERT_EQ(r.days.size(), 2u);
  EXPECT_EQ(r.days["2026-12-30"].best, 153);
  EXPECT_EQ(r.days["2026-12-30"].runs, 4);
  EXPECT_EQ(r.days["2026-12-29"].best, 0);
  EXPECT_EQ(r.days["2026-12-29"].coins, 0);
  EXPECT_EQ(r.days["2026-12-29"].runs, 0);
  DailyRecords again;
  ASSERT_TRUE(parseDailyRecords(dailyRecordsText(r), again));
  EXPECT_EQ(again.days.size(), 2u);
  EXPECT_EQ(again.unknown, nlohmann::json::parse(R"({"fromANewerBuild": [1, 2]})"));
}

TEST(DailyRecordsFile, KeepsTheLastThirtyDays) {
  DailyRecords r;
  for (int64_t n = 0; n < 40; ++n) r.days[daily::dateText(daily::fromDayNumber(20800 + n))] = {};
  // Counted back from the newest day kept when it is later than today.
  const auto dropped = pruneDays(r, daily::fromDayNumber(20000));
  EXPECT_EQ(dropped.size(), 10u);
  EXPECT_EQ(r.days.size(), 30u);
  EXPECT_EQ(r.days.begin()->first, daily::dateText(daily::fromDayNumber(20810)));
  pruneDays(r, daily::fromDayNumber(20850));  // today: ten days on
  EXPECT_EQ(r.days.size(), 19u);
}

class DailyRun : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    daily::setToday(Date{2026, 12, 30});
  }
  void TearDown() override {
    daily::setToday(std::nullopt);
    ShippedSceneTest::TearDown();
  }
  // Plays four seconds of a run of the gameplay scene (daily or not), bouncing now and then,
  // ends it and returns the results panel's daily line.
  std::string play(bool isDaily, int& distance) {
    kh::Engine engine;
    // What the run recorder passes on in the game.
    engine.setSceneReplaceHook([](const std::string& name) { daily::sceneStarting(name); });
    EXPECT_EQ(engine.loadSceneNow("MainMenu"), "");
    kh::HeadlessRunner run(engine);
    if (isDaily)
      daily::play();
    else
      kh::SceneManager::loadScene("gameplay");
    run.runUntil([] { return bool(StartPrompt::instance); }, 600);
    start = kh::random::state();
    run.frame();
    StartPrompt::instance->Begin();
    for (int i = 0; i < 10 && !GameplayController::instance->offerOpen(); ++i) {
      PlayerScript::instance->PlayerMoveUp();
      run.seconds(0.4);
    }
    GameplayController::instance->GameOver();
    run.frames(2);
    distance = GameplayController::instance->score_Count;
    kh::Object* line = engine.find("Canvas")->findChild("GameOverPanel/DailyResult");
    kh::Object* badge = engine.find("Canvas")->findChild("Hud/DailyBadge");
    EXPECT_TRUE(line && badge);
    if (!line || !badge) return "";
    EXPECT_EQ(badge->activeInHierarchy(), isDaily);
    return line->getComponent<kh::Text>()->text;
  }
  kh::random::State start;  // the generator as the run's scene stood loaded
};

TEST_F(DailyRun, IsSeededByTheDayCountedAndKeepsTheDaysBest) {
  int first = 0, second = 0, plain = 0;
  const std::string firstLine = play(true, first);
  const kh::random::State firstStart = start;
  EXPECT_EQ(firstLine, "New daily best: " + std::to_string(first) + " m!");
  EXPECT_EQ(start.seed, daily::courseSeed({2026, 12, 30}));
  ASSERT_GT(first, 0);
  const std::string secondLine = play(true, second);
  EXPECT_EQ(secondLine, "Today's best: " + std::to_string(first) + " m (not beaten)");
  EXPECT_EQ(start.draws, firstStart.draws);  // the same course from the same start
  EXPECT_EQ(second, first);
  EXPECT_EQ(play(false, plain), "");
  EXPECT_GT(start.draws, firstStart.draws);  // a run of its own: the generator goes on
  kh::storage::flush();

  const DailyRecords& r = kept::loadDailyRecords();
  ASSERT_EQ(r.days.count("2026-12-30"), 1u);
  EXPECT_EQ(r.days.at("2026-12-30").best, first);
  EXPECT_EQ(r.days.at("2026-12-30").runs, 2);
  EXPECT_EQ(stats::load().dailyRuns, 2);
  EXPECT_EQ(stats::current().runsPlayed, 3);
}

}  // namespace
