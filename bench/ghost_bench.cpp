// What the ghost of the best run costs a frame: the same ten seconds of a run of the gameplay
// scene (the bot playing from one seed), simulated and drawn by the software renderer at
// 1280×720 (SDL's dummy video driver), with the ghost and its marker shown and with the ghost
// switched off, alternately in one process. Reports both frames' work and the ghost's share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/Autoplay.h"
#include "audio/settings/Settings.h"
#include "platform/Storage.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "rewards/GhostTrack.h"
#include "rewards/KeptFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;  // ten seconds at 60 frames a second

// A best run that wove up and down for eight seconds: its marker comes into view on the way.
void writeTrack() {
  GhostTrack t;
  t.distance = 8;
  for (int i = 0; i <= 160; ++i)
    t.points.push_back({-6 + 0.15f * float(i), 3 * std::sin(float(i) * 0.08f)});
  const std::string text = trackText(t);
  kh::storage::write(kept::bestTrack(), text);
  kh::storage::flush();
}

// Seconds per frame of one run's first kFrames frames, simulated and drawn.
double runSeconds(kh::DesktopBackend& window, bool ghost) {
  settings::current().ghost = ghost;
  kh::random::seed(7);
  kh::Engine engine;
  if (!engine.loadSceneNow("gameplay").empty()) return -1;
  app::startAutoplay(engine, 1, false, false);
  double total = 0;
  for (int f = 0; f < kFrames; ++f) {
    const auto begin = Clock::now();
    engine.runFrame(1.0 / 60);
    window.draw(engine);
    total += std::chrono::duration<double>(Clock::now() - begin).count();
  }
  return total / kFrames;
}

void BM_GhostShare(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  const fs::path data = fs::temp_directory_path() / "kagehop-ghost-bench";
  fs::remove_all(data);
  kh::setPersistentDataPath(data);
  kh::setLogSink([](std::string_view) {});
  settings::load();
  writeTrack();
  kh::DesktopOptions o;
  o.offscreen = true;
  o.vsync = false;
  o.maxFps = 0;
  kh::DesktopBackend window;
  if (!window.open(o)) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  runSeconds(window, true);  // the pictures decoded and the caches filled once
  std::vector<double> with, without;
  for (auto _ : state) {
    without.push_back(runSeconds(window, false));
    with.push_back(runSeconds(window, true));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double on = median(with), off = median(without);
  state.counters["frame us, ghost off"] = off * 1e6;
  state.counters["frame us, ghost on"] = on * 1e6;
  state.counters["ghost us"] = (on - off) * 1e6;
  state.counters["ghost % of a frame"] = 100 * (on - off) / off;
  settings::current().ghost = true;
  kh::setLogSink({});
  fs::remove_all(data);
}
BENCHMARK(BM_GhostShare)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
