/*
 * Runs four spawners that share one spawn step and differ in when they call it. Each start() sets
 * its switches and then schedules spawn methods by name; every tick checks its switch and hands
 * the object's own lists and index fields to spawnOne. The switches are static, so all spawners of
 * one class go on or off together. In the ramp class the score sets the switches again on each
 * update. The registrations at the end tie the scheduled names and the fields to the classes.
 */
#include "world/Spawners.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "run/GameplayController.h"

kh::Object* spawnOne(const std::vector<kh::Ref<kh::Object>>& points,
                     const std::vector<kh::TemplateRef>& templates, int& pointIndex,
                     int& templateIndex) {
  // Returning before any draw leaves both indices as they were and takes nothing from the random
  // sequence.
  if (points.empty() || templates.empty()) return nullptr;
  // The upper bound has to be exclusive for the lookup below: three points give 0, 1 or 2. The
  // draw order, point then template, decides what a seeded run spawns.
  pointIndex = kh::random::range(0, int(points.size()));
  templateIndex = kh::random::range(0, int(templates.size()));
  kh::Object* point = points[size_t(pointIndex)].get();
  const kh::TemplateRef& tmpl = templates[size_t(templateIndex)];
  // A destroyed spawn point or a template that failed to load spawns nothing this time.
  if (!point || !tmpl) return nullptr;
  return kh::instantiate(tmpl, point->transform().position());
}

void CoinSpawner::start() {
  // Being static, the switch may still be false from an earlier scene, so it is set here.
  spawnAllowed = true;
  invokeRepeating("SpawnCoins", 0, 4);
}

void CoinSpawner::SpawnCoins() {
  // The schedule keeps ticking while the switch is off; once it is on again, coins return at the
  // next 4 s tick, not at once.
  if (!spawnAllowed) return;
  spawnOne(spawnPoints, coins, randomSpawnPoint, randomCoin);
}

void KunaiSpawner::start() {
  spawnAllowed = true;
  invokeRepeating("SpawnKunais", 0, 1);
}

void KunaiSpawner::SpawnKunais() {
  if (!spawnAllowed) return;
  spawnOne(spawnPoints, kunais, randomSpawnPoint, randomKunai);
}

void PrefabSpawner::start() {
  spawnAllowed = true;
  // NaN and infinity fail isfinite, and zero or negative times fail the second test; a start time
  // that is not finite counts as 0.
  if (std::isfinite(repeatTime) && repeatTime > 0) {
    invokeRepeating("SpawnPrefabs", std::isfinite(startTime) ? startTime : 0, repeatTime);
  } else {
    // A repeat time of 0 would spawn every frame without end: one spawn only.
    kh::log("PrefabSpawner on " + object().name() + ": repeatTime must be above 0");
    invoke("SpawnPrefabs", std::isfinite(startTime) ? startTime : 0);
  }
}

void PrefabSpawner::SpawnPrefabs() {
  if (!spawnAllowed) return;
  spawnOne(spawnPoint, prefab, SpawnPoint, randomPrefab);
}

void IncreaseKunaiSpawn::start() {
  // Sets the switches before the first tick can read them.
  applyRamp();
  invokeRepeating("SpawnPrefabs", 1, 2);
  invokeRepeating("SpawnPrefabsFaster", 1, 0.5f);
}

void IncreaseKunaiSpawn::update() { applyRamp(); }

void IncreaseKunaiSpawn::applyRamp() {
  const GameplayController* run = GameplayController::instance.get();
  int score = run ? run->score_Count : 0;
  // Exactly one switch is on: 69 keeps the slow schedule, 70 picks the fast one. If the score
  // passes 70 at 4.2 s, the next kunai comes on the fast tick at 4.5 s.
  fastSpawnAllowed = score >= kFastScore;
  spawnAllowed = !fastSpawnAllowed;
}

void IncreaseKunaiSpawn::SpawnPrefabs() {
  if (!spawnAllowed) return;
  spawnOne(spawnPoint, prefab, SpawnPoint, randomPrefab);
}

void IncreaseKunaiSpawn::SpawnPrefabsFaster() {
  if (!fastSpawnAllowed) return;
  spawnOne(spawnPoint, prefab, SpawnPoint, randomPrefab);
}

namespace {
const kh::Registration<CoinSpawner> kCoinSpawner("CoinSpawner", [](auto& c) {
  c.shared("spawnAllowed", &CoinSpawner::spawnAllowed)
      .field("spawnPoints", &CoinSpawner::spawnPoints)
      .field("coins", &CoinSpawner::coins)
      .field("randomSpawnPoint", &CoinSpawner::randomSpawnPoint)
      .field("randomCoin", &CoinSpawner::randomCoin)
      .op("SpawnCoins", &CoinSpawner::SpawnCoins);
});
const kh::Registration<KunaiSpawner> kKunaiSpawner("KunaiSpawner", [](auto& c) {
  c.shared("spawnAllowed", &KunaiSpawner::spawnAllowed)
      .field("spawnPoints", &KunaiSpawner::spawnPoints)
      .field("kunais", &KunaiSpawner::kunais)
      .field("randomSpawnPoint", &KunaiSpawner::randomSpawnPoint)
      .field("randomKunai", &KunaiSpawner::randomKunai)
      .op("SpawnKunais", &KunaiSpawner::SpawnKunais);
});
// Names are case-sensitive here: "spawnPoint" is the list, "SpawnPoint" the index last drawn.
const kh::Registration<PrefabSpawner> kPrefabSpawner("PrefabSpawner", [](auto& c) {
  c.shared("spawnAllowed", &PrefabSpawner::spawnAllowed)
      .field("spawnPoint", &PrefabSpawner::spawnPoint)
      .field("prefab", &PrefabSpawner::prefab)
      .field("SpawnPoint", &PrefabSpawner::SpawnPoint)
      .field("randomPrefab", &PrefabSpawner::randomPrefab)
      .field("startTime", &PrefabSpawner::startTime)
      .field("repeatTime", &PrefabSpawner::repeatTime)
      .op("SpawnPrefabs", &PrefabSpawner::SpawnPrefabs);
});
const kh::Registration<IncreaseKunaiSpawn> kIncrease("IncreaseKunaiSpawn", [](auto& c) {
  c.shared("spawnAllowed", &IncreaseKunaiSpawn::spawnAllowed)
      .shared("fastSpawnAllowed", &IncreaseKunaiSpawn::fastSpawnAllowed)
      .field("spawnPoint", &IncreaseKunaiSpawn::spawnPoint)
      .field("prefab", &IncreaseKunaiSpawn::prefab)
      .field("SpawnPoint", &IncreaseKunaiSpawn::SpawnPoint)
      .field("randomPrefab", &IncreaseKunaiSpawn::randomPrefab)
      .op("SpawnPrefabs", &IncreaseKunaiSpawn::SpawnPrefabs)
      .op("SpawnPrefabsFaster", &IncreaseKunaiSpawn::SpawnPrefabsFaster);
});
}  // namespace
