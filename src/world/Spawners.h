#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Resources.h"

// The spawners put fresh objects into the course on a repeating schedule: each spawn draws a
// spawn point, then a template, and creates the template where the point is at that moment.
// An empty point or template list is a scene error and spawns nothing.

// Coins: "SpawnCoins" at once, then every 4 s.
class CoinSpawner : public kh::Behaviour {
 public:
  static inline bool spawnAllowed = false;

  std::vector<kh::Ref<kh::Object>> spawnPoints;
  std::vector<kh::TemplateRef> coins;
  int randomSpawnPoint = 0;
  int randomCoin = 0;

  void start() override;
  void SpawnCoins();
};

// Kunai: "SpawnKunais" at once, then every second.
class KunaiSpawner : public kh::Behaviour {
 public:
  static inline bool spawnAllowed = false;

  std::vector<kh::Ref<kh::Object>> spawnPoints;
  std::vector<kh::TemplateRef> kunais;
  int randomSpawnPoint = 0;
  int randomKunai = 0;

  void start() override;
  void SpawnKunais();
};

// Any templates on the scene's own schedule: "SpawnPrefabs" after startTime, then every
// repeatTime seconds.
class PrefabSpawner : public kh::Behaviour {
 public:
  static inline bool spawnAllowed = false;

  std::vector<kh::Ref<kh::Object>> spawnPoint;
  std::vector<kh::TemplateRef> prefab;
  int SpawnPoint = 0;
  int randomPrefab = 0;
  float startTime = 0;
  float repeatTime = 0;

  void start() override;
  void SpawnPrefabs();
};

// The difficulty ramp: kunai every 2 s while the distance score is below 70, every 0.5 s
// from 70 on. Both schedules tick from 1 s after start; the score only picks the one that
// spawns, so the switch keeps the phase of both.
class IncreaseKunaiSpawn : public kh::Behaviour {
 public:
  static inline bool spawnAllowed = false;
  static inline bool fastSpawnAllowed = false;
  static constexpr int kFastScore = 70;

  std::vector<kh::Ref<kh::Object>> spawnPoint;
  std::vector<kh::TemplateRef> prefab;
  int SpawnPoint = 0;
  int randomPrefab = 0;

  void start() override;
  void update() override;
  void SpawnPrefabs();
  void SpawnPrefabsFaster();

 private:
  // Sets the two switches for the current score (0 without a run controller).
  void applyRamp();
};

// One spawn step shared by the four spawners: draws the point index, then the template index,
// and creates the template at the point. Returns the new object, or null when a list is
// empty or the drawn entry is none.
kh::Object* spawnOne(const std::vector<kh::Ref<kh::Object>>& points,
                     const std::vector<kh::TemplateRef>& templates, int& pointIndex,
                     int& templateIndex);
