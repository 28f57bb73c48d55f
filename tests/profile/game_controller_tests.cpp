/*
 * Runs the profile controller against a real save file: a test writes GameData.dat or leaves it
 * out, creates the controller in an engine, checks its fields, and often saves and decodes the
 * file again. Saves go through the storage service, so the file is read or replaced only after a
 * flush. GameController::instance is static and has to be cleared before a test creates its first
 * controller. The saturating addition is tested apart, from a table of its own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"

namespace {

namespace fs = std::filesystem;

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchFolder("profile");
    fs::create_directories(dir);
    kh::setPersistentDataPath(dir);
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    // With an instance left from an earlier test, the new controller would count as the second one
    // and be discarded.
    GameController::instance.reset();
  }
  void TearDown() override {
    kh::setLogSink({});
    test::removeFolder(dir);
  }

  // The profile is loaded by the time addComponent() returns, so tests read the fields without
  // running a frame.
  GameController* create() {
    kh::Object* o = engine->createObject("GameController");
    return o->addComponent<GameController>();
  }
  // What is on disk once the saves have landed.
  std::vector<uint8_t> fileBytes() {
    kh::storage::flush();
    std::ifstream in(dir / "GameData.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeFile(const std::vector<uint8_t>& bytes) {
    // A write still queued would otherwise land later and replace these bytes.
    kh::storage::flush();  // after the game's own writes
    std::ofstream(dir / "GameData.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A file without a GameData root fails the test and gives a default GameData, so callers can go
  // on without a null check.
  GameData decodedFile() {
    auto bytes = fileBytes();
    auto result = nrbf::decode(bytes);
    EXPECT_TRUE(result.gameData()) << result.error;
    return result.gameData() ? *result.gameData() : GameData{};
  }

  fs::path dir;
  std::vector<std::string> logged;
  // Made together with the fixture, before SetUp sets the data folder, so a controller is created
  // only in the test body.
  std::unique_ptr<kh::Engine> engine = std::make_unique<kh::Engine>();
};

void expectFresh(const GameController& p) {
  EXPECT_EQ(p.coinScore, 0);
  EXPECT_EQ(p.rubyScore, 0);
  EXPECT_EQ(p.score_Count, 0);
  EXPECT_EQ(p.offense_Cooldown, 1.0f);
  EXPECT_EQ(p.defense_Cooldown, 1.0f);
  const std::pair<const BoolArray*, size_t> arrays[] = {
      {&p.ninjas, 20}, {&p.shurikens, 22}, {&p.abilities, 15}, {&p.offense, 15}, {&p.defense, 8}};
  for (auto [flags, size] : arrays) {
    // A failed ASSERT leaves only this function; it protects the lines below from a null or short
    // array, and the calling test goes on.
    ASSERT_TRUE(*flags);
    ASSERT_EQ((*flags)->size(), size);
    // Only the first item of each catalogue is owned at the start.
    for (size_t i = 0; i < size; ++i) EXPECT_EQ((**flags)[i], i == 0 ? 1 : 0);
  }
}

TEST_F(Profile, FirstLaunchWritesTheFreshProfileBeforeTheFirstFrame) {
  GameController* p = create();
  expectFresh(*p);
  EXPECT_EQ(GameController::instance.get(), p);
  // 711 bytes in all: the 63 are a 62-byte library name and its length byte.
  EXPECT_EQ(fileBytes().size(), 648u + 63u);  // 648 + the library name and its length byte
  // The path is logged in the first frame, not while the profile is loaded.
  EXPECT_TRUE(logged.empty());
  kh::HeadlessRunner(*engine).frame();
  EXPECT_EQ(logged, std::vector<std::string>{"profile: " + (dir / "GameData.dat").string()});
}

TEST_F(Profile, DamagedFilesGiveAFreshProfileWrittenOverThem) {
  std::vector<std::vector<uint8_t>> damaged = {
      {}, {0x00, 0x01, 0x02}, std::vector<uint8_t>(700, 0xAB)};
  // The progress file copied over the profile: a valid file with the wrong root.
  SaveData progress;
  progress.MyPlayerData(std::make_shared<PlayerData>(3, 120.0f, 934.0f));
  // These bytes decode without error, but the root is SaveData, so gameData() gives null.
  damaged.push_back(nrbf::encode(progress));
  for (const auto& bytes : damaged) {
    writeFile(bytes);
    // Each round needs this, because the controller of the round before is still the instance.
    GameController::instance.reset();
    GameController* p = create();
    expectFresh(*p);
    EXPECT_TRUE(nrbf::decode(fileBytes()).gameData()) << "replaced by the fresh profile";
  }
}

TEST_F(Profile, ValidFileRestoresEveryStoredFieldAndKeepsTheRest) {
  GameData d;
  d.CoinScore(1200);
  d.RubyScore(45);
  d.ScoreCount(300);
  d.CoinScoreCount(77);
  d.RubyScoreCount(9);
  d.MyLevel(7);  // members the profile never fills
  d.MyXp(12.5f);
  d.BtnIndex(3);
  d.QualityIndex(2);
  d.SettingQuality(makeBoolArray(3));
  d.OffenseCoolDown(0.5f);
  d.DefenseCoolDown(2.0f);
  d.SelectedIndex(4);
  d.SelectedIndex2(21);
  d.OffenseIndex(14);
  d.DefenseIndex(8);
  d.AbilitiesIndex(2);
  d.Ninjas(makeBoolArray(20));
  (*d.Ninjas())[4] = 1;
  d.Shurikens(makeBoolArray(30));  // longer than the catalogue: kept as it is
  d.Abilities(makeBoolArray(15));
  d.Offense(makeBoolArray(15));
  d.Defense(makeBoolArray(9));
  writeFile(nrbf::encode(d));

  GameController* p = create();
  EXPECT_EQ(p->coinScore, 1200);
  EXPECT_EQ(p->rubyScore, 45);
  EXPECT_EQ(p->score_Count, 300);
  EXPECT_EQ(p->coinScore_Count, 77);
  EXPECT_EQ(p->rubyScore_Count, 9);
  EXPECT_EQ(p->selected_Index, 4);
  // 21 is the last index of the 22 shurikens in the catalogue.
  EXPECT_EQ(p->selected_Index2, 21);
  EXPECT_EQ(p->offense_Index, 14);
  EXPECT_EQ(p->defense_Index, 8);
  EXPECT_EQ(p->offense_Cooldown, 0.5f);
  // The file holds 3 here and 2 for the quality. The controller does not take them over, but the
  // record keeps them and the save below writes them back.
  EXPECT_EQ(p->btn_Index, 0);
  EXPECT_EQ(p->quality_Index, 0);
  EXPECT_TRUE(p->PlayMenuSfx && p->PlayGameplayMusic && p->playSound && p->PlayMenuMusic &&
              p->PlayGameplaySfx);
  EXPECT_EQ(p->shurikens->size(), 30u);
  EXPECT_TRUE(isOwned(p->ninjas, 4));
  // The unlock arrays are shared with the record, not copied.
  EXPECT_EQ(p->ninjas.get(), p->record()->Ninjas().get());

  p->coinScore = 5;
  // This sets the flag in the array the record holds too, which is how it reaches the file.
  setOwned(p->ninjas, 7);
  p->SaveGameData();
  GameData saved = decodedFile();
  EXPECT_EQ(saved.CoinScore(), 5);
  EXPECT_TRUE(isOwned(saved.Ninjas(), 7));
  // The controller has no use for the fields from here on, so they can only have come through the
  // record.
  EXPECT_EQ(saved.MyLevel(), 7);
  EXPECT_EQ(saved.MyXp(), 12.5f);
  EXPECT_EQ(saved.BtnIndex(), 3);
  EXPECT_EQ(saved.QualityIndex(), 2);
  ASSERT_TRUE(saved.SettingQuality());
  EXPECT_EQ(saved.SettingQuality()->size(), 3u);
}

TEST_F(Profile, NullArraysAndStraySelectionsAreMadeSafe) {
  GameData d;  // all arrays null, selections far outside the catalogues
  d.CoinScore(10);
  // The ninjas run from 0 to 19, so 20 is the first index out of range.
  d.SelectedIndex(20);
  d.SelectedIndex2(-1);
  d.OffenseIndex(99);
  // 8 was accepted in the test above, so 9 is the first defense out of range, although a fresh
  // array has only 8 flags.
  d.DefenseIndex(9);
  d.AbilitiesIndex(std::numeric_limits<int32_t>::min());
  writeFile(nrbf::encode(d));
  GameController* p = create();
  // Stray selections and null arrays are repaired one by one; the coins stay, so the profile is
  // not thrown away.
  EXPECT_EQ(p->coinScore, 10);
  for (const BoolArray* flags :
       {&p->ninjas, &p->shurikens, &p->abilities, &p->offense, &p->defense}) {
    ASSERT_TRUE(*flags);
    // The first item has to be owned, since the selections below fall back to index 0.
    EXPECT_TRUE(isOwned(*flags, 0));
  }
  EXPECT_EQ(p->selected_Index, 0);
  EXPECT_EQ(p->selected_Index2, 0);
  EXPECT_EQ(p->offense_Index, 0);
  EXPECT_EQ(p->defense_Index, 0);
  EXPECT_EQ(p->abilities_Index, 0);
}

TEST_F(Profile, UnlockFlagsReadAndGrowSafely) {
  BoolArray none;
  EXPECT_FALSE(isOwned(none, 0));
  BoolArray flags = makeBoolArray(8);
  // Copies the pointer, not the flags, so both names stand for one array.
  BoolArray shared = flags;
  EXPECT_FALSE(isOwned(flags, 8));
  EXPECT_FALSE(isOwned(flags, -1));
  // Index 8 is one past the end of 8 flags. The array grows in place to 9, so the other holder
  // sees the new flag as well.
  setOwned(flags, 8);  // the ninth defense: the shared array grows
  EXPECT_EQ(shared->size(), 9u);
  EXPECT_TRUE(isOwned(shared, 8));
}

TEST_F(Profile, SecondControllerLeavesTheFirstUntouched) {
  GameController* first = create();
  first->coinScore = 999;  // not saved
  kh::HeadlessRunner run(*engine);
  run.frame();
  GameController* second = create();
  // The id is taken now because the next frame destroys the second object, and the pointer must
  // not be used after that.
  kh::ObjectId secondId = second->object().id();
  run.frame();
  EXPECT_EQ(GameController::instance.get(), first);
  EXPECT_EQ(first->coinScore, 999);
  EXPECT_FALSE(kh::isAlive(secondId));
}

TEST_F(Profile, FailedSaveKeepsThePreviousFile) {
  GameController* p = create();
  p->coinScore = 50;
  p->SaveGameData();
  auto before = fileBytes();
  kh::storage::setFaultHook([](kh::storage::Step s, const fs::path&, const fs::path&) {
    return s == kh::storage::Step::Write ? ENOSPC : 0;  // a full disk
  });
  p->coinScore = 60;
  p->SaveGameData();
  // fileBytes() flushes first, so the failed write is over before the file is compared.
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(decodedFile().CoinScore(), 50);
  kh::storage::setFaultHook({});
  // coinScore is still 60, since a failed save changes the file's fate and not the controller's
  // fields.
  p->SaveGameData();  // the next save tries again
  EXPECT_EQ(decodedFile().CoinScore(), 60);
}

struct AddCase {
  int32_t value, amount, sum;
};

class Saturation : public ::testing::TestWithParam<AddCase> {};

TEST_P(Saturation, AdditionsStopAtTheLimits) {
  EXPECT_EQ(saturatingAdd(GetParam().value, GetParam().amount), GetParam().sum);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// kMax - 400 plus 400 lands exactly on the limit, while kMax - 399 plus 400 would be one over and
// is held there. kMax plus kMin gives a plain -1, because values of opposite sign cannot overflow.
INSTANTIATE_TEST_SUITE_P(Table, Saturation,
                         ::testing::Values(AddCase{1, 2, 3}, AddCase{kMax, 1, kMax},
                                           AddCase{kMax - 400, 400, kMax},
                                           AddCase{kMax - 399, 400, kMax}, AddCase{kMin, -1, kMin},
                                           AddCase{-5, 3, -2}, AddCase{kMax, kMin, -1}));

}  // namespace
