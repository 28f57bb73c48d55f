#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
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
    fs::remove_all(root);
  }
  void startRun() {
    ASSERT_TRUE(engine->loadScene("gameplay"));
    run->frames(2);
  }
  PlayerScript& avatar() { return *PlayerScript::instance; }
  std::string shown(const char* name) { return engine->find(name)->getComponent<kh::Text>()->text; }
  std::vector<uint8_t> progressBytes() {
    std::ifstream in(root / "data/SaveTest.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeProgress(const std::vector<uint8_t>& bytes) {
    fs::create_directories(root / "data");
    std::ofstream(root / "data/SaveTest.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  fs::path root;
  std::unique_ptr<kh::Engine> engine = std::make_unique<kh::Engine>();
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

TEST_F(Progress, LevelsAndMaximaThatCouldNeverFillAreMadeSafe) {
  struct Case {
    int level;
    float xp, max;
    const char* levelText;
    const char* xpText;
  };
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
  EXPECT_EQ(playerLevel(), 4);
  startRun();
  avatar().level = 6;
  run->frame();
  ASSERT_EQ(engine->loadSceneFromText(R"({"objects": [{"name": "menu"}]})", "MainMenu.json"), "");
  EXPECT_FALSE(PlayerScript::instance);
  EXPECT_EQ(playerLevel(), 6);
}

}  // namespace
