#include "audio/settings/StatsPage.h"

#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Services.h"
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
  const std::string rows[kRows] = {
      kh::formatN0(s.runsPlayed),     kh::formatN0(s.totalDistance) + " m",
      kh::formatN0(s.coinsEarned),    kh::formatN0(s.rubiesEarned),
      kh::formatN0(s.demonsDefeated), kh::formatN0(s.shotsFired),
      kh::formatN0(s.bestLevel),      formatPlayTime(s.timePlayed),
      kh::formatN0(s.dailyRuns)};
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
