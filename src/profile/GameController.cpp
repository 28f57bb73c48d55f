#include "profile/GameController.h"

#include <limits>

#include "audio/settings/Settings.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "profile/Nrbf.h"

int32_t saturatingAdd(int32_t value, int32_t amount) {
  int64_t sum = int64_t(value) + int64_t(amount);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

bool isOwned(const BoolArray& flags, int index) {
  return flags && index >= 0 && size_t(index) < flags->size() && (*flags)[size_t(index)] != 0;
}

void setOwned(BoolArray& flags, int index) {
  if (index < 0) return;
  if (!flags) flags = makeBoolArray(0);
  if (size_t(index) >= flags->size()) flags->resize(size_t(index) + 1, 0);
  (*flags)[size_t(index)] = 1;
}

namespace {

// A fresh unlock array: the first item owned, the others not.
BoolArray freshFlags(int size) {
  BoolArray flags = makeBoolArray(size_t(size));
  (*flags)[0] = 1;
  return flags;
}

}  // namespace

void GameController::awake() {
  MakeSingleton();
  // The sound switches start as the player left them (settings.json), all on the first time.
  const Settings& s = settings::current();
  playSound = s.music;
  PlayMenuSfx = s.effects;
  PlayGameplayMusic = s.runMusic;
  InitializeGameData();
}

// Where the profile lives, for whoever reads the log.
void GameController::start() { kh::log("profile: " + filePath()); }

void GameController::MakeSingleton() { kh::makeSingleton(instance, this); }

std::string GameController::filePath() const { return file().path().string(); }

void GameController::InitializeGameData() {
  LoadGameData();
  if (gameData) return;
  coinScore = score_Count = rubyScore = 0;
  selected_Index = selected_Index2 = 0;
  coinScore_Count = rubyScore_Count = 0;
  abilities_Index = offense_Index = defense_Index = quality_Index = btn_Index = 0;
  offense_Cooldown = defense_Cooldown = 1.0f;
  ninjas = freshFlags(kNinjas);
  shurikens = freshFlags(kShurikens);
  abilities = freshFlags(kAbilities);
  offense = freshFlags(kOffense);
  defense = freshFlags(kDefense);
  GameData& d = gameData.emplace();
  d.CoinScore(coinScore);
  d.RubyScore(rubyScore);
  d.ScoreCount(score_Count);
  d.CoinScoreCount(coinScore_Count);
  d.RubyScoreCount(rubyScore_Count);
  d.OffenseCoolDown(offense_Cooldown);
  d.DefenseCoolDown(defense_Cooldown);
  d.Ninjas(ninjas);
  d.Shurikens(shurikens);
  d.Abilities(abilities);
  d.Offense(offense);
  d.Defense(defense);
  d.SelectedIndex(selected_Index);
  d.SelectedIndex2(selected_Index2);
  d.OffenseIndex(offense_Index);
  d.DefenseIndex(defense_Index);
  d.AbilitiesIndex(abilities_Index);
  SaveGameData();
}

void GameController::LoadGameData() {
  // Every failure (no file, unreadable, malformed, another root class) leaves things as they
  // were; a null root means no record. A file that cannot be decoded is moved aside before the
  // fresh profile replaces it, and one that cannot be read is never replaced (the storage
  // service).
  const kh::storage::ReadResult read = kh::storage::read(file());
  if (!read.ok()) return;
  nrbf::DecodeResult result = nrbf::decode(
      std::span(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size()));
  if (!result.ok()) {
    kh::storage::damaged(file(), result.error);
    return;
  }
  if (result.isNullRoot()) {
    gameData.reset();
    return;
  }
  const GameData* loaded = result.gameData();
  if (!loaded) {
    kh::storage::damaged(file(), "it holds another record than a GameData");
    return;
  }
  GameData& d = gameData.emplace(*loaded);
  rubyScore = d.RubyScore();
  coinScore = d.CoinScore();
  score_Count = d.ScoreCount();
  offense = d.Offense();
  defense = d.Defense();
  coinScore_Count = d.CoinScoreCount();
  rubyScore_Count = d.RubyScoreCount();
  ninjas = d.Ninjas();
  shurikens = d.Shurikens();
  abilities = d.Abilities();
  selected_Index = d.SelectedIndex();
  selected_Index2 = d.SelectedIndex2();
  abilities_Index = d.AbilitiesIndex();
  offense_Index = d.OffenseIndex();
  defense_Index = d.DefenseIndex();
  offense_Cooldown = d.OffenseCoolDown();
  defense_Cooldown = d.DefenseCoolDown();
  makeSafe();
}

void GameController::makeSafe() {
  // A file may hold null unlock arrays or selections outside the catalogues: null arrays
  // become fresh ones (shared with the record) and such selections fall back to the first.
  auto fresh = [](BoolArray& flags, int size) {
    if (!flags) flags = freshFlags(size);
  };
  fresh(ninjas, kNinjas);
  fresh(shurikens, kShurikens);
  fresh(abilities, kAbilities);
  fresh(offense, kOffense);
  fresh(defense, kDefense);
  gameData->Ninjas(ninjas);
  gameData->Shurikens(shurikens);
  gameData->Abilities(abilities);
  gameData->Offense(offense);
  gameData->Defense(defense);
  auto inRange = [](int32_t& index, int size) {
    if (index < 0 || index >= size) index = 0;
  };
  inRange(selected_Index, kNinjas);
  inRange(selected_Index2, kShurikens);
  inRange(abilities_Index, kAbilities);
  inRange(offense_Index, kOffense);
  inRange(defense_Index, kDefenseCatalogue);
}

void GameController::SaveGameData() {
  if (!gameData) return;
  GameData& d = *gameData;
  d.Ninjas(ninjas);
  d.Shurikens(shurikens);
  d.Abilities(abilities);
  d.CoinScore(coinScore);
  d.RubyScore(rubyScore);
  d.Offense(offense);
  d.Defense(defense);
  d.ScoreCount(score_Count);
  d.CoinScoreCount(coinScore_Count);
  d.RubyScoreCount(rubyScore_Count);
  d.SelectedIndex(selected_Index);
  d.SelectedIndex2(selected_Index2);
  d.AbilitiesIndex(abilities_Index);
  d.OffenseIndex(offense_Index);
  d.DefenseIndex(defense_Index);
  d.OffenseCoolDown(offense_Cooldown);
  d.DefenseCoolDown(defense_Cooldown);
  std::vector<uint8_t> bytes;
  try {
    bytes = nrbf::encode(d);
  } catch (const std::length_error& e) {
    kh::log(filePath() + ": the profile is not saved: " + e.what());
    return;
  }
  // The new file replaces the old one only once it is completely written; a failure is
  // reported when the write lands, and the next save tries again.
  kh::storage::write(file(), std::move(bytes));
}

namespace {
const kh::Registration<GameController> kGameController("GameController", [](auto& c) {
  c.op("SaveGameData", &GameController::SaveGameData);
});
}  // namespace
