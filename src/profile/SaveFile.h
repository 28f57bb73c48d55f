#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// One save file in the persistent data folder, read and written so that nothing is lost
// without a word:
// - a file that cannot be decoded is moved aside as NAME.damaged before a fresh one replaces
//   it (older copies become NAME.damaged.1 and NAME.damaged.2; the newest three are kept),
//   and one line says so;
// - a file that is there but cannot be read (permission, I/O error) is never replaced: its
//   saves are skipped while the game runs, and the player is told why;
// - a failed save is logged with the path and the reason and shown in the window; the
//   previous file stays and the next save tries again;
// - a temporary file left by a save that was cut short is removed at the first read.
// What is known of a file is kept per path for the whole run, so that every behaviour using
// the same file shares it (and a problem is reported once).
class SaveFile {
 public:
  // name: the file inside the data folder; what: what it holds, for messages ("profile").
  SaveFile(std::string name, std::string what);

  std::filesystem::path path() const;

  enum class Read { Bytes, Missing, Unreadable };
  // Reads the file. Unreadable is reported here (once) and blocks every later write.
  Read read(std::string& out) const;
  // The bytes read could not be decoded (reason): the next write moves the file aside first.
  void damaged(const std::string& reason) const;
  // Replaces the file with bytes; false, reported, when it could not be done.
  bool write(std::span<const uint8_t> bytes) const;

  // Notes how a write of another kept file went, with the same policy: a failure is logged
  // with the path and the reason and shown in the window; the first success after failures
  // says the file is saved again. Returns ok.
  static bool noteWrite(const std::filesystem::path& file, const std::string& what, bool ok,
                        const std::string& why);
  // One line per file whose latest state is not on disk (its last save failed, or it could not
  // be read), for a last word when the game ends.
  static std::vector<std::string> unsaved();
  // Forgets what is known of every file (tests).
  static void forgetAll();

 private:
  std::string unreadableNotice(const std::string& why) const;
  bool moveDamagedAside(const std::filesystem::path& file, const std::string& reason) const;

  std::string name_;
  std::string what_;
};
