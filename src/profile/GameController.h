#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Storage.h"
#include "profile/GameData.h"

// Adds to a 32-bit balance or counter, saturating at the 32-bit limits instead of wrapping.
int32_t saturatingAdd(int32_t value, int32_t amount);

// Whether flag i of an unlock array is set; a null array or an index past its end reads as
// not owned.
bool isOwned(const BoolArray& flags, int index);
// Sets flag i of a shared unlock array, growing the array when i lies past its end.
void setOwned(BoolArray& flags, int index);

// The profile: balances, best results, unlocks, selections and sound switches, kept in
// "GameData.dat" and alive for the whole application once created.
class GameController : public kh::Behaviour {
 public:
  static inline kh::Ref<GameController> instance;

  int32_t coinScore = 0;
  int32_t score_Count = 0;
  int32_t rubyScore = 0;
  int32_t selected_Index = 0;
  int32_t selected_Index2 = 0;
  int32_t coinScore_Count = 0;
  int32_t rubyScore_Count = 0;
  int32_t abilities_Index = 0;
  int32_t offense_Index = 0;
  int32_t defense_Index = 0;
  int32_t quality_Index = 0;
  int32_t btn_Index = 0;
  float offense_Cooldown = 0;
  float defense_Cooldown = 0;
  BoolArray ninjas;
  BoolArray shurikens;
  BoolArray abilities;
  BoolArray offense;
  BoolArray defense;
  bool PlayMenuMusic = true;
  bool PlayMenuSfx = true;
  bool PlayGameplayMusic = true;
  bool PlayGameplaySfx = true;
  bool playSound = true;

  // Sizes of the catalogues, for the fresh arrays and the range of the selections.
  static constexpr int kNinjas = 20, kShurikens = 22, kAbilities = 15, kOffense = 15, kDefense = 8,
                       kDefenseCatalogue = 9;

  void awake() override;
  void start() override;

  void MakeSingleton();
  void InitializeGameData();
  void LoadGameData();
  void SaveGameData();

  // The profile file's full path.
  std::string filePath() const;
  // The record last loaded or created (none before the creation step).
  const std::optional<GameData>& record() const { return gameData; }

 private:
  void makeSafe();
  const kh::storage::File& file() const { return file_; }

  std::optional<GameData> gameData;
  std::string data_Path = "GameData.dat";
  kh::storage::File file_{data_Path, kh::storage::Kind::Profile};
};
