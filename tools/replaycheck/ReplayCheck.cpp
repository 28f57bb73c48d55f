// kagehop-replaycheck: the game's simulation without a window, for comparing two builds of it
// (the desktop's and the WebAssembly one under Node.js) frame for frame.
//   kagehop-replaycheck record ASSETS DATA (seed S | daily YYYY-MM-DD) OUT.replay
//       the bot plays one run in the data folder DATA; its replay is copied to OUT.replay
//   kagehop-replaycheck trace ASSETS DATA FILE.replay OUT.trace
//       plays the replay; OUT.trace gets one line per frame: the frame, the generator's draws,
//       a digest of every active object's name and position (their bits), the ninja's
//       position and the run's counters. Exits 0 when the run reached the recorded results.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "app/ReplayRun.h"
#include "app/RunRecorder.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/ads/LocalAds.h"
#include "platform/headless/Headless.h"
#include "audio/settings/Settings.h"
#include "rewards/DailyCourse.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// FNV-1a over the active objects, depth first in the engine's order.
uint64_t digest(const kh::Engine& engine, size_t& objects) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 1099511628211ull;
    }
  };
  auto walk = [&](auto& self, const kh::Object& o) -> void {
    if (!o.activeInHierarchy()) return;
    ++objects;
    mix(o.name().data(), o.name().size());
    const kh::Vec3 p = o.transform().position();
    const uint32_t xy[2] = {bits(p.x), bits(p.y)};
    mix(xy, sizeof xy);
    for (const kh::Object* c : o.children()) self(self, *c);
  };
  for (const kh::Object* root : engine.rootObjects()) walk(walk, *root);
  return h;
}

void traceLine(std::FILE* out, const kh::Engine& engine, uint64_t frame) {
  size_t objects = 0;
  const uint64_t h = digest(engine, objects);
  const PlayerScript* p = PlayerScript::instance.get();
  const GameplayController* run = GameplayController::instance.get();
  const kh::Vec3 at = p ? p->transform().position() : kh::Vec3{};
  std::fprintf(out, "%llu draws %llu objects %zu digest %016llx ninja %a %a run %d %d %d\n",
               static_cast<unsigned long long>(frame),
               static_cast<unsigned long long>(kh::random::state().draws), objects,
               static_cast<unsigned long long>(h), double(at.x), double(at.y),
               run ? run->score_Count : -1, run ? run->coin_Score_Count : -1,
               run ? run->ruby_Score_Count : -1);
}

void setUp(const char* assets, const char* data) {
  kh::setAssetRoot(assets);
  kh::setPersistentDataPath(data);
  kh::setCulture("en-US");
  kh::storage::setBackground(false);
  kh::setLogSink([](std::string_view) {});
  settings::load();
}

int record(const char* assets, const char* data, const std::string& kind, const std::string& value,
           const char* out) {
  setUp(assets, data);
  daily::Date day;
  if (kind == "seed") {
    kh::random::seed(std::stoull(value));
  } else if (kind == "daily" && daily::parseDate(value, day)) {
    daily::setToday(day);
  } else {
    std::fprintf(stderr, "replaycheck: seed S or daily YYYY-MM-DD\n");
    return 2;
  }
  kh::ads::setService(
      std::make_unique<app::RecordingAds>(std::make_unique<kh::ads::LocalAdService>()));
  int status = 1;
  {
    kh::Engine engine;
    if (std::string e = engine.loadSceneNow("Loading"); !e.empty()) {
      std::fprintf(stderr, "replaycheck: %s\n", e.c_str());
      return 1;
    }
    kh::Ref<app::AutoplayBot> bot(app::startAutoplay(engine, 1, false, kind == "daily"));
    app::startRecording(engine);
    kh::HeadlessRunner runner(engine);
    runner.runUntil([&] { return !bot || bot->finished(); }, 60 * 60 * 60);
    // The frame after game over writes the replay.
    runner.frame();
    if (bot && bot->finished()) {
      std::printf("recorded: distance %d\n", bot->results.back().distance);
      status = 0;
    }
  }
  kh::ads::setService(nullptr);
  kh::storage::flush();
  std::error_code ec;
  fs::copy_file(fs::path(data) / "last_run.replay", out, fs::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "replaycheck: no replay was written (%s)\n", ec.message().c_str());
  return ec ? 1 : status;
}

int trace(const char* assets, const char* data, const char* file, const char* out) {
  setUp(assets, data);
  app::Replay replay;
  const kh::storage::ReadResult read = kh::storage::readOutside(file, kh::storage::Kind::Replay);
  const std::string& text = read.bytes;
  if (!read.ok()) {
    std::fprintf(stderr, "replaycheck: cannot read %s\n", file);
    return 1;
  }
  if (std::string e = app::parseReplay(text, replay); !e.empty()) {
    std::fprintf(stderr, "replaycheck: %s: %s\n", file, e.c_str());
    return 1;
  }
  std::FILE* f = std::fopen(out, "w");
  if (!f) return 1;
  int status = 1;
  {
    app::ReplayRun run(replay);
    kh::Engine engine;
    if (std::string e = run.setUp(engine); !e.empty()) {
      std::fprintf(stderr, "replaycheck: %s\n", e.c_str());
    } else {
      uint64_t k = 0;
      app::ReplayCursor cursor(replay);
      double dt = 0;
      const app::ReplayFrame* events = nullptr;
      while (cursor.next(dt, events)) {
        run.prepareFrame(engine, events);
        engine.runFrame(dt);
        traceLine(f, engine, ++k);
      }
      status = run.report();
    }
  }
  std::fclose(f);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "record")
    return record(argv[2], argv[3], argv[4], argv[5], argv[6]);
  if (argc == 6 && std::string(argv[1]) == "trace")
    return trace(argv[2], argv[3], argv[4], argv[5]);
  std::fprintf(stderr,
               "usage: kagehop-replaycheck record ASSETS DATA (seed S | daily DATE) OUT.replay\n"
               "       kagehop-replaycheck trace ASSETS DATA FILE.replay OUT.trace\n");
  return 2;
}
