// The profile's and the progress file's saves when the disk says no: what is kept on disk,
// what the log and the window say, and that the next save tries again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty result, not an error. The save-failure test relies
// on this to compare "no file before" with "no file after".
Bytes readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes straight to disk, past kh::storage. The stream is a temporary, so the file is closed and
// complete when the statement ends.
void writeBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A profile file holding this many coins.
Bytes profileWithCoins(int coins) {
  GameData d;
  d.CoinScore(coins);
  d.Ninjas(makeBoolArray(20));
  (*d.Ninjas())[0] = 1;
  return nrbf::encode(d);
}

// Much of what a save touches is process-wide: data path, log sink, fault hook, notice, storage
// state and GameController::instance. SetUp and TearDown put these back so that one test's failure
// cannot colour the next.
class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test name. For table tests the name holds a slash ("IsLogged.../FullDisk"),
    // so the base is nested and needs create_directories.
    base = fs::temp_directory_path() /
           ("kagehop-saves-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    test::removeFolder(base);
    dir = base / "data";
    fs::create_directories(dir);
    kh::setPersistentDataPath(dir);
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    kh::showNotice("");
    kh::storage::forget();
    GameController::instance.reset();
  }
  // The fault hook and the log sink hold references into the running test and its fixture, so both
  // are replaced before those go away.
  void TearDown() override {
    kh::storage::setFaultHook({});
    kh::storage::forget();
    kh::setLogSink({});
    test::removeFolder(base);
  }
  // Adding the component is what loads the profile: callers read coinScore straight from the
  // returned pointer. The path and the file must therefore be in place first.
  GameController* create() {
    kh::Object* o = engine.createObject("GameController");
    return o->addComponent<GameController>();
  }
  fs::path profile() const { return dir / "GameData.dat"; }
  // Counts matching lines, not matches within a line, and wants exactly one: a message that is
  // missing fails just as a repeated one does.
  bool saidOnce(const std::string& piece) const {
    return std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
             return l.find(piece) != std::string::npos;
           }) == 1;
  }

  fs::path base, dir;
  std::vector<std::string> logged;
  kh::Engine engine;
};

// A row makes saving fail in one of two ways. With a nonzero writeError the hook injects that
// errno at the given step; with 0 no hook is set, step is not used, and the fault function puts a
// real obstacle in the file system.
struct FailureMode {
  const char* name;
  // Puts the fault in place after the good save; returns the data folder to use.
  std::function<fs::path(const fs::path& base, const fs::path& dir)> fault;
  int writeError;  // errno the disk gives every write at this step (0: none)
  kh::storage::Step step;
  const char* reason;  // in the log line and the notice
  // Takes the fault away again.
  std::function<void(const fs::path& base, const fs::path& dir)> mend;
};

class SaveFailure : public Saves, public ::testing::WithParamInterface<FailureMode> {};

// Runs one row through a failed save and then a successful one. The order matters: the good file
// is written before the fault goes in, and the fault is taken away before the second save, so any
// difference in the file comes from the save under test.
TEST_P(SaveFailure, IsLoggedAndShownKeepsTheFileAndIsTriedAgain) {
  const FailureMode& m = GetParam();
  writeBytes(profile(), profileWithCoins(1224));
  fs::path folder = m.fault(base, dir);
  kh::setPersistentDataPath(folder);
  fs::path file = folder / "GameData.dat";
  // Empty for the two rows whose folder cannot be used, since no file can be opened there.
  Bytes before = readBytes(file);
  if (m.writeError)
    kh::storage::setFaultHook([&](kh::storage::Step s, const fs::path&, const fs::path&) {
      // Other steps get 0 and go ahead, so the FullDisk row gets past Create and fails only at
      // Write.
      return s == m.step ? m.writeError : 0;
    });

  GameController* p = create();
  p->coinScore += 100;
  // Anything that creating the controller queued or logged is finished and dropped here, so the
  // single line counted below belongs to SaveGameData.
  kh::storage::flush();
  logged.clear();
  p->SaveGameData();
  kh::storage::flush();  // reported when it lands
  EXPECT_EQ(readBytes(file), before) << "the previous file (or none) stays";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("Cannot save " + file.string() + " (", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find(m.reason), std::string::npos) << logged[0];
  EXPECT_EQ(kh::currentNotice(), std::string("Could not save the profile: ") + m.reason);
  // A directory_iterator throws on a path that is not a folder, so the two obstacle rows look
  // through base instead. No row may leave a half-written temporary file behind.
  for (const auto& e : fs::directory_iterator(fs::is_directory(folder) ? folder : base))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  kh::storage::setFaultHook({});
  m.mend(base, dir);
  logged.clear();
  p->SaveGameData();  // the next save tries again
  kh::storage::flush();
  // Compared with the controller rather than a fixed number, because the rows start differently:
  // the hooked ones load 1224 coins and save 1324, while the obstacle rows find no profile to
  // load.
  EXPECT_EQ(nrbf::decode(readBytes(file)).gameData()->CoinScore(), p->coinScore);
  // The whole log must be this one line: the success is reported because the save before it
  // failed.
  EXPECT_EQ(logged, std::vector<std::string>{"Saved " + file.string() + " again"});
}

void nothing(const fs::path&, const fs::path&) {}

// The first three rows fail a different step each, through the hook, and need no mending. The last
// two block the folder with a real file; mending swaps that file for a folder at the same path, so
// the retry goes to an unchanged address.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailure,
    ::testing::Values(FailureMode{"ReadOnlyDisk", [](auto&, auto& dir) { return dir; }, EROFS,
                                  kh::storage::Step::Create, "Read-only file system", nothing},
                      FailureMode{"FullDisk", [](auto&, auto& dir) { return dir; }, ENOSPC,
                                  kh::storage::Step::Write, "No space left on device", nothing},
                      FailureMode{"FlushFails", [](auto&, auto& dir) { return dir; }, EIO,
                                  kh::storage::Step::Flush, "Input/output error", nothing},
                      // The folder cannot be made: a file stands where its parent should be.
                      FailureMode{"MissingFolder",
                                  [](auto& base, auto&) {
                                    std::ofstream(base / "blocked") << "x";
                                    return base / "blocked/data";
                                  },
                                  0, kh::storage::Step::Create, "Not a directory",
                                  [](auto& base, auto&) {
                                    fs::remove(base / "blocked");
                                    fs::create_directories(base / "blocked/data");
                                  }},
                      // The data folder named is a file.
                      FailureMode{"AFileInsteadOfTheFolder",
                                  [](auto& base, auto&) {
                                    std::ofstream(base / "plain") << "x";
                                    return base / "plain";
                                  },
                                  0, kh::storage::Step::Create, "Not a directory",
                                  [](auto& base, auto&) {
                                    fs::remove(base / "plain");
                                    fs::create_directories(base / "plain");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile that fails to decode is kept beside the fresh one, the newest three of them.
TEST_F(Saves, DamagedProfilesAreMovedAsideBeforeAFreshOneReplacesThem) {
  Bytes good = profileWithCoins(1224);
  for (int i = 0; i < 4; ++i) {
    Bytes damaged = good;
    // The mask differs each round (0x40 to 0x43), so the four damaged files differ too, and the
    // comparison below shows that ".damaged" holds this round's file and not an older one.
    damaged[200] ^= uint8_t(0x40 + i);  // one flipped byte in a member name
    writeBytes(profile(), damaged);
    // Lets go of the previous round's controller, so that create() starts from the file just
    // written.
    GameController::instance.reset();
    logged.clear();
    GameController* p = create();
    EXPECT_EQ(p->coinScore, 0) << "a fresh profile";
    kh::storage::flush();
    EXPECT_EQ(readBytes(profile().string() + ".damaged"), damaged);
    EXPECT_TRUE(nrbf::decode(readBytes(profile())).gameData());
    // With one line in all, the two pieces looked for below must stand in that same line.
    EXPECT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_TRUE(saidOnce(profile().string() + " is damaged (")) << logged[0];
    EXPECT_TRUE(saidOnce("): moved aside as " + profile().string() + ".damaged")) << logged[0];
    EXPECT_EQ(kh::currentNotice(),
              "The saved profile was damaged: it is kept as GameData.dat.damaged"
              " and a fresh one starts");
  }
  // Four damaged files went in and three names remain, so the oldest was dropped instead of
  // becoming ".damaged.3".
  EXPECT_TRUE(fs::exists(profile().string() + ".damaged.1"));
  EXPECT_TRUE(fs::exists(profile().string() + ".damaged.2"));
  EXPECT_FALSE(fs::exists(profile().string() + ".damaged.3"));
}

// A file that is there but cannot be read is never replaced; the game says why, once.
TEST_F(Saves, AnUnreadableProfileIsNeverReplaced) {
  fs::create_directories(profile() / "inside");  // reading a folder fails (EISDIR)
  GameController* p = create();
  EXPECT_EQ(p->coinScore, 0);
  p->coinScore = 10;
  p->SaveGameData();
  kh::storage::flush();
  // The inner folder still being in place shows that the path was neither overwritten nor moved
  // aside as a damaged profile would be.
  EXPECT_TRUE(fs::is_directory(profile() / "inside"));
  EXPECT_TRUE(saidOnce("Cannot read " + profile().string() + " (Is a directory)"))
      << ::testing::PrintToString(logged);
  EXPECT_EQ(kh::currentNotice(),
            "Cannot read the saved profile (Is a directory): it is not saved while the game runs");
  // The log is not cleared before this second load, so the count below covers both loads.
  GameController::instance.reset();
  create();  // a later load says nothing new
  kh::storage::flush();
  EXPECT_TRUE(saidOnce("Cannot read"));
}

TEST_F(Saves, AProfileWithoutReadPermissionKeepsItsCoins) {
  // Root is not held back by file modes, so the read would succeed and the case could not be set
  // up.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files of mode 000";
  Bytes good = profileWithCoins(1224);
  writeBytes(profile(), good);
  fs::permissions(profile(), fs::perms::none);
  create()->SaveGameData();
  kh::storage::flush();
  // Permission comes back only after the flush, so the save has met the unreadable file; without
  // it the test itself could not read the bytes.
  fs::permissions(profile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readBytes(profile()), good);
}

TEST_F(Saves, ATemporaryFileLeftByACutSaveIsRemovedAtStart) {
  writeBytes(dir / "GameData.dat.tmp", {1, 2, 3});
  writeBytes(profile(), profileWithCoins(5));
  EXPECT_EQ(create()->coinScore, 5);
  // The removal may still be queued when create() returns, so the disk and the log are checked
  // after the flush.
  kh::storage::flush();
  EXPECT_FALSE(fs::exists(dir / "GameData.dat.tmp"));
  EXPECT_TRUE(saidOnce("Removed " + (dir / "GameData.dat.tmp").string()));
}

}  // namespace
