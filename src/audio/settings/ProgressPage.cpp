/*
 * Exports and imports the player's progress and flips the ghost switch. An import comes from the
 * chooser if one is set, otherwise from the newest archive; both ways end in importFrom, which
 * replaces the files and then refreshes what memory holds.
 */
#include "audio/settings/ProgressPage.h"

#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "profile/GameController.h"
#include "profile/Stats.h"
#include "rewards/KeptFiles.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

void ProgressPage::start() { setActive(page, false); }

void ProgressPage::Open() {
  setActive(page, true);
  setActive(settingsPage, false);
  setText(where, kept::exportsGo());
}

void ProgressPage::Close() {
  setActive(page, false);
  setActive(settingsPage, true);
}

void ProgressPage::ExportProgress() { kh::showNotice(kept::exportProgress()); }

void ProgressPage::ImportProgress() {
  // The chooser may finish later, so nothing after this point may rely on the import being done.
  if (chooser) return chooser();
  if (std::optional<std::filesystem::path> file = kept::newestArchive()) {
    importFrom(*file);
    return;
  }
  kh::showNotice(kh::fillIn(kh::textKey("No kagehop-progress file in {folder}: export one there "
                                        "first, or drop one on the window"),
                            {{"folder", kept::shown(kept::exportFolder())}}));
}

// Draws nothing itself; SwitchLook picks up the new state on its next frame.
void ProgressPage::GhostButton() {
  Settings& s = settings::current();
  s.ghost = !s.ghost;
  settings::save();
}

bool ProgressPage::importFrom(const std::filesystem::path& archive) {
  const kept::Imported result = kept::importProgress(archive);
  kh::log(result.message);
  kh::showNotice(result.message);
  // A failed import ends here, leaving settings, statistics and profile in memory as they were.
  if (!result.ok) return false;
  // What is held in memory follows the imported files, so that no later save undoes them.
  const Settings& s = settings::load();
  settings::applyBindings();
  stats::load();
  kept::loadDailyRecords();
  forgetPlayerLevel();
  // The three switches are copied after LoadGameData so that the imported settings have the last
  // word over the profile's own values.
  if (GameController* g = GameController::instance.get()) {
    g->LoadGameData();
    g->playSound = s.music;
    g->PlayMenuSfx = s.effects;
    g->PlayGameplayMusic = s.runMusic;
  }
  // Time runs at normal speed again before the menu loads, whatever the scale was when the import
  // began.
  kh::Time::setTimeScale(1);
  kh::SceneManager::loadScene("MainMenu");
  return true;
}

namespace {
using P = ProgressPage;
const kh::Registration<P> kProgressPage("ProgressPage", [](auto& c) {
  c.field("page", &P::page)
      .field("settingsPage", &P::settingsPage)
      .field("where", &P::where)
      .op("Open", &P::Open)
      .op("Close", &P::Close)
      .op("ExportProgress", &P::ExportProgress)
      .op("ImportProgress", &P::ImportProgress)
      .op("GhostButton", &P::GhostButton);
});
}  // namespace
