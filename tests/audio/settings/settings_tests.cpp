// settings.json: what the game starts with for each kind of file, and what it writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "../../HeldWrite.h"
#include "../../Scratch.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "profile/GameController.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch folder as the game's data path, and the log lines are collected
// so that a test can look for a warning. The path, the log sink and the fault hook belong to the
// process, so TearDown has to undo what a test set up.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchFolder("settings");
    kh::setPersistentDataPath(dir);
    // The sink captures this and is valid only while the fixture lives, which is why TearDown
    // replaces it with an empty one.
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
  }
  void TearDown() override {
    // The hook goes first: a test's hook may capture locals of its body, which are gone by now,
    // and no storage step may call it again.
    kh::storage::setFaultHook({});
    kh::storage::forget();
    kh::setLogSink({});
    test::removeFolder(dir);
  }
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next load. An earlier file is replaced.
  void write(const std::string& text) { std::ofstream(dir / "settings.json") << text; }
  fs::path dir;
  std::vector<std::string> logged;
};

// One row: the text of settings.json and the values that loading it must give.
struct Case {
  const char* name;
  const char* text;  // null: no file
  bool music, effects, runMusic;
  int musicVolume, effectsVolume;
  bool pauseOnFocusLoss;
  bool bad;  // kept as settings.json.bad
};

class SettingsTable : public SettingsFile, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsTable, StartsWith) {
  const Case& c = GetParam();
  // Null leaves the folder without a file, while an empty string creates a file of no bytes. The
  // first is a normal first start, the second counts as damaged.
  if (c.text) write(c.text);
  const Settings& s = settings::load();
  kh::storage::flush();  // a damaged file is moved aside off the frame
  EXPECT_EQ(s.music, c.music);
  EXPECT_EQ(s.effects, c.effects);
  EXPECT_EQ(s.runMusic, c.runMusic);
  EXPECT_EQ(s.musicVolume, c.musicVolume);
  EXPECT_EQ(s.effectsVolume, c.effectsVolume);
  EXPECT_EQ(s.pauseOnFocusLoss, c.pauseOnFocusLoss);
  EXPECT_EQ(fs::exists(dir / "settings.json.bad"), c.bad);
  if (c.bad) {
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
    // Stops here when nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("damaged"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTable,
    ::testing::Values(
        Case{"Missing", nullptr, true, true, true, 100, 100, true, false},
        Case{"Damaged", "{\"music\": fal", true, true, true, 100, 100, true, true},
        Case{"NotAnObject", "[1, 2]", true, true, true, 100, 100, true, true},
        Case{"Empty", "", true, true, true, 100, 100, true, true},
        Case{"AllOff",
             R"({"music": false, "effects": false, "runMusic": false, "musicVolume": 40,
                 "effectsVolume": 0, "pauseOnFocusLoss": false})",
             false, false, false, 40, 0, false, false},
        Case{"OutOfRange", R"({"musicVolume": 250, "effectsVolume": -3})", true, true, true, 100, 0,
             true, false},
        Case{"FractionsRound", R"({"musicVolume": 49.6, "effectsVolume": 0.4})", true, true, true,
             50, 0, true, false},
        Case{"WrongTypes", R"({"music": "no", "musicVolume": "loud", "effects": 0})", true, true,
             true, 100, 100, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, UnknownKeysAndBindingsSurviveASave) {
  write(R"({"music": false, "fromANewerBuild": {"x": [1, 2]},
            "bindings": {"Jump": {"keys": ["Space", "Up"], "pad": "b"},
                         "Pause": {"keys": ["Space", "Q"]}, "Dance": {"keys": ["D"]}}})");
  Settings& s = settings::load();
  // The "Dance" entry adds no binding: the list keeps the length of the defaults.
  ASSERT_EQ(s.bindings.size(), kh::defaultBindings().size());
  EXPECT_EQ(s.bindings[0].keys, (std::vector<std::string>{"Space", "Up"}));
  EXPECT_EQ(s.bindings[0].pad, "b");
  // A key claimed twice in a hand-edited file stays with the first action.
  EXPECT_EQ(s.bindings[1].keys, (std::vector<std::string>{"Q"}));
  EXPECT_EQ(s.bindings[1].pad, "start");  // not given: the default
  // load() gives a reference to the live settings, so this change is what save(), which takes no
  // argument, writes.
  s.musicVolume = 30;
  ASSERT_TRUE(settings::save());
  // save() only queues the write. The flush makes sure the file read further down is the new one.
  kh::storage::flush();
  const Settings& again = settings::load();
  EXPECT_FALSE(again.music);
  EXPECT_EQ(again.musicVolume, 30);
  EXPECT_EQ(again.bindings[0].keys, (std::vector<std::string>{"Space", "Up"}));
  std::string text;
  ASSERT_TRUE(kh::readFile(dir / "settings.json", text));
  EXPECT_NE(text.find("fromANewerBuild"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

// The language and the accessibility options: each value taken only when it is one the game
// offers, the rest back to its default; the language and the motion choice are written only
// once the player made them.
TEST_F(SettingsFile, AccessibilityOptionsAndTheLanguage) {
  // An empty motion means the player has not chosen, which differs from a chosen false: the last
  // row expects false, the first none. In the third row every value is refused, the number 1 for a
  // switch included.
  struct Option {
    const char* text;
    std::string language, palette;
    std::optional<bool> motion;
    int textSize, gameSpeed;
    bool outlines, cues, large;
  } options[] = {
      {"{}", "", "standard", std::nullopt, 100, 100, false, false, false},
      {R"({"language": "fr", "palette": "blueYellow", "reducedMotion": true, "textSize": 150,
           "gameSpeed": 70, "hazardOutlines": true, "soundCues": true, "largeButtons": true})",
       "fr", "blueYellow", true, 150, 70, true, true, true},
      {R"({"language": "pt", "palette": "sepia", "reducedMotion": 1, "textSize": 140,
           "gameSpeed": 50, "hazardOutlines": "yes"})",
       "", "standard", std::nullopt, 100, 100, false, false, false},
      {R"({"reducedMotion": false, "textSize": 125.0, "gameSpeed": 85})", "", "standard", false,
       100, 85, false, false, false},
  };
  for (const Option& o : options) {
    write(o.text);
    // A copy, so that the round trip below compares against values no later load can change.
    const Settings s = settings::load();
    EXPECT_EQ(s.language, o.language) << o.text;
    EXPECT_EQ(s.palette, o.palette) << o.text;
    EXPECT_EQ(s.reducedMotion, o.motion) << o.text;
    EXPECT_EQ(s.textSize, o.textSize) << o.text;
    EXPECT_EQ(s.gameSpeed, o.gameSpeed) << o.text;
    EXPECT_EQ(s.hazardOutlines, o.outlines) << o.text;
    EXPECT_EQ(s.soundCues, o.cues) << o.text;
    EXPECT_EQ(s.largeButtons, o.large) << o.text;
    // The round trip goes through text alone, without the file: what settingsText writes,
    // parseSettings must read back the same.
    Settings back;
    ASSERT_TRUE(parseSettings(settingsText(s), back));
    EXPECT_EQ(back.language, s.language);
    EXPECT_EQ(back.reducedMotion, s.reducedMotion);
    EXPECT_EQ(back.textSize, s.textSize);
    EXPECT_EQ(back.palette, s.palette);
    const std::string written = settingsText(s);
    // Both sides are yes or no: the key must be there exactly when there is a value to keep. A
    // motion choice of false is therefore still written.
    EXPECT_EQ(written.find("\"language\"") != std::string::npos, !s.language.empty());
    EXPECT_EQ(written.find("\"reducedMotion\"") != std::string::npos, s.reducedMotion.has_value());
  }
}

TEST_F(SettingsFile, TheProfileSwitchesStartFromTheFile) {
  write(R"({"music": false, "effects": true, "runMusic": false})");
  // The file is loaded before the component is added, because the switches are checked straight
  // after addComponent, with no frame in between.
  settings::load();
  kh::Engine engine;
  // Drops a profile left registered by an earlier test, so that the one added here is not a second
  // one.
  GameController::instance.reset();
  auto* profile = engine.createObject("Profile")->addComponent<GameController>();
  EXPECT_FALSE(profile->playSound);
  EXPECT_TRUE(profile->PlayMenuSfx);
  EXPECT_FALSE(profile->PlayGameplayMusic);
  GameController::instance.reset();
}

// A save held on a slow disk while the player changes more and saves again (a volume slider,
// then a switch): the file ends whole, with the newest settings. Two writers once shared one
// temporary file and left "{"musicVolume": 40} "music": false}" behind.
TEST_F(SettingsFile, ASaveHeldOnASlowDiskAndNewerOnesLeaveTheNewestWholeFile) {
  test::Gate gate;
  int writes = 0;
  kh::storage::setFaultHook([&](kh::storage::Step s, const fs::path& f, const fs::path&) {
    // The count comes last in the condition, so only write steps on settings.json raise it, and
    // only the first of them waits at the gate. The hook runs on the writing thread.
    if (s == kh::storage::Step::Write && f.filename() == "settings.json" && writes++ == 0)
      gate.wait();
    return 0;
  });
  Settings& s = settings::load();
  s.musicVolume = 40;
  EXPECT_TRUE(settings::save());  // queued, not written
  // Without this wait the first save could still be in the queue when the next ones arrive, and
  // all three could merge into one write instead of two.
  gate.waitEntered();             // being written, slowly
  s.music = false;
  EXPECT_TRUE(settings::save());
  s.effectsVolume = 10;
  EXPECT_TRUE(settings::save());
  EXPECT_FALSE(settings::load().music) << "a read sees the newest at once";
  // The gate has to open before the flush, which would otherwise wait for a writer that is itself
  // waiting here.
  gate.open();
  kh::storage::flush();
  // The first write holds only the volume of 40, the second the music switch and the effects
  // volume together. The counter is a plain int, read only once the flush has seen the writer
  // finish.
  EXPECT_EQ(writes, 2) << "the two later saves were one write";
  Settings onDisk;
  // Reads the file itself and not through settings::load(), which could answer from memory.
  std::ifstream in(dir / "settings.json");
  ASSERT_TRUE(parseSettings({std::istreambuf_iterator<char>(in), {}}, onDisk));
  EXPECT_FALSE(onDisk.music);
  EXPECT_EQ(onDisk.musicVolume, 40);
  EXPECT_EQ(onDisk.effectsVolume, 10);
  EXPECT_FALSE(fs::exists(dir / "settings.json.bad"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename(), "settings.json") << "no temporary file is left";
}

}  // namespace
