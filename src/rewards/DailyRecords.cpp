/*
 * Turns daily records into JSON text and back, and drops days that have grown too old. Parsing
 * splits the text into the days it understands and a remainder it carries along; writing merges
 * the two, so foreign top-level keys survive a load and a save. Pruning changes the map in place
 * and hands the dropped dates to its caller.
 */
#include "rewards/DailyRecords.h"

#include <algorithm>
#include <limits>

namespace {

using nlohmann::json;

// A count from the file: a whole number from 0 up, else 0 (huge ones at the 32-bit limit).
int readCount(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return 0;
  if (it->is_number_unsigned())
    return int(std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int>::max()));
  return int(std::clamp<int64_t>(it->get<int64_t>(), 0, std::numeric_limits<int>::max()));
}

}  // namespace

bool parseDailyRecords(const std::string& text, DailyRecords& out) {
  out = DailyRecords{};
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  if (auto days = j.find("days"); days != j.end() && days->is_object()) {
    for (auto& [date, v] : days->items()) {
      daily::Date d;
      if (!daily::parseDate(date, d) || !v.is_object()) continue;
      out.days[date] = {readCount(v, "best"), readCount(v, "coins"), readCount(v, "rubies"),
                        readCount(v, "runs")};
    }
  }
  // Taken out so that the remainder holds foreign keys alone; dailyRecordsText puts a fresh "days"
  // back.
  j.erase("days");
  out.unknown = std::move(j);
  return true;
}

std::string dailyRecordsText(const DailyRecords& r) {
  json j = r.unknown.is_object() ? r.unknown : json::object();
  json days = json::object();
  for (const auto& [date, d] : r.days)
    days[date] = {{"best", d.best}, {"coins", d.coins}, {"rubies", d.rubies}, {"runs", d.runs}};
  j["days"] = std::move(days);
  return j.dump(2) + "\n";
}

std::vector<std::string> pruneDays(DailyRecords& r, const daily::Date& today) {
  // A kept date later than today moves the window: with today as day 100 and a kept day 110, days
  // 81 to 110 stay.
  int64_t newest = daily::dayNumber(today);
  for (const auto& [date, d] : r.days) {
    daily::Date day;
    if (daily::parseDate(date, day)) newest = std::max(newest, daily::dayNumber(day));
  }
  std::vector<std::string> dropped;
  for (auto it = r.days.begin(); it != r.days.end();) {
    daily::Date day;
    if (!daily::parseDate(it->first, day) ||
        daily::dayNumber(day) <= newest - DailyRecords::kDaysKept) {
      dropped.push_back(it->first);
      it = r.days.erase(it);
    } else {
      ++it;
    }
  }
  return dropped;
}
