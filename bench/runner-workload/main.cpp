// The runner workload (a fixed scene for comparing engines) on our engine layer.
//   runner_workload                   Google Benchmark: both variants, counters per run
//   runner_workload --once [--rate=10] [--probe]
//                                     one run, printing RESULT and DETAIL lines in the
//                                     reference engine's format (compare.sh reads them)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Workload.h"
#include "platform/Engine.h"

namespace {

// Runs the workload either under Google Benchmark or once with printed results, and main() chooses
// by looking for --once before the benchmark library sees the arguments. Both ways go through
// run(), which makes a new engine and steps it for 36000 frames, so no objects carry over between
// runs.
kh::EngineOptions options() {
  kh::EngineOptions o;
  o.gravity = {0, -9.8f};
  return o;
}

workload::Counters run(const workload::Settings& settings) {
  kh::Engine engine(options());
  workload::Counters counters;
  workload::build(engine, settings, counters);
  for (int i = 0; i < workload::kFrames; ++i) workload::frame(engine, counters);
  return counters;
}

void BM_RunnerWorkload(benchmark::State& state) {
  workload::Settings settings;
  settings.rate = int(state.range(0));
  workload::Counters c;
  for (auto _ : state) c = run(settings);
  // c holds only the last run, so its frame count is multiplied by the iterations: 3 iterations
  // give 108000 frames. The other counters describe that last run alone.
  state.counters["frames/s"] = benchmark::Counter(double(c.frames) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["peak_live"] = c.peakLive;
  state.counters["coins"] = c.coins;
  state.counters["hits"] = c.kunaiHits + c.shotHits;
}
BENCHMARK(BM_RunnerWorkload)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int once(int argc, char** argv) {
  workload::Settings settings;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rate=", 7) == 0) {
      settings.rate = std::atoi(argv[i] + 7);
    } else if (std::strcmp(argv[i], "--probe") == 0) {
      settings.probe = true;
    } else if (std::strcmp(argv[i], "--once") != 0) {
      std::fprintf(stderr, "runner_workload: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  // These are the spawner's four periods in frames. Rate 10 passes, while 4 fails because 30 % 4
  // is 2. Testing for less than 1 first keeps a zero, which atoi also returns for text without a
  // number, away from the modulo.
  for (int period : {30, 60, 180, 240})
    if (settings.rate < 1 || period % settings.rate != 0) {
      std::fprintf(stderr, "--rate=%d must divide 30, 60, 180 and 240\n", settings.rate);
      return 2;
    }
  // The measured time includes creating the engine, building the scene and tearing it down, as all
  // of that happens inside run().
  auto t0 = std::chrono::steady_clock::now();
  workload::Counters c = run(settings);
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
  std::printf(
      "RESULT wall_s=%.3f fps=%.1f peak_live=%d coins=%d hits=%d physics_steps=%lld frames=%lld "
      "rate=%d%s\n",
      wall.count(), double(c.frames) / wall.count(), c.peakLive, c.coins, c.kunaiHits + c.shotHits,
      (long long)c.physicsSteps, (long long)c.frames, settings.rate,
      settings.probe ? " probe" : "");
  std::printf(
      "DETAIL kunai_hits=%d shot_hits=%d spawned_kunai=%d spawned_coins=%d spawned_demons=%d "
      "spawned_shots=%d live_at_end=%d player_x=%.4f player_y=%.4f\n",
      c.kunaiHits, c.shotHits, c.spawnedKunai, c.spawnedCoins, c.spawnedDemons, c.spawnedShots,
      c.live, c.playerX, c.playerY);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--once") == 0) return once(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so whatever remains is an error; --rate or
  // --probe without --once therefore ends here with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
