/*
 * Swaps the settings page for the statistics page and back, and fills in the rows from the current
 * stats at each opening. The numbers do not change while the page stays open.
 */
#include "audio/settings/StatsPage.h"

#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "profile/Stats.h"

using namespace kh::refs;

void StatsPage::start() { setActive(page, false); }

void StatsPage::Open() {
  setActive(page, true);
  setActive(settingsPage, false);
  show();
}

void StatsPage::Close() {
  setActive(page, false);
  setActive(settingsPage, true);
}

void StatsPage::show() {
  const Stats& s = stats::current();
  // Numbers in the language's digit grouping.
  auto n = [](int64_t v) { return kh::strings::number(v); };
  // The order here must match the order of `values`, as rows and texts are paired by index alone.
  const std::string rows[kRows] = {
      n(s.runsPlayed),   n(s.totalDistance) + " m",    n(s.coinsEarned),
      n(s.rubiesEarned), n(s.demonsDefeated),          n(s.shotsFired),
      n(s.bestLevel),    formatPlayTime(s.timePlayed), n(s.dailyRuns)};
  // Stops at the shorter of the two: with seven texts the last two rows are not shown, and texts
  // beyond the ninth are left untouched.
  for (size_t i = 0; i < values.size() && i < size_t(kRows); ++i) setText(values[i], rows[i]);
}

namespace {
using P = StatsPage;
const kh::Registration<P> kStatsPage("StatsPage", [](auto& c) {
  c.field("page", &P::page)
      .field("settingsPage", &P::settingsPage)
      .field("values", &P::values)
      .op("Open", &P::Open)
      .op("Close", &P::Close);
});
}  // namespace
