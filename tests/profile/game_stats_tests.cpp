// stats.json: what each kind of file loads as, what is written back, and counters that
// saturate instead of overflowing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "profile/Stats.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own stats.json folder and collects the log. The sink captures the fixture,
// so TearDown replaces it; storage state is forgotten there too, before the folder goes.
class StatsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchFolder("stats");
    kh::setPersistentDataPath(dir);
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
  }
  void TearDown() override {
    kh::storage::forget();
    kh::setLogSink({});
    test::removeFolder(dir);
  }
  void write(const std::string& text) { std::ofstream(dir / "stats.json") << text; }
  fs::path dir;
  std::vector<std::string> logged;
};

struct Case {
  const char* name;
  // Null and "" are different cases: null leaves no file and loads zeros quietly, while "" creates
  // an empty file, which counts as damaged.
  const char* text;  // null: no file
  int64_t runs, distance, coins, demons, level;
  double time;
  bool bad;  // kept as stats.json.bad
};

class StatsTable : public StatsFile, public ::testing::WithParamInterface<Case> {};

TEST_P(StatsTable, Loads) {
  const Case& c = GetParam();
  if (c.text) write(c.text);
  const Stats& s = stats::load();
  kh::storage::flush();  // a damaged file is moved aside off the frame
  EXPECT_EQ(s.runsPlayed, c.runs);
  EXPECT_EQ(s.totalDistance, c.distance);
  EXPECT_EQ(s.coinsEarned, c.coins);
  EXPECT_EQ(s.demonsDefeated, c.demons);
  EXPECT_EQ(s.bestLevel, c.level);
  EXPECT_DOUBLE_EQ(s.timePlayed, c.time);
  EXPECT_EQ(fs::exists(dir / "stats.json.bad"), c.bad);
  // The damaged file is moved, not copied, so its old name must be free. The log is asserted
  // non-empty first because back() on an empty vector is undefined.
  if (c.bad) {
    EXPECT_FALSE(fs::exists(dir / "stats.json"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("damaged"), std::string::npos);
  }
}

constexpr int64_t kMax = Stats::kMax;

// Only text that is not a JSON object is damaged. Inside an object each value is repaired alone:
// negatives become 0, 2.9 is cut to 2, strings, true and null give 0, absent keys stay 0, and
// numbers too large stop at kMax, or at 1e15 for the time.
INSTANTIATE_TEST_SUITE_P(
    Files, StatsTable,
    ::testing::Values(
        Case{"Missing", nullptr, 0, 0, 0, 0, 0, 0, false},
        Case{"Damaged", R"({"runsPlayed": 3,)", 0, 0, 0, 0, 0, 0, true},
        Case{"NotAnObject", "[1, 2]", 0, 0, 0, 0, 0, 0, true},
        Case{"Empty", "", 0, 0, 0, 0, 0, 0, true},
        Case{"Full",
             R"({"runsPlayed": 12, "totalDistance": 3456, "coinsEarned": 789,
                 "demonsDefeated": 40, "bestLevel": 7, "timePlayed": 600.5})",
             12, 3456, 789, 40, 7, 600.5, false},
        Case{"Negative",
             R"({"runsPlayed": -1, "totalDistance": -5.5, "coinsEarned": -9223372036854775808,
                 "timePlayed": -3})",
             0, 0, 0, 0, 0, 0, false},
        Case{"Huge",
             R"({"runsPlayed": 18446744073709551615, "totalDistance": 1e300,
                 "coinsEarned": 9223372036854775807, "demonsDefeated": 1e19,
                 "timePlayed": 1e308})",
             kMax, kMax, kMax, kMax, 0, 1e15, false},
        Case{"FractionsAndWrongTypes",
             R"({"runsPlayed": 2.9, "totalDistance": "far", "coinsEarned": true,
                 "bestLevel": null, "timePlayed": "long"})",
             2, 0, 0, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two runs push both large counters past the int64 limit of 9223372036854775807: runs ends in 806
// and gains 2, coins ends in 800 and gains 20. The others add up plainly: distance is 120 + 80 =
// 200, and the -2 rubies of the second run take nothing from the 3.
TEST_F(StatsFile, UnknownKeysSurviveARunAndCountersSaturate) {
  write(R"({"runsPlayed": 9223372036854775806, "coinsEarned": 9223372036854775800,
            "bestLevel": 9, "fromANewerBuild": {"a": [1, 2]}})");
  stats::load();
  stats::shotFired();
  stats::demonDefeated();
  stats::runEnded(120, 10, 3, 4, 61.5);  // lower level than the best: the best stays
  stats::runEnded(80, 10, -2, 11, 0);
  // Queued writes land first, so that the load below can find them in the file.
  kh::storage::flush();
  const Stats& s = stats::load();
  EXPECT_EQ(s.runsPlayed, kMax);
  EXPECT_EQ(s.coinsEarned, kMax);
  EXPECT_EQ(s.totalDistance, 200);
  EXPECT_EQ(s.rubiesEarned, 3);
  EXPECT_EQ(s.shotsFired, 1);
  EXPECT_EQ(s.demonsDefeated, 1);
  EXPECT_EQ(s.bestLevel, 11);
  EXPECT_DOUBLE_EQ(s.timePlayed, 61.5);
  // Holds just the keys that Stats has no field for; the known ones must not turn up here as well.
  EXPECT_EQ(s.unknown, nlohmann::json::parse(R"({"fromANewerBuild": {"a": [1, 2]}})"));
}

// Seconds are cut, not rounded (59.9 shows 59), and negative times show as zero. Hours do not roll
// over into days: 3600 * 12345 + 61 gives 12,345 hours, 1 minute and 1 second. The culture is set
// because it decides the thousands separator.
TEST(StatsText, PlayTimeShowsHoursMinutesAndSeconds) {
  kh::setCulture("en-US");
  EXPECT_EQ(formatPlayTime(0), "0:00:00");
  EXPECT_EQ(formatPlayTime(59.9), "0:00:59");
  EXPECT_EQ(formatPlayTime(3723), "1:02:03");
  EXPECT_EQ(formatPlayTime(3600.0 * 12345 + 61), "12,345:01:01");
  EXPECT_EQ(formatPlayTime(-5), "0:00:00");
}

}  // namespace
