/*
 * Names the kept files, holds the daily records in memory and moves replays and progress in and
 * out of the data folder. Reads and writes of kept files go through the storage service, whose
 * writes are queued; code that lists the folder or needs a write's result therefore flushes first.
 * Exports pass through one replaceable function, by default a save into the user's own folders. An
 * import checks the whole archive before it touches a file, then writes backups, removes and
 * replaces, and that order is what keeps the previous progress recoverable.
 */
#include "rewards/KeptFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "profile/JsonFile.h"
#include "rewards/ProgressArchive.h"

namespace kept {

namespace {

using kh::storage::Kind;

// Records are held together with the data folder they came from, so dailyRecords() loads again
// when it finds none for the current folder.
jsonfile::PerFolder<DailyRecords>& loaded() {
  static jsonfile::PerFolder<DailyRecords> r;
  return r;
}

std::string dated(const char* stem, const daily::Date& d, const char* ext) {
  return std::string(stem) + daily::dateText(d) + ext;
}

// The span only borrows the string's bytes, so the string must outlive the call it is passed to.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

File dailyFile() { return {"daily.json", Kind::Daily}; }
File dailyReplay(const daily::Date& d) { return {dated("daily_", d, ".replay"), Kind::Replay}; }
File dailyTrack(const daily::Date& d) { return {dated("daily_", d, ".track"), Kind::Track}; }
File bestTrack() { return {"best_run.track", Kind::Track}; }
File bestReplay() { return {"best_run.replay", Kind::Replay}; }
File lastReplay() { return {"last_run.replay", Kind::Replay}; }

DailyRecords& dailyRecords() {
  if (DailyRecords* r = loaded().get(kh::persistentDataPath())) return *r;
  return loadDailyRecords();
}

DailyRecords& loadDailyRecords() {
  DailyRecords r;
  // When the text does not parse, parseDailyRecords has already reset `r`, so empty records are
  // what gets stored.
  jsonfile::load(dailyFile(), [&](const std::string& text) { return parseDailyRecords(text, r); });
  return loaded().set(std::move(r), kh::persistentDataPath());
}

void saveDailyRecords() {
  DailyRecords& r = dailyRecords();
  // The dropped dates are the sole link to those days' files: once the records are saved without
  // them, nothing here would look for the files again.
  for (const std::string& date : pruneDays(r, daily::today())) {
    daily::Date d;
    if (!daily::parseDate(date, d)) continue;
    // In order with the writes of the day's files, so none comes back after its removal.
    kh::storage::remove(dailyReplay(d));
    kh::storage::remove(dailyTrack(d));
  }
  kh::storage::write(dailyFile(), dailyRecordsText(r));
}

daily::Date dayWritten(const File& file) {
  struct stat st;
  if (stat(file.path().c_str(), &st) != 0) return daily::today();
  // Whole days of 86400 s: second 86399 is still day 0 and second 86400 is day 1. Division rounds
  // toward zero, so times before 1970 would land on day 0; they become day -1 instead.
  return daily::fromDayNumber(int64_t(st.st_mtime >= 0 ? st.st_mtime / 86400 : -1));
}

std::optional<std::string> read(const File& file) {
  kh::storage::ReadResult r = kh::storage::read(file);
  if (!r.ok()) return std::nullopt;  // missing, or refused and reported
  return std::move(r.bytes);
}

// ---- what travels ----

namespace {

fs::path home() {
  const char* h = std::getenv("HOME");
  // An empty HOME counts as unset. The empty path is then turned down by isFolder, so exportFolder
  // moves on to its next choice.
  return h && *h ? fs::path(h) : fs::path();
}

// A folder of the XDG user dirs ("DOWNLOAD", "DOCUMENTS"): the environment's, else
// user-dirs.dirs's ("$HOME/Downloads" or an absolute path).
std::optional<fs::path> userDir(const std::string& kind) {
  const std::string key = "XDG_" + kind + "_DIR";
  // A relative value is ignored, as the XDG rules ask for absolute paths.
  if (const char* v = std::getenv(key.c_str()); v && *v == '/') return fs::path(v);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path dirs =
      (config && *config == '/' ? fs::path(config) : home() / ".config") / "user-dirs.dirs";
  std::ifstream in(dirs);
  for (std::string line; std::getline(in, line);) {
    // The shortest line that passes is the key, =, and two quotes, so the length taken below
    // cannot go under zero. Comments and other keys are skipped.
    if (line.rfind(key + "=\"", 0) != 0 || line.size() < key.size() + 3 || line.back() != '"')
      continue;
    std::string value = line.substr(key.size() + 2, line.size() - key.size() - 3);
    // What follows $HOME starts with a slash, and joining an absolute path would replace the home
    // folder; relative_path() takes that slash off.
    if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return std::nullopt;
}

bool isFolder(const fs::path& p) {
  // The error code keeps an unreadable path from throwing; it simply counts as no folder.
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// name, or "name-2", "name-3"... before its extension when a file has it already.
fs::path freeName(const fs::path& folder, const std::string& name) {
  const fs::path n(name);
  std::error_code ec;
  fs::path p = folder / n;
  // Each try starts from the original stem, so a taken run.replay leads to run-2.replay and then
  // run-3.replay, not run-2-3.replay.
  for (int i = 2; fs::exists(p, ec) && i < 1000; ++i)
    p = folder / (n.stem().string() + "-" + std::to_string(i) + n.extension().string());
  return p;
}

std::string desktopExport(const std::string& name, const std::string& bytes) {
  const fs::path folder = exportFolder();
  const fs::path file = freeName(folder, name);
  if (const std::string why = kh::storage::writeOutside(file, bytesOf(bytes)); !why.empty()) {
    kh::log("Cannot export " + file.string() + " (" + why + ")");
    // The log gets the full reason, the player the part after its last ": ". A reason "a: b: c" is
    // shown as "c", and one without a colon is shown whole.
    return kh::fillIn(
        kh::textKey("Could not save {file} in {folder}: {why}"),
        {{"file", name},
         {"folder", shown(folder)},
         {"why", why.substr(why.rfind(": ") == std::string::npos ? 0 : why.rfind(": ") + 2)}});
  }
  return kh::fillIn(kh::textKey("Saved {file}"), {{"file", shown(file)}});
}

struct Exporter {
  std::function<std::string(const std::string&, const std::string&)> save = desktopExport;
  std::string where;  // empty: the desktop's folder
};

Exporter& exporter() {
  static Exporter e;
  return e;
}

// What a file of the progress holds, by its name.
Kind kindOf(const std::string& name) {
  if (name == "GameData.dat") return Kind::Profile;
  if (name == "SaveTest.dat") return Kind::Progress;
  if (name == "settings.json") return Kind::Settings;
  if (name == "stats.json") return Kind::Stats;
  if (name == "daily.json") return Kind::Daily;
  return fs::path(name).extension() == ".track" ? Kind::Track : Kind::Replay;
}

// The files of the progress, by name, with their newest contents.
std::vector<progress::Entry> progressFiles() {
  // The folder is listed, so a file written for the first time must have landed first.
  kh::storage::flush();
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(kh::persistentDataPath(), ec))
    if (e.is_regular_file(ec) && progress::archived(e.path().filename().string()))
      names.push_back(e.path().filename().string());
  // A folder is listed in no particular order; sorting gives the archive the same order each time.
  std::sort(names.begin(), names.end());
  std::vector<progress::Entry> files;
  // A file that cannot be read is left out, and the others still go into the list.
  for (const std::string& n : names)
    if (std::optional<std::string> bytes = kept::read({n, kindOf(n)}))
      files.push_back({n, std::move(*bytes)});
  return files;
}

// Writes every file and waits until they have landed; "" or the first that failed, with why.
std::string writeAll(const std::vector<std::pair<File, std::string>>& files) {
  // Shared with the callbacks, which can run after the loop has ended, so the text lives as long
  // as one of them still holds it.
  auto failed = std::make_shared<std::string>();
  for (const auto& [file, bytes] : files)
    kh::storage::write(file, bytes, [failed, name = file.name](bool ok, const std::string& why) {
      if (!ok && failed->empty()) *failed = name + " (" + why + ")";
    });
  // Without this wait the result would be read before the writes had reported, and a failure could
  // pass as success.
  kh::storage::flush();
  return *failed;
}

}  // namespace

fs::path exportFolder() {
  // The first folder that really exists wins, so a configured downloads folder that was deleted
  // falls through to the documents folder. The current folder is the last resort.
  for (const char* kind : {"DOWNLOAD", "DOCUMENTS"})
    if (std::optional<fs::path> d = userDir(kind); d && isFolder(*d)) return *d;
  for (const char* name : {"Downloads", "Documents"})
    if (isFolder(home() / name)) return home() / name;
  return isFolder(home()) ? home() : fs::current_path();
}

std::string shown(const fs::path& file) {
  const std::string h = home().string(), f = file.string();
  // With a home of "/" the prefix test would not fit, and with an empty one every absolute path
  // would look like a path in the home folder, so both show the path as it is.
  if (h.empty() || h == "/") return f;
  if (f == h) return "~";
  // The slash belongs to the test: with a home of /home/a, /home/a/x.khp becomes ~/x.khp while
  // /home/ab/x.khp stays whole.
  if (f.rfind(h + "/", 0) == 0) return "~" + f.substr(h.size());
  return f;
}

std::string exportFile(const std::string& name, const std::string& bytes) {
  return exporter().save(name, bytes);
}

void setExporter(std::function<std::string(const std::string&, const std::string&)> f,
                 std::string where) {
  // An empty function brings desktopExport back, so exportFile still has something to call.
  exporter().save = f ? std::move(f) : desktopExport;
  exporter().where = f ? std::move(where) : std::string();
}

std::string exportsGo() {
  if (!exporter().where.empty()) return exporter().where;
  // The folder is looked up at each call, so the line follows a folder that was created or removed
  // meanwhile.
  return kh::fillIn(
      kh::textKey("Exports are saved in {folder}; Import reads the newest one there."),
      {{"folder", shown(exportFolder())}});
}

std::string exportReplay(const File& file, const daily::Date& date, int distance) {
  const std::optional<std::string> text = kept::read(file);
  // Checked before a name is made, so a missing replay does not leave an empty file with the
  // player.
  if (!text) return std::string(kh::textKey("There is no replay to export yet"));
  return exportFile(
      "kagehop-" + daily::dateText(date) + "-" + std::to_string(distance) + "m.replay", *text);
}

namespace {
std::string progressArchive() {
  const std::vector<progress::Entry> files = progressFiles();
  // An empty string stands for no progress; both callers test for it before they write, so no
  // archive without files is made.
  return files.empty() ? std::string() : progress::pack(files);
}

// What an import says: the archive's name, the file of it concerned and why, in a pattern.
std::string importLine(std::string_view pattern, const std::string& file,
                       const std::string& part = "", const std::string& why = "") {
  return kh::fillIn(pattern, {{"file", file}, {"part", part}, {"why", why}});
}
}  // namespace

std::string writeProgressArchive(const fs::path& file) {
  const std::string archive = progressArchive();
  if (archive.empty()) return "there is no progress in " + kh::persistentDataPath().string();
  // Writes to exactly the path given, without the free-name search or the replaceable exporter
  // that exportProgress goes through.
  if (const std::string why = kh::storage::writeOutside(file, bytesOf(archive)); !why.empty())
    return "cannot write " + file.string() + " (" + why + ")";
  return {};
}

std::string exportProgress() {
  const std::string archive = progressArchive();
  if (archive.empty()) return std::string(kh::textKey("There is no progress to export yet"));
  return exportFile("kagehop-progress-" + daily::dateText(daily::today()) + ".khp", archive);
}

std::optional<fs::path> newestArchive() {
  std::optional<fs::path> newest;
  fs::file_time_type newestTime;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(exportFolder(), ec)) {
    const std::string n = e.path().filename().string();
    // Matches the names exportProgress gives, and also numbered ones such as
    // kagehop-progress-2026-12-30-2.khp, since just the start and the extension are compared.
    if (n.rfind("kagehop-progress-", 0) != 0 || e.path().extension() != ".khp") continue;
    const auto t = e.last_write_time(ec);
    // A file whose time cannot be read is passed over. Of two with the same time, the one listed
    // first stays.
    if (!ec && (!newest || t > newestTime)) {
      newest = e.path();
      newestTime = t;
    }
  }
  return newest;
}

// Works in stages, and the ones up to the last check return without having changed a file. After
// them the old progress is written as backups, files the archive lacks are removed and the new
// contents are written. The caller's memory still holds the old progress when this returns.
Imported importProgress(const fs::path& archive) {
  const std::string name = archive.filename().string();
  const kh::storage::ReadResult read = kh::storage::readOutside(archive, Kind::Archive);
  if (!read.ok())
    return {false, read.why.empty()
                       ? kh::fillIn(kh::textKey("Cannot read {file}"), {{"file", name}})
                       : kh::fillIn(kh::textKey("Cannot read {file}: {why}"),
                                    {{"file", name}, {"why", read.why}})};
  std::vector<progress::Entry> files;
  if (std::string why = progress::unpack(read.bytes, files); !why.empty())
    return {false, importLine(kh::textKey("{file} was not imported: {why}"), name, "", why)};
  const auto has = [&](const std::string& n) {
    return std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.name == n; });
  };
  // The profile is the one file an archive must have; without this test an archive lacking it
  // would get the current profile removed below.
  if (!has("GameData.dat"))
    return {false, importLine(kh::textKey("{file} was not imported: it holds no profile"), name)};
  for (const progress::Entry& f : files)
    if (std::string why = progress::check(f); !why.empty())
      return {false,
              importLine(kh::textKey("{file} was not imported: its {part} is no good ({why})"),
                         name, f.name, why)};
  // Every file checked: the old ones are kept as NAME.bak, then replaced one by one.
  kh::storage::flush();  // nothing queued lands over the imported files
  // The old contents are read into memory here, so the backups do not depend on files that are
  // about to change.
  const std::vector<progress::Entry> before = progressFiles();
  // The kind comes from the old name: with ".bak" at its end, kindOf would take a profile for a
  // replay.
  std::vector<std::pair<File, std::string>> kept, imported;
  for (const progress::Entry& old : before)
    kept.push_back({{old.name + ".bak", kindOf(old.name)}, old.bytes});
  // writeAll has waited for the backups, so the removals start only when they have landed. A
  // failure here leaves the current files in place.
  if (std::string failed = writeAll(kept); !failed.empty())
    return {false, importLine(kh::textKey("{file} was not imported: the old {part} cannot be kept"),
                              name, failed)};
  // Keeps old and new progress from mixing: an old stats.json that the archive does not hold goes
  // away, and stats.json.bak stays.
  for (const progress::Entry& old : before)
    if (!has(old.name)) kh::storage::remove({old.name, kindOf(old.name)});
  for (const progress::Entry& f : files) imported.push_back({{f.name, kindOf(f.name)}, f.bytes});
  // By now old files may be gone or replaced, and nothing is put back here, so the message sends
  // the player to the .bak files.
  if (std::string failed = writeAll(imported); !failed.empty()) {
    kh::log("Cannot import " + failed);
    return {false, importLine(kh::textKey("The import stopped at {part}: the previous files are "
                                          "kept as .bak"),
                              name, failed)};
  }
  return {true, importLine(kh::textKey("Progress imported from {file}; the previous files are kept "
                                       "as .bak"),
                           name)};
}

}  // namespace kept
