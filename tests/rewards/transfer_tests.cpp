// What travels: the progress archive (its layout, what it refuses, what it checks), the folder
// exports go to, and a profile moved from one data folder to another through the settings'
// Export progress and Import progress, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../ShippedScene.h"
#include "audio/settings/ProgressPage.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "platform/Storage.h"
#include "rewards/DailyCourse.h"
#include "rewards/KeptFiles.h"
#include "rewards/ProgressArchive.h"

namespace {

namespace fs = std::filesystem;
using progress::Entry;

std::string read(const fs::path& p) {
  std::string s;
  kh::readFile(p, s);
  return s;
}

// Parent folders are made first because an output stream does not create them. Binary mode keeps
// the bytes as given, and the temporary stream closes at the end of the statement, so the file is
// complete when this returns.
void write(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// The environment variable set for one test, as it was afterwards.
class SetEnv {
 public:
  // An empty value means the variable is unset, not set to nothing. The old value is copied
  // because a later setenv may invalidate what getenv returned, while the name is kept as a
  // pointer and must outlive the object; the callers pass literals.
  SetEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  }
  // An empty optional means the variable did not exist before, which is restored by unsetting it
  // rather than by setting an empty string.
  ~SetEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgressArchives, CarryTheirFilesByteForByte) {
  // The length of 10 is given because the text starts with a NUL, where a plain C string would
  // end. The line breaks inside it and the empty last file show that contents are carried whatever
  // they look like.
  const std::vector<Entry> files = {{"GameData.dat", std::string("\0\1\n\nend x\n", 10)},
                                    {"daily_2026-12-30.track", "kagehop track 1\n"},
                                    {"stats.json", "{}"},
                                    {"SaveTest.dat", ""}};
  std::vector<Entry> back;
  ASSERT_EQ(progress::unpack(progress::pack(files), back), "");
  ASSERT_EQ(back.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].name, files[i].name);
    EXPECT_EQ(back[i].bytes, files[i].bytes);
  }
  // What does not belong stays out of an archive.
  ASSERT_EQ(progress::unpack(progress::pack({{"../GameData.dat", "x"},
                                             {"last_run.replay", "y"},
                                             {"daily_2026-02-30.replay", "z"}}),
                             back),
            "");
  // The vector still held four entries from the first unpack, so this also shows that unpack
  // replaces what it is given. Unwanted names are left out without an error.
  EXPECT_TRUE(back.empty());
}

TEST(ProgressArchives, RefuseWhatIsNotWhole) {
  // The archive lists a name followed by its size, here 3 for "abc"; the replacement below turns
  // that into 9 without changing the archive's own length.
  const std::string good = progress::pack({{"GameData.dat", "abc"}, {"stats.json", "{}"}});
  std::string flipped = good;
  flipped[flipped.find("abc")] = 'x';
  std::string longer = good;
  longer.replace(longer.find("GameData.dat 3"), 14, "GameData.dat 9");
  // Each pair is a broken archive and a part of the message it must give. The third swaps only the
  // 19 characters of the first line, and is refused for its version rather than its checksum.
  for (const auto& [bad, why] : std::vector<std::pair<std::string, std::string>>{
           {"", "not a Kagehop progress file"},
           {"PK\3\4", "not a Kagehop progress file"},
           {"kagehop progress 2\n" + good.substr(19), "another version"},
           {good.substr(0, good.size() - 5), "cut short"},
           {flipped, "checksum"},
           {longer, "checksum"}}) {
    std::vector<Entry> out;
    EXPECT_NE(progress::unpack(bad, out).find(why), std::string::npos) << why;
  }
}

TEST(ProgressArchives, CheckEachFileByWhatItHolds) {
  // Being valid JSON is not enough: "[1]" and "3" parse but are not objects. The empty
  // SaveTest.dat that an archive carries without complaint is refused here, since this check looks
  // at the content.
  for (const auto& [name, bytes] :
       std::vector<std::pair<const char*, const char*>>{{"GameData.dat", "not a save"},
                                                        {"SaveTest.dat", ""},
                                                        {"settings.json", "[1]"},
                                                        {"stats.json", "{"},
                                                        {"daily.json", "3"},
                                                        {"best_run.track", "kagehop track 1\n"},
                                                        {"daily_2026-12-30.replay", "GIF89a"}})
    EXPECT_NE(progress::check({name, bytes}), "") << name;
  EXPECT_EQ(progress::check({"stats.json", "{\"runsPlayed\": 2}"}), "");
  EXPECT_EQ(progress::check({"daily.json", "{}"}), "");
}

TEST(ExportFolder, IsTheUsersDownloadsOrDocumentsFolder) {
  test::ScratchFolder home("export-home");
  // HOME points into the scratch folder and the XDG variables are unset, so the folders of whoever
  // runs the test play no part. Declared after the folder, these are undone before it goes.
  const SetEnv h("HOME", home.path.string()), config("XDG_CONFIG_HOME", ""),
      dl("XDG_DOWNLOAD_DIR", ""), docs("XDG_DOCUMENTS_DIR", "");
  EXPECT_EQ(kept::exportFolder(), home.path);  // no such folders: the home folder
  fs::create_directories(home.path / "Documents");
  EXPECT_EQ(kept::exportFolder(), home.path / "Documents");
  fs::create_directories(home.path / "Downloads");
  // With both folders present, Downloads wins over Documents.
  EXPECT_EQ(kept::exportFolder(), home.path / "Downloads");
  // The XDG user dirs name another one (a folder that is missing is passed over).
  write(home.path / ".config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Gone\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  // Neither Gone nor Papers exists yet, so the choice falls back to the plain Downloads folder.
  EXPECT_EQ(kept::exportFolder(), home.path / "Downloads");
  fs::create_directories(home.path / "Papers");
  // Once it exists, a folder named in the file comes before ~/Downloads, even though it is named
  // only for documents.
  EXPECT_EQ(kept::exportFolder(), home.path / "Papers");
  {
    // The environment variable outranks the file. It is unset again at the end of this block, so
    // the exports below go to Papers.
    const SetEnv env("XDG_DOWNLOAD_DIR", (home.path / "Downloads").string());
    EXPECT_EQ(kept::exportFolder(), home.path / "Downloads");
  }
  EXPECT_EQ(kept::shown(home.path / "Papers" / "a.replay"), "~/Papers/a.replay");
  EXPECT_EQ(kept::shown(home.path), "~");  // no Downloads or Documents: the home itself
  // A name already there gets a number rather than replacing the other file.
  EXPECT_EQ(kept::exportFile("x.replay", "1"), "Saved ~/Papers/x.replay");
  // The number goes before the extension, and the first file keeps its content.
  EXPECT_EQ(kept::exportFile("x.replay", "2"), "Saved ~/Papers/x-2.replay");
  EXPECT_EQ(read(home.path / "Papers/x.replay"), "1");
}

// A profile moved through the settings panel's Progress page: exported in one data folder,
// imported in another, in a menu that goes on saving afterwards.
class MovedProgress : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    fs::create_directories(home.path / "Downloads");
    // The export's file name carries today's date, so the day is fixed to make that name
    // predictable.
    daily::setToday(daily::Date{2026, 12, 30});
    kh::storage::forget();
    kh::showNotice("");
  }
  void TearDown() override {
    daily::setToday(std::nullopt);
    kh::storage::forget();
    ShippedSceneTest::TearDown();
  }
  // The path is relative to the Canvas. One frame runs after the click so that its effects can be
  // seen. A failed ASSERT leaves only this helper, not the test that called it.
  void click(kh::Engine& engine, kh::HeadlessRunner& run, const char* path) {
    kh::Object* o = engine.find("Canvas")->findChild(path);
    ASSERT_TRUE(o && o->getComponent<kh::Button>()) << path;
    o->getComponent<kh::Button>()->click();
    run.frame();
  }
  // Opens the menu of this data folder with a profile of this many coins, and the Progress
  // page.
  void openProgress(kh::Engine& engine, kh::HeadlessRunner& run, const fs::path& folder,
                    int coins) {
    // The data folder is set before the scene loads, so that the menu starts on this folder's
    // profile.
    kh::setPersistentDataPath(folder);
    ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
    run.frames(2);
    GameController::instance->coinScore = coins;
    GameController::instance->SaveGameData();
    if (kh::Object* help = engine.find("Canvas")->findChild("ControlsHelp/CloseHelp"))
      if (help->activeInHierarchy()) click(engine, run, "ControlsHelp/CloseHelp");
    click(engine, run, "Home/HomeSettings");
    run.seconds(1);
    click(engine, run, "SettingsMenu/SettingsPage/SettingsProgressButton");
    ASSERT_TRUE(
        engine.find("Canvas")->findChild("SettingsMenu/SettingsProgress")->activeInHierarchy());
  }
  // One home, holding the Downloads folder, is shared by two data folders that stand for two
  // devices. The order matters: homeEnv is initialised from home.path, so home must be declared
  // first.
  test::ScratchFolder home{"moved-home"}, phone{"moved-phone"}, desktop{"moved-desktop"};
  SetEnv homeEnv{"HOME", home.path.string()}, config{"XDG_CONFIG_HOME", ""},
      dl{"XDG_DOWNLOAD_DIR", ""}, docs{"XDG_DOCUMENTS_DIR", ""};
};

TEST_F(MovedProgress, ArrivesByteForByteAndKeepsTheOldFilesAsBak) {
  // Both files are in place before the menu opens, so the export finds more than the save itself.
  write(phone.path / "daily.json", R"({"days": {"2026-12-30": {"best": 153, "runs": 2}}})");
  write(phone.path / "stats.json", "{\"runsPlayed\": 7}\n");
  {
    // The block ends this engine before the desktop's is made.
    kh::Engine engine;
    kh::HeadlessRunner run(engine);
    openProgress(engine, run, phone.path, 1234);
    click(engine, run, "SettingsMenu/SettingsProgress/ProgressExport");
    EXPECT_EQ(kh::currentNotice(), "Saved ~/Downloads/kagehop-progress-2026-12-30.khp");
    EXPECT_NE(engine.find("Canvas")
                  ->findChild("SettingsMenu/SettingsProgress/ProgressWhere")
                  ->getComponent<kh::Text>()
                  ->text.find("~/Downloads"),
              std::string::npos);
  }
  kh::showNotice("");
  kh::storage::flush();
  const fs::path archive = home.path / "Downloads/kagehop-progress-2026-12-30.khp";
  ASSERT_TRUE(fs::exists(archive));

  // The phone has no such file, so the import has to move this one aside instead of overwriting
  // it.
  write(desktop.path / "best_run.track", "an old ghost");
  // The lambda limits the engine's life and hands out the save as it was before the import. It
  // uses EXPECT directly because ASSERT needs a function returning void.
  const std::string desktopProfile = [&] {
    kh::Engine engine;
    kh::HeadlessRunner run(engine);
    openProgress(engine, run, desktop.path, 5);
    kh::storage::flush();
    const std::string before = read(desktop.path / "GameData.dat");
    // A damaged archive changes nothing.
    std::string bad = read(archive);
    // One flipped bit in the middle leaves the size unchanged, so only the content can give the
    // damage away.
    bad[bad.size() / 2] ^= 1;
    // This copy has the later date in its name and is also written last; the import takes it ahead
    // of the good archive, which is why it is removed before the second try.
    write(home.path / "Downloads/kagehop-progress-2026-12-31.khp", bad);
    click(engine, run, "SettingsMenu/SettingsProgress/ProgressImport");
    EXPECT_NE(kh::currentNotice().find("was not imported: damaged"), std::string::npos);
    EXPECT_EQ(read(desktop.path / "GameData.dat"), before);
    fs::remove(home.path / "Downloads/kagehop-progress-2026-12-31.khp");

    click(engine, run, "SettingsMenu/SettingsProgress/ProgressImport");
    EXPECT_NE(kh::currentNotice().find("Progress imported"), std::string::npos) << kh::currentNotice();
    // The running game must hold the new profile too, not just the file; it had 5 coins until now.
    EXPECT_EQ(GameController::instance->coinScore, 1234);
    run.seconds(2);  // the menu opens afresh and saves what it holds
    // Had the menu kept its old profile, this save would put the 5 coins back over the imported
    // file and the comparison below would fail.
    GameController::instance->SaveGameData();
    return before;
  }();
  // Pending writes must reach the disk first, since the checks below read the files directly.
  kh::storage::flush();
  for (const char* name : {"GameData.dat", "daily.json", "stats.json"})
    EXPECT_EQ(read(desktop.path / name), read(phone.path / name)) << name;
  // The backup is the desktop's save from before the successful import, untouched by the saves
  // that followed.
  EXPECT_EQ(read(desktop.path / "GameData.dat.bak"), desktopProfile);
  EXPECT_FALSE(fs::exists(desktop.path / "best_run.track"));  // the phone had no ghost
  EXPECT_EQ(read(desktop.path / "best_run.track.bak"), "an old ghost");
}

}  // namespace
