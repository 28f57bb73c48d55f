#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Storage.h"
#include "rewards/DailyCourse.h"
#include "rewards/DailyRecords.h"

// Every file the daily course, the ghost and the transfers keep beside the saves, read and
// written in this one place through the storage service (Storage.h), with the saves' error
// policy.
namespace kept {

namespace fs = std::filesystem;
using kh::storage::File;

// daily.json of this data folder (read on first use; a damaged one is kept as daily.json.bad
// and the records start empty).
DailyRecords& dailyRecords();
// Writes daily.json, first dropping the days beyond the last 30 with their replays.
void saveDailyRecords();
// Reads daily.json again (after an import).
DailyRecords& loadDailyRecords();

File dailyFile();
File dailyReplay(const daily::Date& d);  // daily_2026-12-30.replay
File dailyTrack(const daily::Date& d);   // daily_2026-12-30.track
File bestTrack();                        // best_run.track, beside best_run.replay
File bestReplay();                       // best_run.replay
File lastReplay();                       // last_run.replay

// A kept file's newest text; none when it is missing or cannot be read (reported).
std::optional<std::string> read(const File& file);
// The day (UTC) a kept file was last written on; today when that cannot be told.
daily::Date dayWritten(const File& file);

// ---- what travels: exported replays and progress archives ----

// The folder exports go to on the desktop: the user's downloads folder, else the documents
// folder (XDG user dirs: the environment, then user-dirs.dirs), else ~/Downloads or
// ~/Documents where they exist, else the home folder.
fs::path exportFolder();
// A path for messages, the home folder written "~".
std::string shown(const fs::path& file);

// Hands a file to the player under this name; returns the line that says where it went, or
// why it could not. On the desktop it is written into exportFolder() (a new name when another
// file already has it); the browser build sets its own (a download).
std::string exportFile(const std::string& name, const std::string& bytes);
// where: the line that tells the player where exports go.
void setExporter(std::function<std::string(const std::string& name, const std::string& bytes)> f,
                 std::string where);
// Where the page says exports go: "Exports are saved in ~/Downloads; Import reads the newest
// one there." (or what the browser build says).
std::string exportsGo();

// The kept replay `file` exported as "kagehop-2026-12-30-153m.replay" (its run's date and
// distance); returns the line to show.
std::string exportReplay(const File& file, const daily::Date& date, int distance);
// The archive of the data folder's progress written to `file` (--export-progress); "" or why
// it could not be.
std::string writeProgressArchive(const fs::path& file);
// The whole progress exported as "kagehop-progress-2026-12-30.khp"; returns the line to show.
std::string exportProgress();
// The newest progress archive in exportFolder(), if any.
std::optional<fs::path> newestArchive();

struct Imported {
  bool ok = false;
  std::string message;  // one line for the player
};
// Replaces the progress with the archive's: every file is checked first (nothing changes when
// one fails), then each file of the progress is kept as NAME.bak and replaced (a file the
// archive does not hold is moved to NAME.bak). The caller reloads what it holds in memory.
Imported importProgress(const fs::path& archive);

}  // namespace kept
