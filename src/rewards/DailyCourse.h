#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The daily course: a run whose seed comes from the date (UTC), so every player meets the same
// spawns, coins and demons on that day, on every machine and build. Coins, rubies and
// experience count as in any run; the day's best is kept apart (daily.json).
namespace daily {

struct Date {
  int year = 1970, month = 1, day = 1;
  auto operator<=>(const Date&) const = default;
};

// "2026-12-30" as a date; false for anything else, a day that does not exist included.
bool parseDate(std::string_view text, Date& out);
std::string dateText(const Date& d);
// Days since 1970-01-01, and back.
int64_t dayNumber(const Date& d);
Date fromDayNumber(int64_t days);

// Today in UTC, or the date the command line gave this process (--daily).
Date today();
void setToday(std::optional<Date> date);

// The seed of a day's course.
uint64_t courseSeed(const Date& d);

// The day whose course the current run plays, if it is a daily run.
std::optional<Date> playing();
// Starts a run of today's course (the home screen's "Daily"; the bot with --daily).
void play();
// A scene is about to replace the world (before its objects wake up): a run of the day's
// course gets the day's seed; any other scene than a run's ends the daily runs.
void sceneStarting(const std::string& scene);

// The day's best distance as it stood when the current daily run started (0 for none).
int bestAtStart();
// Whether a daily run that reached this distance sets the day's new best. The one place that
// decides it: the results, daily.json and the day's replay follow this answer.
bool beats(int distance);
// The day's best is kept once the run is over (daily.json); the results show it.
struct Outcome {
  int best = 0;         // the day's best after this run
  bool beaten = false;  // this run set it
};
// Once per daily run at its end: counts it and keeps a new best (daily.json, the statistics).
Outcome finishRun(int distance, int coins, int rubies);

}  // namespace daily
