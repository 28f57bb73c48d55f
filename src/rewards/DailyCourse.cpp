#include "rewards/DailyCourse.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "access/SpeedAssist.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "profile/Stats.h"
#include "rewards/KeptFiles.h"

namespace daily {

namespace {

constexpr const char* kRunScene = "gameplay";

struct State {
  std::optional<Date> todayOverride;
  std::optional<Date> requested;  // Daily was pressed; the next run's scene plays that day
  std::optional<Date> playing;
  int bestAtStart = 0;
};

State& state() {
  static State s;
  return s;
}

bool number(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// A 64-bit mix of one word (splitmix64's finaliser): neighbouring days get unrelated seeds.
uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

bool parseDate(std::string_view text, Date& out) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  Date d;
  if (!number(text.substr(0, 4), d.year) || !number(text.substr(5, 2), d.month) ||
      !number(text.substr(8, 2), d.day))
    return false;
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysIn(d.year, d.month))
    return false;
  out = d;
  return true;
}

std::string dateText(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// The proleptic Gregorian calendar's day count, in whole numbers only.
int64_t dayNumber(const Date& d) {
  const int64_t y = d.month <= 2 ? d.year - 1 : d.year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date fromDayNumber(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  Date d;
  d.day = int(doy - (153 * mp + 2) / 5 + 1);
  d.month = int(mp < 10 ? mp + 3 : mp - 9);
  d.year = int(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

Date today() {
  if (state().todayOverride) return *state().todayOverride;
  const std::time_t now = std::time(nullptr);
  return fromDayNumber(int64_t(now >= 0 ? now / 86400 : (now - 86399) / 86400));
}

void setToday(std::optional<Date> date) { state().todayOverride = date; }

uint64_t courseSeed(const Date& d) {
  // "kagehop daily" in a word, then the day: the same seed everywhere, another every day.
  return mix(0x6461696c79ull ^ mix(uint64_t(dayNumber(d))));
}

std::optional<Date> playing() { return state().playing; }

void play() {
  state().requested = today();
  kh::SceneManager::loadScene(kRunScene);
}

void sceneStarting(const std::string& scene) {
  State& s = state();
  if (scene != kRunScene) {
    s.requested.reset();
    s.playing.reset();
    return;
  }
  // "Restart" on a daily run's results plays the same day's course again.
  if (s.requested) s.playing = std::exchange(s.requested, std::nullopt);
  if (!s.playing) return;
  // The day's seed, and the physics steps in step with the run's first frame (the time left
  // over from the menu, less than a step, is dropped): every run of the course starts alike.
  kh::random::seed(courseSeed(*s.playing));
  kh::Engine& e = kh::engine();
  kh::Engine::ClockState clock = e.clockState();
  clock.accumulator = 0;
  e.restoreClock(clock);
  const auto& days = kept::dailyRecords().days;
  auto it = days.find(dateText(*s.playing));
  s.bestAtStart = it != days.end() ? it->second.best : 0;
}

int bestAtStart() { return state().bestAtStart; }

bool beats(int distance) {
  // A run slowed by the speed assist sets no daily best.
  return state().playing && !speedassist::currentRunAssisted() && distance > state().bestAtStart;
}

Outcome finishRun(int distance, int coins, int rubies) {
  Outcome out;
  if (!state().playing) return out;
  DailyRecords& records = kept::dailyRecords();
  DailyDay& day = records.days[dateText(*state().playing)];
  day.runs = day.runs < 2147483647 ? day.runs + 1 : day.runs;
  out.beaten = beats(distance);
  if (out.beaten) {
    day.best = distance;
    day.coins = coins;
    day.rubies = rubies;
  }
  out.best = std::max(day.best, state().bestAtStart);
  kept::saveDailyRecords();
  Stats& s = stats::current();
  s.dailyRuns = addCount(s.dailyRuns, 1);
  stats::saveSoon();
  return out;
}

}  // namespace daily
