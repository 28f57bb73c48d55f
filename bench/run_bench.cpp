// How much faster than real time a headless run of the gameplay scene advances, with the
// autoplay bot keeping the ninja alive.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "run/GameplayController.h"

namespace {

// Times single frames of one long-lived engine, so each iteration continues the play that earlier
// ones began and loading stays outside the measurement. The bot survives scene loads through
// keepAcrossLoads, which lets it go on playing after a reload.
void BM_GameplayHeadless(benchmark::State& state) {
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  auto data = std::filesystem::temp_directory_path() / "kagehop-run-bench";
  kh::setPersistentDataPath(data);
  kh::setLogSink([](std::string_view) {});
  kh::Engine engine;
  if (!engine.loadSceneNow("gameplay").empty()) {
    state.SkipWithError("no gameplay scene");
    return;
  }
  kh::Object* botObject = engine.createObject("Autoplay");
  engine.keepAcrossLoads(*botObject);
  auto* bot = botObject->addComponent<app::AutoplayBot>();
  bot->runsWanted = 1 << 30;
  const double frame = 1.0 / 60.0;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.runFrame(frame);
    ++frames;
  }
  // Every frame counts as 1/60 s of game time, and kIsRate divides the sum by the measured time:
  // 600 frames are 10 s, and done in 0.1 s they report 100.
  state.counters["x real time"] =
      benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["objects"] = double(engine.objectCount());
  kh::setLogSink({});
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameplayHeadless)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
