/*
 * Connects the daily course and the replay files to buttons and text lines. The home button shows
 * the day's best from the kept records and starts the course, while the results lines wait for the
 * run to end, report it once through daily::finishRun and show the outcome. Both replay buttons do
 * little themselves: opening goes through a chooser set from outside, and exporting goes through
 * the kept files, whose answer is shown as a notice.
 */
#include "rewards/DailyScripts.h"

#include <filesystem>

#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "rewards/DailyCourse.h"
#include "rewards/GhostTrack.h"
#include "rewards/KeptFiles.h"
#include "run/GameplayController.h"

using namespace kh::refs;

namespace {

std::string todaysBest(const daily::Date& d) {
  const auto& days = kept::dailyRecords().days;
  // A day can have a record and still no best, for instance after runs of 0 m, so a best of 0
  // reads like no record.
  auto it = days.find(daily::dateText(d));
  if (it == days.end() || it->second.best <= 0)
    return std::string(kh::textKey("A new course every day"));
  return kh::fillIn(kh::textKey("Today's best: {n} m"), {{"n", std::to_string(it->second.best)}});
}

// The HUD's badge of a daily run, its date's parts apart (a language writes them in its order).
std::string badgeLine(const daily::Date& d) {
  const std::string date = daily::dateText(d);  // "2026-12-30"
  return kh::fillIn(
      kh::textKey("Daily course {year}-{month}-{day}"),
      {{"year", date.substr(0, 4)}, {"month", date.substr(5, 2)}, {"day", date.substr(8, 2)}});
}

}  // namespace

void DailyButton::start() { setText(label, todaysBest(daily::today())); }

void DailyButton::PlayDaily() { daily::play(); }

void DailyResults::start() {
  const std::optional<daily::Date> day = daily::playing();
  setActive(badge, bool(day));
  if (day) setText(badgeText, badgeLine(*day));
  setText(result, "");
}

void DailyResults::update() {
  const GameplayController* run = GameplayController::instance.get();
  // Polled each frame, so finished_ is what keeps one run from being counted again on the next
  // frame, while the controller still says it is over.
  if (finished_ || !run || !run->isOver() || !daily::playing()) return;
  finished_ = true;
  // finishRun compares the run with the day's best and returns the best to show, so the text is
  // made from its outcome and not from the records.
  const daily::Outcome o =
      daily::finishRun(run->score_Count, run->coin_Score_Count, run->ruby_Score_Count);
  setText(result, kh::fillIn(o.beaten ? kh::textKey("New daily best: {n} m!")
                                      : kh::textKey("Today's best: {n} m (not beaten)"),
                             {{"n", std::to_string(o.best)}}));
}

void OpenReplayButton::start() { setActive(button, bool(chooser)); }

void OpenReplayButton::OpenReplay() {
  if (chooser) chooser();
}

void ExportReplayButton::ExportReplay() {
  // The storage service answers with the run just ended even while it is being written.
  const bool best = replay == "best";
  const kept::File file = best ? kept::bestReplay() : kept::lastReplay();
  // The running game knows nothing of the best run's distance, so for "best" the controller is
  // left out and the track is read below.
  const GameplayController* run = best ? nullptr : GameplayController::instance.get();
  int distance = run ? run->score_Count : 0;
  if (!run) {  // the best run's distance is its ghost track's
    GhostTrack track;
    // A missing or damaged track leaves the distance at 0; the export still goes ahead, with "0m"
    // in the file's name.
    if (auto text = kept::read(kept::bestTrack()); text && parseTrack(*text, track).empty())
      distance = track.distance;
  }
  // A daily run is dated by its course's day, which can differ from the day its file was written
  // when it is played past midnight. Other runs take the file's day.
  const std::optional<daily::Date> day = run ? daily::playing() : std::nullopt;
  kh::showNotice(kept::exportReplay(file, day ? *day : kept::dayWritten(file), distance));
}

namespace {
const kh::Registration<DailyButton> kDailyButton("DailyButton", [](auto& c) {
  c.field("label", &DailyButton::label).op("PlayDaily", &DailyButton::PlayDaily);
});
const kh::Registration<DailyResults> kDailyResults("DailyResults", [](auto& c) {
  c.field("badge", &DailyResults::badge)
      .field("badgeText", &DailyResults::badgeText)
      .field("result", &DailyResults::result);
});
const kh::Registration<OpenReplayButton> kOpen("OpenReplayButton", [](auto& c) {
  c.field("button", &OpenReplayButton::button).op("OpenReplay", &OpenReplayButton::OpenReplay);
});
const kh::Registration<ExportReplayButton> kExport("ExportReplayButton", [](auto& c) {
  c.field("replay", &ExportReplayButton::replay)
      .op("ExportReplay", &ExportReplayButton::ExportReplay);
});
}  // namespace
