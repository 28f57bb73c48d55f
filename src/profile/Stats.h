#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

// The player's lifetime statistics, kept in "stats.json" in the data folder (apart from the
// profile, whose format is fixed). Every counter saturates instead of overflowing. A missing
// file starts from zero; a damaged one does too, is kept as "stats.json.bad" and reported; keys
// this build does not know are written back as they were read.
struct Stats {
  static constexpr int64_t kMax = INT64_MAX;

  int64_t runsPlayed = 0;
  int64_t totalDistance = 0;  // metres, as the run's distance counter shows them
  int64_t coinsEarned = 0;
  int64_t rubiesEarned = 0;
  int64_t demonsDefeated = 0;
  int64_t shotsFired = 0;
  int64_t bestLevel = 0;
  double timePlayed = 0;  // seconds of run time (scaled game time: pauses do not count)
  int64_t dailyRuns = 0;  // runs of the daily course (counted in runsPlayed too)
  nlohmann::json unknown = nlohmann::json::object();
};

// Adds without overflowing; negative amounts add nothing.
int64_t addCount(int64_t value, int64_t amount);
// Reads stats from JSON text; damaged text (not an object) gives false and zeros. Negative,
// fractional or wrong-typed values read as zero or their whole part, huge ones as Stats::kMax.
bool parseStats(const std::string& text, Stats& out);
std::string statsText(const Stats& stats);
// "1:02:03" for 3,723 seconds (hours grouped as the language writes whole numbers).
std::string formatPlayTime(double seconds);

namespace stats {
// The stats of this data folder (loaded on first use; another folder loads anew).
Stats& current();
Stats& load();
// Queues them to be written (the end of a run; a failure is reported when it lands).
void saveSoon();
std::filesystem::path filePath();

// What a run adds, called where it happens.
void shotFired();
void demonDefeated();
void runEnded(int distance, int coins, int rubies, int level, double seconds);
}  // namespace stats
