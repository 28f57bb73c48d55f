#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rewards/DailyCourse.h"

// What daily.json keeps of each day whose course was played: the best distance (with the coins
// and rubies of that run) and how many runs were played. Only the last 30 days are kept; keys
// of other builds are written back as they were read.
struct DailyDay {
  int best = 0;
  int coins = 0;
  int rubies = 0;
  int runs = 0;
};

struct DailyRecords {
  static constexpr int kDaysKept = 30;
  std::map<std::string, DailyDay> days;  // by date, "2026-12-30"
  nlohmann::json unknown = nlohmann::json::object();
};

// Reads daily.json's text; false (and nothing kept) when it is not a JSON object. Days that are
// not dates and values that are not whole numbers of 0 or more are left out one by one.
bool parseDailyRecords(const std::string& text, DailyRecords& out);
std::string dailyRecordsText(const DailyRecords& records);
// Drops the days older than the last 30 (counted back from `today` or the newest day kept,
// whichever is later); returns the dates dropped.
std::vector<std::string> pruneDays(DailyRecords& records, const daily::Date& today);
