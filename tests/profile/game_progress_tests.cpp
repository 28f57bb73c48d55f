#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"
#include "profile/SaveManager.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

// A gameplay scene reduced to the store, the avatar, its bar and level text.
constexpr const char* kScene = R"({"objects": [
  {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
  {"name": "Bar", "components": [{"type": "Image"}, {"type": "XpScript", "xptext": "XpText", "lerpSpeed": 1}]},
  {"name": "XpText", "components": [{"type": "Text"}]},
  {"name": "Level", "components": [{"type": "Text"}]},
  {"name": "Ninja", "components": [{"type": "PlayerScript", "Xpscirpt": "Bar", "levelText": "Level", "level": 1}]}
]})";

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("progress");
    fs::create_directories(root / "assets/scenes");
    std::ofstream(root / "assets/scenes/gameplay.json") << kScene;
    kh::setAssetRoot(root / "assets");
    kh::setPersistentDataPath(root / "data");
    kh::setCulture("en-US");
    SaveManager::instance.reset();
    PlayerScript::instance.reset();
    forgetPlayerLevel();
  }
  void TearDown() override {
    kh::setAssetRoot("assets");
    kh::storage::forget();
    test::removeFolder(root);
  }
  void startRun() {
    ASSERT_TRUE(engine->loadScene("gameplay"));
    run->frames(2);
  }
  PlayerScript& avatar() { return *PlayerScript::instance; }
  std::string shown(const char* name) { return engine->find(name)->getComponent<kh::Text>()->text; }
  // What is on disk once the saves have landed.
  std::vector<uint8_t> progressBytes() {
    kh::storage::flush();
    std::ifstream in(root / "data/SaveTest.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A file put there by hand, after the game's own writes.
  void writeProgress(const std::vector<uint8_t>& bytes) {
    kh::storage::flush();
    fs::create_directories(root / "data");
    std::ofstream(root / "data/SaveTest.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  fs::path root;
  std::unique_ptr<kh::Engine> engine = std::make_unique<kh::Engine>();
  // Built from the engine, so it must stay declared after it: members are built in this order and
  // destroyed in reverse.
  std::unique_ptr<kh::HeadlessRunner> run = std::make_unique<kh::HeadlessRunner>(*engine);
};

TEST_F(Progress, SavedLevelAndXpGoBackIntoTheNextRun) {
  startRun();
  avatar().level = 3;
  avatar().Xpscirpt->Initialize(120, 934);
  SaveManager::instance->Save();
  // The bytes of a level 3 with 120 of 934, as another implementation writes them.
  std::ifstream ref(fs::path(KAGEHOP_NRBF_VECTORS) / "progress.dat", std::ios::binary);
  EXPECT_EQ(progressBytes(), std::vector<uint8_t>(std::istreambuf_iterator<char>(ref), {}));
  startRun();
  EXPECT_EQ(shown("Level"), "3");
  EXPECT_EQ(shown("XpText"), "120 / 934");
  EXPECT_EQ(avatar().Xpscirpt->MyCurrentValue(), 120.0f);
}

TEST_F(Progress, EveryRunStartsWithWhatTheLastOneSaved) {
  for (int runIndex = 1; runIndex <= 3; ++runIndex) {
    startRun();
    // Run 1 starts at 0, run 2 at 10 and run 3 at 20: each start must load the last save, and
    // these sums stay well short of the 250 that fills level 1.
    EXPECT_EQ(avatar().Xpscirpt->MyCurrentValue(), float(10 * (runIndex - 1)))
        << "run " << runIndex;
    avatar().GainXp(10);
    SaveManager::instance->Save();  // game over
  }
}

TEST_F(Progress, ForeignOrDamagedFilesAreIgnored) {
  GameData profile;
  writeProgress(nrbf::encode(profile));  // the profile copied over the progress file
  startRun();
  EXPECT_EQ(shown("Level"), "1");
  EXPECT_EQ(shown("XpText"), "0 / 250");
  writeProgress({1, 2, 3});
  startRun();
  EXPECT_EQ(shown("Level"), "1");
}

// A damaged progress file is kept aside when the game over replaces it; one that cannot be
// read is never replaced.
TEST_F(Progress, DamagedProgressIsKeptAsideAndUnreadableProgressIsNeverReplaced) {
  kh::storage::forget();
  std::vector<uint8_t> damaged = {0, 1, 0, 0, 0, 0xff};
  writeProgress(damaged);
  startRun();
  avatar().GainXp(10);
  SaveManager::instance->Save();
  kh::storage::flush();
  std::ifstream kept(root / "data/SaveTest.dat.damaged", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(kept), {}), damaged);
  EXPECT_TRUE(nrbf::decode(progressBytes()).saveData());

  fs::remove(root / "data/SaveTest.dat");
  fs::create_directories(root / "data/SaveTest.dat/inside");  // there, but not readable
  startRun();
  SaveManager::instance->Save();
  kh::storage::flush();
  EXPECT_TRUE(fs::is_directory(root / "data/SaveTest.dat/inside"));
}

// At the 32-bit limit the level stays put (no wrap to a negative level, no NaN maximum), and
// the numbers saved are ones a later load can use.
TEST_F(Progress, TheLevelSaturatesAtItsLimit) {
  constexpr int kTop = std::numeric_limits<int>::max();
  startRun();
  avatar().level = kTop;
  float top = maxXpForLevel(kTop);
  ASSERT_TRUE(std::isfinite(top) && top > 0);
  avatar().Xpscirpt->Initialize(top, top);
  avatar().GainXp(0);  // a full bar: the level-up routine runs
  run->frames(3);
  EXPECT_EQ(avatar().level, kTop);
  EXPECT_EQ(shown("Level"), std::to_string(kTop));
  // The level did not rise, so the maximum must not be recomputed for a level beyond the limit.
  EXPECT_EQ(avatar().Xpscirpt->MyMaxValue(), top);
  SaveManager::instance->Save();
  auto saved = nrbf::decode(progressBytes());
  ASSERT_TRUE(saved.saveData()) << saved.error;
  EXPECT_EQ(saved.saveData()->MyPlayerData()->MyLevel(), kTop);
  EXPECT_EQ(saved.saveData()->MyPlayerData()->MyMaxXp(), top);
}

TEST_F(Progress, LevelsAndMaximaThatCouldNeverFillAreMadeSafe) {
  struct Case {
    int level;
    float xp, max;
    const char* levelText;
    const char* xpText;
  };
  // Levels below 1 become 1. A maximum that is zero, negative or infinite is replaced by the one
  // for the corrected level: 250 for level 1, 574 for 2, 934 for 3. The second row keeps its 574
  // at level 1, because a finite positive maximum is left alone; only its NaN XP turns into 0.
  const Case cases[] = {{0, 10, 0, "1", "10 / 250"},
                        {-4, std::nanf(""), 574, "1", "0 / 574"},
                        {2, 5, -1, "2", "5 / 574"},
                        {3, 1, INFINITY, "3", "1 / 934"}};
  for (const Case& c : cases) {
    SaveData data;
    data.MyPlayerData(std::make_shared<PlayerData>(c.level, c.xp, c.max));
    writeProgress(nrbf::encode(data));
    startRun();
    EXPECT_EQ(shown("Level"), c.levelText) << c.level;
    EXPECT_EQ(shown("XpText"), c.xpText) << c.level;
  }
}

TEST_F(Progress, TheMenusReadTheLevelOfTheLastRunOrTheFile) {
  EXPECT_EQ(playerLevel(), 1);  // no file, no run
  SaveData data;
  data.MyPlayerData(std::make_shared<PlayerData>(4, 0, 1319));
  writeProgress(nrbf::encode(data));
  // No avatar exists yet, so the level comes from the file.
  EXPECT_EQ(playerLevel(), 4);
  startRun();
  avatar().level = 6;
  run->frame();
  // The call returns an error text, empty on success. Loading the menu destroys the avatar, whose
  // level 6 was never saved to the file.
  ASSERT_EQ(engine->loadSceneFromText(R"({"objects": [{"name": "menu"}]})", "MainMenu.json"), "");
  EXPECT_FALSE(PlayerScript::instance);
  // The remembered 6 wins over the 4 still in the file.
  EXPECT_EQ(playerLevel(), 6);
}

}  // namespace
