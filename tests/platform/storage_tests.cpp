// The storage service's contract: order and replacement of queued writes, reads that see the
// newest contents from any thread, one report per failure, unique temporary names that nothing
// planted is written through, modes kept, odd files refused, one game per data folder.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "../HeldWrite.h"
#include "../Scratch.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace {

namespace fs = std::filesystem;
namespace storage = kh::storage;
using storage::Kind;
using storage::Status;
using storage::Step;

// Reads in binary mode to the end. A file that cannot be opened gives an empty string, so a
// comparison with expected text fails without throwing.
std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using test::Gate;

// Gives each test its own data folder, background writes and a captured log. The storage state
// outlives a test, so forget() is called on both sides of it.
class StorageService : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::forget();
    storage::setBackground(true);
    kh::setPersistentDataPath(dir);
    kh::setLogSink([this](std::string_view l) {
      // The lock lets lines arrive from a thread other than the test's.
      std::lock_guard lock(logMutex);
      logged.emplace_back(l);
    });
    kh::showNotice("");
  }
  void TearDown() override {
    // The hooks refer to locals of the test body, which has ended by now, so they go first. The
    // sink goes last because it refers to this fixture, which is destroyed after TearDown.
    storage::setFaultHook({});
    storage::setLandedHook({});
    storage::forget();
    kh::setLogSink({});
  }
  // Counts the logged lines that contain the piece, so a test can ask for exactly one report
  // without knowing the whole line.
  int saidCount(const std::string& piece) {
    std::lock_guard lock(logMutex);
    return int(std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
      return l.find(piece) != std::string::npos;
    }));
  }
  // The temporary files in the folder.
  std::vector<fs::path> temporaries() const {
    std::vector<fs::path> out;
    // One failure row puts a regular file where the folder was; iterating over that would throw.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path());
    return out;
  }

  // Must stay declared before dir, which is initialised from its path.
  test::ScratchFolder scratch{"storage"};
  fs::path dir = scratch.path;
  storage::File file{"GameData.dat", Kind::Profile};
  std::mutex logMutex;
  std::vector<std::string> logged;
};

TEST_F(StorageService, WritesOfAFileLandInOrderAndANewerOneReplacesOneStillWaiting) {
  Gate gate;
  std::atomic<int> writes{0};
  std::vector<std::string> landed;  // what each write put in place, in order (on the worker)
  storage::setFaultHook([&](Step s, const fs::path&, const fs::path& tmp) {
    // The counter rises only at Write steps, so the first write stops at the gate and the later
    // one passes it.
    if (s == Step::Write && writes++ == 0) gate.wait();  // the first write is slow
    // At the Rename step the temporary file is complete, so its contents are what is about to be
    // put in place. The list is read only after flush(), when the worker is done with it.
    if (s == Step::Rename) landed.push_back(contentsOf(tmp));
    return 0;
  });
  std::vector<std::pair<int, bool>> heard;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(storage::write(file, "v" + std::to_string(i),
                               [&, i](bool ok, const std::string&) { heard.emplace_back(i, ok); }));
    // Without this wait v2 could replace v1 while v1 was still queued, and the list of landed
    // writes would lack v1.
    if (i == 1) gate.waitEntered();  // v1 is being written; v2..v5 wait behind it
  }
  EXPECT_EQ(storage::read(file).bytes, "v5") << "a read sees the newest asked for at once";
  gate.open();
  storage::flush();
  EXPECT_EQ(landed, (std::vector<std::string>{"v1", "v5"})) << "v2..v4 were replaced, unwritten";
  EXPECT_EQ(contentsOf(file.path()), "v5");
  // A replaced write still hears success, in the order of asking: v2 to v4 never reached the disk
  // themselves, but the newer v5 did.
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{
                       {1, true}, {2, true}, {3, true}, {4, true}, {5, true}}));
  EXPECT_TRUE(temporaries().empty());
}

TEST_F(StorageService, AReadAfterAWriteSeesItFromAnyThreadWithoutWaiting) {
  Gate gate;
  storage::setFaultHook([&](Step s, const fs::path& f, const fs::path&) {
    // The name check keeps the write of stats.json from stopping at the gate.
    if (s == Step::Write && f.filename() == "GameData.dat") gate.wait();
    return 0;
  });
  ASSERT_TRUE(storage::write(file, std::string_view("new")));
  gate.waitEntered();  // being written, and held there
  // The gate opens only after all three reads have been set going, so a read on this thread that
  // waited for the write would never return. The counter also shows a wait that did end.
  const uint64_t waitsBefore = storage::waits();
  EXPECT_EQ(storage::read(file).bytes, "new") << "the frame thread";
  std::string fromThread;
  std::thread([&] { fromThread = storage::read(file).bytes; }).join();
  EXPECT_EQ(fromThread, "new") << "another thread";
  // A write whose bytes are made on the worker reads the profile there, while its write is held.
  const storage::File other{"stats.json", Kind::Stats};
  std::string onWorker;
  storage::write(other, storage::Contents::madeBy([&] {
                   onWorker = storage::read(file).bytes;
                   return std::vector<uint8_t>{'{', '}'};
                 }));
  EXPECT_EQ(storage::waits(), waitsBefore) << "nobody waited for the worker";
  gate.open();
  storage::flush();
  // The worker fills this string, so it is looked at only after flush().
  EXPECT_EQ(onWorker, "new") << "the worker";
  EXPECT_EQ(contentsOf(file.path()), "new");
  EXPECT_EQ(contentsOf(other.path()), "{}");
}

// ---- Every failure is reported once, when the write lands; the old file stays.

struct Failure {
  const char* name;
  Step step;  // the step the disk refuses
  int error;  // with this errno (0: the arrangement below fails it)
  const char* reason;
  // arrange upsets the real file system and mend restores it. Both are empty in the rows where the
  // hook returns an errno instead.
  std::function<void(const fs::path&dir)> arrange, mend;
};

// StorageService is a Test already, so only the parameter interface is added to it.
class WriteFailure : public StorageService, public ::testing::WithParamInterface<Failure> {};

// Each row saves "old", fails to save "new", then saves "newer", which covers the report, the file
// that stays and the recovery.
TEST_P(WriteFailure, IsReportedOnceWhenItLandsAndTheNextWriteTriesAgain) {
  const Failure& f = GetParam();
  ASSERT_TRUE(storage::write(file, std::string_view("old")));
  storage::flush();
  if (f.arrange) f.arrange(dir);
  // Atomic because the hook reads it during a write while the test thread clears it later.
  std::atomic<bool> failing{true};
  storage::setFaultHook([&](Step s, const fs::path&, const fs::path&) {
    // An errno returned here makes the step fail as if the disk had refused it; 0 lets the step go
    // on. Rows with error 0 therefore fail only through what arrange did.
    return failing && f.error && s == f.step ? f.error : 0;
  });
  // Drops earlier lines so that the size check counts this failure alone.
  logged.clear();
  bool ok = true;
  EXPECT_TRUE(storage::write(file, std::string_view("new"), [&](bool o, const std::string&) {
    ok = o;
  })) << "queued, not written";
  // The worker may have met the error already, so this holds only if the report waits until
  // flush() delivers it.
  EXPECT_EQ(kh::currentNotice(), "") << "nothing is said before the write lands";
  storage::flush();
  EXPECT_FALSE(ok);
  ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the line begins with this text.
  EXPECT_EQ(logged[0].rfind("Cannot save " + file.path().string() + " (", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find(f.reason), std::string::npos) << logged[0];
  EXPECT_EQ(kh::currentNotice(), std::string("Could not save the profile: ") + f.reason);
  // Two rows have no regular file here: one replaced the whole folder with a file, the other put a
  // folder at the file's name.
  if (fs::is_regular_file(file.path())) {
    EXPECT_EQ(contentsOf(file.path()), "old");
  }
  EXPECT_TRUE(temporaries().empty());
  // The file is listed as unsaved from the failure until a later write lands; the end of the test
  // finds the list empty again.
  EXPECT_EQ(storage::unsaved().size(), 1u);

  failing = false;
  if (f.mend) f.mend(dir);
  logged.clear();
  storage::write(file, std::string_view("newer"));
  storage::flush();
  EXPECT_EQ(contentsOf(file.path()), "newer");
  // The first write to land after a failure is logged as a recovery, and that is the only line.
  EXPECT_EQ(logged, std::vector<std::string>{"Saved " + file.path().string() + " again"});
  EXPECT_TRUE(storage::unsaved().empty());
}

// With a regular file at the folder's path, nothing can be created below it, and the system
// answers "Not a directory".
void blockFolder(const fs::path& dir) {
  fs::remove_all(dir);
  std::ofstream(dir) << "a file where the folder was";
}
void unblockFolder(const fs::path& dir) {
  // The file has to go first, since a folder cannot be made at a path that is taken.
  fs::remove(dir);
  fs::create_directories(dir);
}

// Four rows inject an errno, each at a different step from Create to Rename; the last two set
// error to 0 and rely on arrange. The reasons are the system's own messages, so EROFS must show as
// "Read-only file system".
INSTANTIATE_TEST_SUITE_P(
    Table, WriteFailure,
    ::testing::Values(Failure{"ReadOnlyDisk", Step::Create, EROFS, "Read-only file system", {}, {}},
                      Failure{"FullDisk", Step::Write, ENOSPC, "No space left on device", {}, {}},
                      Failure{"FlushFails", Step::Flush, EIO, "Input/output error", {}, {}},
                      Failure{"RenameRefused", Step::Rename, EACCES, "Permission denied", {}, {}},
                      Failure{"AFileInsteadOfTheFolder", Step::Create, 0, "Not a directory",
                              blockFolder, unblockFolder},
                      Failure{"AFolderInPlaceOfTheFile", Step::Create, 0, "Is a directory",
                              [](const fs::path& dir) {
                                // The earlier save left a regular file under this name, so it is
                                // removed before a folder can take the name.
                                fs::remove(dir / "GameData.dat");
                                fs::create_directories(dir / "GameData.dat/inside");
                              },
                              [](const fs::path& dir) { fs::remove_all(dir / "GameData.dat"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageService, TemporaryNamesAreUniqueBesideTheFileAndNoneIsLeft) {
  std::mutex m;
  std::vector<fs::path> names;
  storage::setFaultHook([&](Step s, const fs::path&, const fs::path& tmp) {
    std::lock_guard lock(m);
    if (s == Step::Create) names.push_back(tmp);
    return 0;
  });
  for (int i = 0; i < 40; ++i) {
    storage::write(file, std::to_string(i));
    storage::flush();  // each one written, none replaced
  }
  ASSERT_EQ(names.size(), 40u);
  // A set drops duplicates, so 40 names in the set out of 40 in the list means that none came
  // twice.
  EXPECT_EQ(std::set<fs::path>(names.begin(), names.end()).size(), names.size());
  for (const fs::path& n : names) {
    // The temporary file has to be in the same folder, because a rename cannot move a file from
    // one file system to another.
    EXPECT_EQ(n.parent_path(), dir);
    EXPECT_EQ(n.filename().string().rfind("GameData.dat.tmp-", 0), 0u) << n;
  }
  EXPECT_TRUE(temporaries().empty());
}

TEST_F(StorageService, AWriteKeepsTheFilesMode) {
  for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)}) {
    storage::write(file, std::string_view("x"));
    storage::flush();
    // The mode is changed on the file the first write left. The second write puts a new file in
    // its place, so the mode survives only if it is carried over to that one.
    fs::permissions(file.path(), mode);
    storage::write(file, std::string_view("y"));
    storage::flush();
    EXPECT_EQ(fs::status(file.path()).permissions() & fs::perms::all, mode);
  }
  // A new file gets the usual mode: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // Another name is used so that there is no earlier file whose mode could be kept. The umask can
  // be read only by setting it, hence the pair of calls above.
  storage::File fresh{"stats.json", Kind::Stats};
  storage::write(fresh, std::string_view("{}"));
  storage::flush();
  // With a umask of 022, for example, 0666 & ~022 gives 0644.
  EXPECT_EQ(fs::status(fresh.path()).permissions() & fs::perms::all, fs::perms(0666 & ~mask));
}

// A link planted at the temporary name is never written through: another name is taken, or, if
// every name is taken, the write fails and says so.
TEST_F(StorageService, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  // The victim lies beside the scratch folder, so emptying that folder does not touch it and the
  // test removes it at the end.
  const fs::path victim = scratch.path.parent_path() / (scratch.path.filename().string() + "-v");
  std::ofstream(victim) << "the victim";
  // With one link the second name is free and the save succeeds. With 1000 there are more links
  // than names tried, so the save has to give up.
  for (int planted : {1, 1000}) {  // at the first name; at every name
    int count = 0;
    storage::setFaultHook([&](Step s, const fs::path&, const fs::path& tmp) {
      // The hook runs before the temporary file is created, so the link is already there when the
      // name is about to be used. count++ < planted is true for counts 0 to planted - 1.
      if (s == Step::Create && count++ < planted) fs::create_symlink(victim, tmp);
      return 0;
    });
    logged.clear();
    bool ok = false;
    storage::write(file, std::string_view("saved"), [&](bool o, const std::string&) { ok = o; });
    storage::flush();
    EXPECT_EQ(contentsOf(victim), "the victim");
    EXPECT_EQ(ok, planted == 1);
    EXPECT_EQ(saidCount("Cannot save"), planted == 1 ? 0 : 1);
    // The hook refers to count, which ends with this pass of the loop.
    storage::setFaultHook({});
    // remove() takes away a link itself and not its target. The saved file goes too, so the second
    // pass starts with an empty folder.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());  // the links
  }
  fs::remove(victim);
}

// ---- Reads: anything but a regular file within its kind's size is refused before reading.

struct OddFile {
  const char* name;
  // The second path is a file outside the data folder, for the row that needs a link target.
  std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
  Status status;
  bool movedAside;
};

class OddFileRead : public StorageService, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFileRead, IsRefusedReportedOnceAndMovedAsideWhenDamaged) {
  const OddFile& o = GetParam();
  const fs::path elsewhere = scratch.path.parent_path() / (scratch.path.filename().string() + "-e");
  std::ofstream(elsewhere) << "kept elsewhere";
  o.make(file.path(), elsewhere);
  const storage::ReadResult r = storage::read(file);  // returns at once (a FIFO does not block)
  EXPECT_EQ(r.status, o.status) << r.why;
  EXPECT_TRUE(r.bytes.empty());
  // Reads again so that the count below shows that a second read adds no second report.
  storage::read(file);
  storage::flush();
  EXPECT_EQ(saidCount(file.path().string()), 1) << ::testing::PrintToString(logged);
  // symlink_status() does not follow links, so in the link row it looks at the moved link itself.
  fs::file_status aside = fs::symlink_status(file.path().string() + ".damaged");
  EXPECT_EQ(fs::exists(aside), o.movedAside);
  EXPECT_EQ(contentsOf(elsewhere), "kept elsewhere") << "a link's target is left alone";
  // Once the odd file is aside its name is free and saving works again. The folder row skips this
  // because the folder stays where it is.
  if (o.movedAside) {
    EXPECT_NE(kh::currentNotice().find("it is kept as GameData.dat.damaged"), std::string::npos);
    EXPECT_TRUE(storage::write(file, std::string_view("fresh")));
    storage::flush();
    EXPECT_EQ(contentsOf(file.path()), "fresh");
  }
  fs::remove(elsewhere);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OddFileRead,
    ::testing::Values(
        OddFile{"Fifo", [](auto& f, auto&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                Status::Damaged, true},
        OddFile{"Socket",
                [](auto& f, auto&) {
                  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                  sockaddr_un a{};
                  a.sun_family = AF_UNIX;
                  // The address holds a fixed-size array and snprintf cuts off what does not fit,
                  // so the scratch path has to be short.
                  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", f.c_str());
                  // bind() creates the socket's entry at the path, and closing the descriptor does
                  // not remove it.
                  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
                  ::close(s);
                },
                Status::Damaged, true},
        OddFile{"SymbolicLink", [](auto& f, auto& e) { fs::create_symlink(e, f); }, Status::Damaged,
                true},
        // 6 GB that take no room: refused by its size, not read.
        OddFile{"HugeSparseFile",
                [](auto& f, auto&) {
                  // resize_file() needs an existing file, so one byte is written first; the rest
                  // is a hole.
                  std::ofstream(f) << "x";
                  // 6 << 30 is 6,442,450,944, more than a 32-bit int holds, hence the 64-bit
                  // operand.
                  fs::resize_file(f, uint64_t(6) << 30);
                },
                Status::Damaged, true},
        OddFile{"OneByteOverTheBound",
                [](auto& f, auto&) {
                  // One byte more than maxBytes, so a check that was off by one would let the file
                  // through.
                  std::ofstream(f) << std::string(storage::info(Kind::Profile).maxBytes + 1, 'x');
                },
                Status::Damaged, true},
        OddFile{"Folder", [](auto& f, auto&) { fs::create_directories(f / "inside"); },
                Status::Unreadable, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageService, AFileThatCannotBeReadIsNeverWritten) {
  // Creating "inside" also makes a folder at the profile's own path, which no read can open as a
  // file.
  fs::create_directories(file.path() / "inside");
  EXPECT_EQ(storage::read(file).status, Status::Unreadable);
  bool ok = true;
  // The read above found the file unreadable, so the write returns false instead of queuing.
  // Writing anyway could replace contents that nobody has seen.
  EXPECT_FALSE(storage::write(file, std::string_view("x"), [&](bool o, const std::string&) {
    ok = o;
  })) << "refused at once";
  storage::flush();
  // ok started as true, so this also shows that the callback ran.
  EXPECT_FALSE(ok);
  EXPECT_TRUE(fs::is_directory(file.path() / "inside"));
  EXPECT_EQ(kh::currentNotice(),
            "Cannot read the saved profile (Is a directory): it is not saved while the game runs");
  EXPECT_EQ(storage::read(file).bytes, "x") << "the game goes on with what it asked to keep";
}

TEST_F(StorageService, AFileTheCallerCannotDecodeIsMovedAsideBeforeTheNextWrite) {
  std::ofstream(file.path()) << "garbage";
  EXPECT_EQ(storage::read(file).bytes, "garbage");
  // Storage reads any bytes, so only the caller can tell that they do not decode. The move aside
  // has to come before the next write, or the fresh contents would be moved instead of the
  // garbage.
  storage::damaged(file, "not a profile");
  EXPECT_EQ(storage::read(file).status, Status::Missing) << "it is on its way aside";
  storage::write(file, std::string_view("fresh"));
  storage::flush();
  EXPECT_EQ(contentsOf(file.path().string() + ".damaged"), "garbage");
  EXPECT_EQ(contentsOf(file.path()), "fresh");
  EXPECT_EQ(saidCount("is damaged (not a profile): moved aside as"), 1);
}

TEST_F(StorageService, TemporariesACutSaveLeftAreRemovedWhenTheFolderIsFirstUsed) {
  // Makes the read below count as the folder's first use, which is when leftovers are removed.
  storage::forget();
  // Both forms of name count as leftovers, with and without a suffix after ".tmp"; mine.txt
  // matches neither and stays.
  std::ofstream(dir / "GameData.dat.tmp") << "old build";
  std::ofstream(dir / "stats.json.tmp-a1b2c3d4") << "cut";
  std::ofstream(dir / "mine.txt") << "not ours";
  EXPECT_EQ(storage::read(file).status, Status::Missing);
  storage::flush();
  EXPECT_FALSE(fs::exists(dir / "GameData.dat.tmp"));
  EXPECT_FALSE(fs::exists(dir / "stats.json.tmp-a1b2c3d4"));
  EXPECT_TRUE(fs::exists(dir / "mine.txt"));
  EXPECT_EQ(saidCount("left by a save that was cut short"), 2);
}

TEST_F(StorageService, WhenWrittenWaitsForTheFilesWritesOnTheFrameLoop) {
  Gate gate;
  storage::setFaultHook([&](Step s, const fs::path&, const fs::path&) {
    if (s == Step::Write) gate.wait();
    return 0;
  });
  std::vector<std::string> seen;
  storage::write(file, std::string_view("run"));
  // The callback reads the disk itself, which shows that the file is in place by the time it runs.
  storage::whenWritten(file, [&](bool ok) { seen.push_back(ok ? contentsOf(file.path()) : "!"); });
  gate.waitEntered();
  // Callbacks that are due run here. The write is held at the gate, so this one is not due;
  // flush() later waits for the write and delivers it.
  storage::deliver();
  EXPECT_TRUE(seen.empty()) << "not before it has landed";
  gate.open();
  storage::flush();
  EXPECT_EQ(seen, std::vector<std::string>{"run"});
  storage::whenWritten(file, [&](bool ok) { seen.push_back(ok ? "now" : "!"); });
  EXPECT_EQ(seen.back(), "now") << "at once with nothing waiting";
}

TEST_F(StorageService, AWriteTooLargeForItsKindIsRefusedWhenItLands) {
  storage::write(file, std::vector<uint8_t>(storage::info(Kind::Profile).maxBytes + 1, 'x'));
  storage::flush();
  // The size is checked before anything appears under the final name, so no cut-off file is left.
  EXPECT_FALSE(fs::exists(file.path()));
  EXPECT_EQ(saidCount("too large"), 1);
}

// The lock is the kernel's: another process (a child here) cannot take it while it is held.
TEST_F(StorageService, TheDataFolderBelongsToOneProcess) {
  auto childCanLock = [&] {
    pid_t pid = ::fork();
    if (pid == 0) {
      // The child opens the lock file itself because flock() belongs to the open file; a
      // descriptor inherited from the parent would share the parent's lock.
      int fd = ::open((dir / "kagehop.lock").c_str(), O_RDWR | O_CREAT, 0644);
      ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that was killed counts as one that could not lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_EQ(storage::lockDataFolder(), "");
  EXPECT_FALSE(childCanLock());
  storage::unlockDataFolder();
  // The child's own lock ends when it exits, so nothing stays locked afterwards.
  EXPECT_TRUE(childCanLock());
}

}  // namespace
