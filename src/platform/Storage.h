#pragma once

// The storage service: the one way the game reads and writes what it keeps in its data folder
// (the profile, the progress, settings.json, stats.json, the replays). Resource and scene files
// never go through it and never wait for it.
//
// The contract:
// - Writes are queued and written by one worker thread (at once where there are no threads,
//   in the browser, or with setBackground(false)). Writes of one file land in the order they
//   were asked for; a newer write of a file whose older one is still waiting replaces it (its
//   done call hears the newer one's outcome), never the other way round.
// - A write goes to a new file of a unique name in the same folder (NAME.tmp-XXXXXXXX, opened
//   with O_EXCL and O_NOFOLLOW, so a file or link already there is never written through),
//   which gets the old file's mode, is written and flushed, and is renamed over the old file;
//   then the folder is flushed. A failed write leaves the old file as it was.
// - read(file) gives the newest contents asked for: a write still waiting or being written is
//   answered from its bytes, so a read right after a write sees it, from any thread, and never
//   waits for other files' writes (nor for its own, unless its bytes are still being made).
//   A write that failed is answered from its bytes too, until a later one lands: the game goes
//   on with what it asked to keep.
// - Reads from the disk open without following links and without blocking, take only regular
//   files, and refuse a file larger than its kind can be before reading it. A link, a FIFO, a
//   socket, a device or an oversized file is damaged, as is one the caller could not decode
//   (damaged()): it is moved aside (NAME.damaged, or NAME.bad for the JSON files; in order with
//   the file's writes), logged, and the player is told. A file that is there but cannot be read
//   (a folder, no permission, an I/O error) is never written while the game runs; the player is
//   told why.
// - One error policy for every kept file: a failed write is logged with the path and the
//   reason and shown in the window, when it lands; the old file stays; the next write tries
//   again, and the first one that works says so. write() returns whether the write was queued,
//   not whether it was written.
// - The data folder belongs to one game at a time (lockDataFolder).
//
// A client: a File names the file and its kind; read() it and decode the bytes (calling
// damaged() when they do not decode), write() it whenever what it holds changes (with
// Contents::madeBy when the bytes are costly to make), and whenWritten() when something outside
// the game needs the file on disk (a viewer process, an export). A new kind of kept file is one
// row in the kinds' table (Storage.cpp): what it holds, its size bound and where a damaged one
// goes; files of the same shape share a kind (every replay, whatever its name, is a Replay).
// A file named by the player outside the data folder (an import) is read with readOutside().

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kh::storage {

// What a kept file holds. Each kind has a size bound, a name for messages and a place for a
// damaged file.
enum class Kind {
  Profile,   // GameData.dat
  Progress,  // SaveTest.dat
  Settings,  // settings.json
  Stats,     // stats.json
  Replay,    // last_run.replay, best_run.replay, daily_YYYY-MM-DD.replay
  Daily,     // daily.json
  Track,     // best_run.track, daily_YYYY-MM-DD.track: where a kept run's ninja went
  Archive,   // a progress archive the player exports or imports (outside the data folder)
};

struct KindInfo {
  const char* what;   // for messages: "profile"
  bool plural;        // "the settings were"
  uint64_t maxBytes;  // a larger file is damaged when read, and is never written
  const char* aside;  // where a damaged file goes: NAME + aside (older copies .1, .2)
  int asideCopies;    // damaged copies kept
};
const KindInfo& info(Kind kind);

// One kept file: its name in the data folder and its kind.
struct File {
  std::string name;
  Kind kind;
  // Its path in the data folder as it is now.
  std::filesystem::path path() const;
};

enum class Status {
  Read,       // bytes holds the file
  Missing,    // there is none (or it was moved aside)
  Damaged,    // refused (a link, not a regular file, too large): moved aside, reported
  Unreadable  // there but cannot be read: never written while the game runs, reported
};

struct ReadResult {
  Status status = Status::Missing;
  std::string bytes;
  std::string why;  // Damaged, Unreadable: the reason
  bool ok() const { return status == Status::Read; }
};

// The newest contents of a kept file (see the contract above).
ReadResult read(const File& file);
// A file named by the player outside the data folder (a replay on the command line), with the
// kind's checks; a link is followed (the player named it); nothing is moved or reported.
ReadResult readOutside(const std::filesystem::path& path, Kind kind);
// The file read could not be decoded (reason): it is moved aside before anything else is
// written to it, and the player is told.
void damaged(const File& file, const std::string& reason);

// What a write puts in a file: bytes, or a function that makes them when first needed (on the
// worker, once, whoever needs them first), so that a long text is not formatted on the frame.
class Contents {
 public:
  static std::shared_ptr<Contents> of(std::vector<uint8_t> bytes);
  static std::shared_ptr<Contents> madeBy(std::function<std::vector<uint8_t>()> make);
  // The bytes, made now if need be; null (why says what went wrong) when making them failed.
  const std::vector<uint8_t>* get(std::string* why = nullptr);

 private:
  Contents() = default;
  std::mutex mutex_;
  std::function<std::vector<uint8_t>()> make_;
  std::vector<uint8_t> bytes_;
  std::string error_;  // why making them failed
  std::atomic<bool> made_ = false;  // bytes_ and error_ stay as they are once it is set
};

// Called on the frame loop when the write has landed: whether it worked and what failed.
using Done = std::function<void(bool ok, const std::string& why)>;
// Queues a write of the file; false when it was refused at once (the file cannot be read, so
// it is not written while the game runs; the player is told). The outcome is reported when it
// lands (see the error policy above), then done hears it.
bool write(const File& file, std::shared_ptr<Contents> contents, Done done = {});
bool write(const File& file, std::vector<uint8_t> bytes, Done done = {});
bool write(const File& file, std::string_view text, Done done = {});
// Queues the file's removal, in order with its writes; from then on it reads as missing until
// it is written again.
void remove(const File& file);
// Replaces a file the player named outside the data folder (an export) with bytes at once, in
// the calling thread, the same way a kept file is replaced; "" or what failed.
std::string writeOutside(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// Calls then on the frame loop once every write of the file asked for so far has landed, with
// whether the last one worked (at once when none is waiting).
void whenWritten(const File& file, std::function<void(bool ok)> then);

// Reports the writes that have landed since the last call and runs their done calls (the
// frame loop, once a frame).
void deliver();
// Waits until every queued write has landed, then delivers (exit, tests).
void flush();
// Background writes on (the default where there are threads) or off: written at once, in the
// calling thread. Turning them off flushes first.
void setBackground(bool on);

// One line per file whose newest contents are not on disk (its last write failed, or it could
// not be read), for a last word when the game ends.
std::vector<std::string> unsaved();
// Flushes, then forgets what is known of every file (tests).
void forget();

// Takes the data folder for this process: "" when it is ours (or cannot be locked at all, which
// is logged), else the line to tell the player (the folder is in use by another Kagehop). The
// lock is held until the process ends.
std::string lockDataFolder();
// Lets the data folder go (tests).
void unlockDataFolder();

// The steps of a write, for the fault hook.
enum class Step { Create, Write, Flush, Rename };
// Tests: asked before each step of every write with the file and its temporary name; a
// non-zero errno it returns makes that step fail as the system would (ENOSPC for a full disk).
// It may sleep (a slow disk) or put something at the temporary name. Empty for none.
void setFaultHook(std::function<int(Step, const std::filesystem::path& file,
                                    const std::filesystem::path& temporary)>
                      hook);
// Called on the frame loop with each file a write has replaced (the browser copies the data
// folder to its storage from here); none by default.
void setLandedHook(std::function<void(const std::filesystem::path&)> hook);

// How many times a thread other than the worker has waited for it (flush, or a read of bytes
// still being made): the frame log counts the frames that did.
uint64_t waits();

}  // namespace kh::storage
