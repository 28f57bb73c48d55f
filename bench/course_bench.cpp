// An hour of game time of the gameplay scene under the autoplay bot: the spawners, recyclers
// and lifetimes must keep the number of live objects bounded and the memory flat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Autoplay.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace {

// Resident set size in MiB, from /proc/self/statm.
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_CourseHour(benchmark::State& state) {
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  auto data = std::filesystem::temp_directory_path() / "kagehop-course-bench";
  kh::setPersistentDataPath(data);
  kh::setLogSink([](std::string_view) {});
  kh::random::seed(1);
  for (auto _ : state) {
    kh::Engine engine;
    if (!engine.loadSceneNow("gameplay").empty()) {
      state.SkipWithError("no gameplay scene");
      break;
    }
    kh::Object* botObject = engine.createObject("Autoplay");
    engine.keepAcrossLoads(*botObject);
    auto* bot = botObject->addComponent<app::AutoplayBot>();
    bot->runsWanted = 1 << 30;
    const double frame = 1.0 / 60.0;
    const long frames = 60L * 60 * 60;  // an hour of frames of 1/60 s
    size_t peak = 0;
    double startRss = 0, halfRss = 0;
    for (long f = 0; f < frames; ++f) {
      engine.runFrame(frame);
      peak = std::max(peak, engine.objectCount());
      if (f == 60L * 60) startRss = residentMiB();  // after the first minute has warmed up
      if (f == frames / 2) halfRss = residentMiB();
    }
    state.counters["peak objects"] = double(peak);
    state.counters["objects at end"] = double(engine.objectCount());
    state.counters["runs"] = double(bot->results.size());
    state.counters["RSS start MiB"] = startRss;
    state.counters["RSS half MiB"] = halfRss;
    state.counters["RSS end MiB"] = residentMiB();
  }
  kh::setLogSink({});
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_CourseHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
