/*
 * Keeps one set of lifetime counters in memory and converts it to and from JSON text. Game events
 * change the copy that current() returns, loading it first if this folder has none; saveSoon()
 * then hands its text to storage. Values are clamped both when parsed and when added to, so a
 * counter stays between 0 and Stats::kMax.
 */
#include "profile/Stats.h"

#include <algorithm>
#include <cmath>

#include "platform/Services.h"
#include "platform/Strings.h"
#include "profile/JsonFile.h"

namespace {

using nlohmann::json;

const kh::storage::File kFile{"stats.json", kh::storage::Kind::Stats};

// A counter from the file: a whole number from 0 to Stats::kMax, else 0.
int64_t readCount(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return 0;
  // Tested before is_number_integer(), which is true for unsigned values too: 18446744073709551615
  // read as int64_t would turn negative and end as 0 instead of kMax.
  if (it->is_number_unsigned())
    return int64_t(std::min<uint64_t>(it->get<uint64_t>(), uint64_t(Stats::kMax)));
  if (it->is_number_integer()) return std::max<int64_t>(it->get<int64_t>(), 0);
  const double v = it->get<double>();
  if (!(v > 0)) return 0;               // negative or not a number
  // The limit lies just under 2^63, about 9.223e18, so the cast below stays in range; 12.7 becomes
  // 12.
  if (v >= 9.2e18) return Stats::kMax;  // beyond what int64 holds
  return int64_t(v);
}

jsonfile::PerFolder<Stats>& loaded() {
  static jsonfile::PerFolder<Stats> s;
  return s;
}

}  // namespace

int64_t addCount(int64_t value, int64_t amount) {
  if (amount <= 0) return value;
  // Compares by subtraction because value + amount could itself overflow: kMax - 3 plus 5 gives
  // kMax.
  return value > Stats::kMax - amount ? Stats::kMax : value + amount;
}

bool parseStats(const std::string& text, Stats& out) {
  // Reset first, so that a false return leaves zeros rather than old values.
  out = Stats{};
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  out.runsPlayed = readCount(j, "runsPlayed");
  out.totalDistance = readCount(j, "totalDistance");
  out.coinsEarned = readCount(j, "coinsEarned");
  out.rubiesEarned = readCount(j, "rubiesEarned");
  out.demonsDefeated = readCount(j, "demonsDefeated");
  out.shotsFired = readCount(j, "shotsFired");
  out.bestLevel = readCount(j, "bestLevel");
  out.dailyRuns = readCount(j, "dailyRuns");
  if (auto it = j.find("timePlayed"); it != j.end() && it->is_number()) {
    const double v = it->get<double>();
    if (v > 0) out.timePlayed = std::min(v, 1e15);  // NaN fails v > 0
  }
  // A new field needs its key in this list as well as in the reads above and in statsText().
  out.unknown = jsonfile::unknownKeys(
      j, {"runsPlayed", "totalDistance", "coinsEarned", "rubiesEarned", "demonsDefeated",
          "shotsFired", "bestLevel", "timePlayed", "dailyRuns"});
  return true;
}

std::string statsText(const Stats& s) {
  // The unknown keys go in first, so the fields set below win if a name occurs in both.
  json j = jsonfile::base(s.unknown);
  j["runsPlayed"] = s.runsPlayed;
  j["totalDistance"] = s.totalDistance;
  j["coinsEarned"] = s.coinsEarned;
  j["rubiesEarned"] = s.rubiesEarned;
  j["demonsDefeated"] = s.demonsDefeated;
  j["shotsFired"] = s.shotsFired;
  j["bestLevel"] = s.bestLevel;
  j["timePlayed"] = std::round(s.timePlayed * 1000) / 1000;  // to the millisecond
  j["dailyRuns"] = s.dailyRuns;
  return j.dump(2) + "\n";
}

std::string formatPlayTime(double seconds) {
  // The cap keeps the cast within int64_t, and NaN fails the comparison and shows as zero.
  // Fractions are cut, not rounded: 59.9 gives "0:00:59".
  const int64_t total = seconds > 0 ? int64_t(std::min(seconds, 1e15)) : 0;
  const int64_t m = total / 60 % 60, s = total % 60;
  return kh::strings::number(total / 3600) + ":" + (m < 10 ? "0" : "") + std::to_string(m) + ":" +
         (s < 10 ? "0" : "") + std::to_string(s);
}

namespace stats {

std::filesystem::path filePath() { return kFile.path(); }

Stats& load() {
  Stats s;
  jsonfile::load(kFile, [&](const std::string& text) { return parseStats(text, s); });
  return loaded().set(std::move(s), kh::persistentDataPath());
}

Stats& current() {
  Stats* s = loaded().get(kh::persistentDataPath());
  return s ? *s : load();
}

// The text is built at the call, so counts added afterwards wait for the next save.
void saveSoon() { kh::storage::write(kFile, statsText(current())); }

// Changes memory only; the shot reaches the file with the next saveSoon(), such as the one in
// runEnded().
void shotFired() {
  Stats& s = current();
  s.shotsFired = addCount(s.shotsFired, 1);
}

void demonDefeated() {
  Stats& s = current();
  s.demonsDefeated = addCount(s.demonsDefeated, 1);
}

void runEnded(int distance, int coins, int rubies, int level, double seconds) {
  Stats& s = current();
  s.runsPlayed = addCount(s.runsPlayed, 1);
  s.totalDistance = addCount(s.totalDistance, distance);
  s.coinsEarned = addCount(s.coinsEarned, coins);
  s.rubiesEarned = addCount(s.rubiesEarned, rubies);
  s.bestLevel = std::max<int64_t>(s.bestLevel, level);
  // Uses the same cap as parseStats(); a negative or NaN duration is ignored, which keeps NaN out
  // of the total.
  if (seconds > 0) s.timePlayed = std::min(s.timePlayed + seconds, 1e15);
  saveSoon();
}

}  // namespace stats
