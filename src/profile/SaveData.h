#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// The player's level and experience, stored in the progress file inside a SaveData.
class PlayerData {
 public:
  PlayerData(int32_t level, float xp, float maxXp) : myLevel(level), myXp(xp), myMaxXp(maxXp) {}

  // The avatar's level.
  int32_t MyLevel() const { return myLevel; }
  void MyLevel(int32_t value) { myLevel = value; }
  // The experience bar's current value.
  float MyXp() const { return myXp; }
  void MyXp(float value) { myXp = value; }
  // The experience bar's maximum.
  float MyMaxXp() const { return myMaxXp; }
  void MyMaxXp(float value) { myMaxXp = value; }

 private:
  int32_t myLevel;
  float myXp;
  float myMaxXp;
};

// The record stored in "SaveTest.dat": one PlayerData, or none.
class SaveData {
 public:
  SaveData() = default;

  // The wrapped progress; empty until set.
  const std::shared_ptr<PlayerData>& MyPlayerData() const { return myPlayerData; }
  void MyPlayerData(std::shared_ptr<PlayerData> value) { myPlayerData = std::move(value); }

 private:
  std::shared_ptr<PlayerData> myPlayerData;
};

// True when both hold the same values, floats compared by bit pattern.
bool sameValues(const PlayerData& a, const PlayerData& b);

// True when both are empty, or both wrap PlayerData with the same values.
bool sameValues(const SaveData& a, const SaveData& b);
