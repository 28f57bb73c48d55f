/*
 * Reads and replaces whole files in the data folder and remembers, per path, what went wrong with
 * each. That memory is one map shared by every SaveFile object, so what read() finds or damaged()
 * is told changes what a later write() does: an unreadable file stops it, a damaged one is renamed
 * first. Results of writes end up in finishWrite(), which noteWrite() also opens to files saved by
 * other code, and unsaved() turns the map into lines of text. Callers should read before they
 * write, because write() does not look at the old contents itself.
 */
#include "profile/SaveFile.h"

#include <map>
#include <memory>
#include <optional>

#include "platform/Services.h"
#include "platform/Strings.h"

namespace {

namespace fs = std::filesystem;

// An empty string means the problem is absent, so each one serves as both the flag and the text
// for messages. write() tests unreadable first, then damaged.
struct FileState {
  bool tmpChecked = false;  // a stale temporary file was looked for
  std::string unreadable;   // why it cannot be read: never written while the game runs
  std::string damaged;      // why it could not be decoded: moved aside before the next write
  std::string failing;      // why the last write failed ("" when it worked)
};

std::map<std::string, FileState>& states() {
  static std::map<std::string, FileState> s;
  return s;
}

// Adds a blank entry for a path not seen before. The reference stays valid while other paths are
// added, as std::map does not move its elements, but not past forgetAll().
FileState& stateOf(const fs::path& file) { return states()[file.string()]; }

// NAME.damaged, NAME.damaged.1, NAME.damaged.2: newest first.
constexpr int kDamagedCopies = 3;
fs::path damagedCopy(const fs::path& file, int age) {
  fs::path p = file;
  p += ".damaged";
  if (age > 0) p += "." + std::to_string(age);
  return p;
}

// Notes how a write went: a failure is logged with the path and the reason and shown to the
// player; the first success after failures says the file is saved again.
bool finishWrite(const fs::path& file, const std::string& what, bool ok, const std::string& why) {
  FileState& state = stateOf(file);
  if (ok) {
    // failing still holds the earlier reason here, so it has to be tested before it is cleared.
    if (!state.failing.empty()) kh::log("Saved " + file.string() + " again");
    state.failing.clear();
    return true;
  }
  state.failing = why;
  kh::log("Cannot save " + file.string() + " (" + why +
          "): the file on disk is unchanged and the next save tries again");
  // The player sees the system's reason; the log has the whole story.
  kh::showNotice(kh::fillIn(kh::textKey("Could not save the {what}: {why}"),
                            {{"what", what}, {"why", why.substr(why.rfind(": ") + 2)}}));
  return false;
}

}  // namespace

bool SaveFile::noteWrite(const fs::path& file, const std::string& what, bool ok,
                         const std::string& why) {
  return finishWrite(file, what, ok, why);
}

SaveFile::SaveFile(std::string name, std::string what)
    : name_(std::move(name)), what_(std::move(what)) {}

std::string SaveFile::unreadableNotice(const std::string& why) const {
  return kh::fillIn(
      kh::textKey("Cannot read the saved {what} ({why}): it is not saved while the game runs"),
      {{"what", what_}, {"why", why}});
}

fs::path SaveFile::path() const { return kh::persistentDataPath() / name_; }

void SaveFile::forgetAll() { states().clear(); }

std::vector<std::string> SaveFile::unsaved() {
  std::vector<std::string> lines;
  for (const auto& [file, state] : states()) {
    // At most one line per file: a failed save takes precedence over an unreadable file.
    if (!state.failing.empty())
      lines.push_back(file + " is not up to date: its last save failed (" + state.failing + ")");
    else if (!state.unreadable.empty())
      lines.push_back(file + " was not saved: it cannot be read (" + state.unreadable + ")");
  }
  return lines;
}

SaveFile::Read SaveFile::read(std::string& out) const {
  const fs::path file = path();
  FileState& state = stateOf(file);
  if (!state.tmpChecked) {
    state.tmpChecked = true;
    fs::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    if (fs::is_regular_file(tmp, ec) && fs::remove(tmp, ec))
      kh::log("Removed " + tmp.string() + ", left by a save that was cut short");
  }
  std::string why;
  switch (kh::readFileStatus(file, out, why)) {
    case kh::ReadStatus::Read:
      return Read::Bytes;
    case kh::ReadStatus::Missing:
      return Read::Missing;
    case kh::ReadStatus::Unreadable:
      break;
  }
  // The first reason is kept and logged once per path, while the notice is requested at every
  // failed read. A later successful read does not clear it, so write() stays blocked until
  // forgetAll().
  if (state.unreadable.empty()) {
    state.unreadable = why;
    kh::log("Cannot read " + file.string() + " (" + why + "): it is left as it is and the game " +
            "plays on without saving the " + what_);
  }
  kh::showNotice(unreadableNotice(why));
  return Read::Unreadable;
}

void SaveFile::damaged(const std::string& reason) const {
  FileState& state = stateOf(path());
  // The first reason wins until a write has moved the file. An empty one is replaced by a word,
  // since an empty string here would mean undamaged.
  if (state.damaged.empty()) state.damaged = reason.empty() ? "damaged" : reason;
}

bool SaveFile::moveDamagedAside(const fs::path& file, const std::string& reason) const {
  std::error_code ec;
  fs::remove(damagedCopy(file, kDamagedCopies - 1), ec);
  // Goes from the oldest copy to the newest, so no rename lands on a copy that has yet to move:
  // .damaged.1 becomes .damaged.2, then .damaged becomes .damaged.1.
  for (int age = kDamagedCopies - 2; age >= 0; --age)
    if (fs::exists(damagedCopy(file, age), ec))
      fs::rename(damagedCopy(file, age), damagedCopy(file, age + 1), ec);
  ec.clear();
  fs::rename(file, damagedCopy(file, 0), ec);
  // A file that is already gone needs no moving: that counts as success, without a log line or
  // notice.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    kh::log("Cannot move the damaged " + file.string() + " aside (" + ec.message() +
            "): the fresh " + what_ + " is not saved over it");
    kh::showNotice(kh::fillIn(kh::textKey("Could not save the {what}: {why}"),
                              {{"what", what_}, {"why", ec.message()}}));
    return false;
  }
  if (!ec) {
    kh::log(file.string() + " could not be read as a " + what_ + " (" + reason +
            "): moved aside as " + damagedCopy(file, 0).string() +
            " before a fresh one replaces it");
    kh::showNotice(kh::fillIn(
        kh::textKey("The saved {what} was damaged: it is kept as {file} and a fresh one starts"),
        {{"what", what_}, {"file", damagedCopy(file, 0).filename().string()}}));
  }
  return true;
}

bool SaveFile::write(std::span<const uint8_t> bytes) const {
  const fs::path file = path();
  FileState& state = stateOf(file);
  if (!state.unreadable.empty()) {
    kh::showNotice(unreadableNotice(state.unreadable));
    return false;
  }
  std::string why;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // An error alone does not end the save: it goes on when the folder exists anyway.
  if (ec && !fs::is_directory(file.parent_path())) {
    why = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
  } else {
    if (!state.damaged.empty()) {
      if (!moveDamagedAside(file, state.damaged)) {
        // damaged stays set, so the next write tries the move again.
        state.failing = "the damaged file could not be moved aside";
        return false;
      }
      // Left set, this would make the next write move the fresh file aside as damaged.
      state.damaged.clear();
    }
    // Written off the frame in a window; the outcome is known at once otherwise.
    auto outcome = std::make_shared<std::optional<bool>>();
    // The callback can run after write() has returned, so it holds its own copies of the path and
    // description and shares ownership of outcome. The bytes are copied too, because the span
    // belongs to the caller.
    kh::writeFileAtomicAsync(file, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                             [file, what = what_, outcome](bool ok, const std::string& why) {
                               *outcome = finishWrite(file, what, ok, why);
                             });
    // Still empty means the write is pending, which counts as true; a later failure reaches
    // finishWrite() but not this caller.
    return outcome->value_or(true);
  }
  return finishWrite(file, what_, false, why);
}
