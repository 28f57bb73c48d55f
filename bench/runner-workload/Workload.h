#pragma once

#include <cstdint>

namespace kh {
class Engine;
}

namespace workload {

// What a run of the runner workload counts (the same counters as the reference engine's).
struct Counters {
  int64_t frames = 0;
  int64_t physicsSteps = 0;
  int live = 0;  // spawned objects not yet destroyed
  int peakLive = 0;
  int coins = 0;
  int kunaiHits = 0;
  int shotHits = 0;
  int spawnedKunai = 0, spawnedCoins = 0, spawnedDemons = 0, spawnedShots = 0;
  float playerX = 0, playerY = 0;
};

struct Settings {
  int rate = 1;        // every spawn schedule runs this many times as often
  bool probe = false;  // kunai and coins at a height the bouncing player always reaches
};

constexpr int kFrames = 36000;  // 600 s at 60 frames per second

// Builds the workload's scene (player, camera, spawner) in a fresh engine.
void build(kh::Engine& engine, const Settings& settings, Counters& counters);

// Runs one frame and samples the live count at its end.
void frame(kh::Engine& engine, Counters& counters);

}  // namespace workload
