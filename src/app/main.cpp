// The game executable: opens the first scene and runs the frame loop, in a window or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <thread>

#include "access/Accessibility.h"
#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/RunRecorder.h"
#include "app/WindowLoop.h"
#include "audio/settings/ProgressPage.h"
#include "audio/settings/Settings.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "platform/ads/LocalAds.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"
#include "platform/headless/Headless.h"
#include "rewards/DailyCourse.h"
#include "rewards/KeptFiles.h"
#include "run/WatchReplayButton.h"

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// A folder holds the game's assets when it has its scenes.
bool isAssetFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec);
}

// --assets, $KAGEHOP_ASSETS, the installed share/games/kagehop beside the executable's bin/, or
// the build tree's asset folder.
std::filesystem::path findAssets(const app::Options& options) {
  if (!options.assetDir.empty()) return options.assetDir;
  if (const char* env = std::getenv("KAGEHOP_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path installed =
        exe.parent_path().parent_path() / "share" / "games" / "kagehop";
    if (isAssetFolder(installed)) return installed;
  }
  return KAGEHOP_ASSET_DIR;
}

std::string firstScene(const app::Options& options) {
  if (!options.scene.empty()) return options.scene;
  // The loading scene opens the game; the demo stands in until it exists.
  if (kh::resourceFile("scenes/Loading", ".json")) return "Loading";
  return "Demo";
}

// The bot, kept across scene loads, when --autoplay asks for it.
app::AutoplayBot* startBot(kh::Engine& engine, const app::Options& options) {
  if (!options.autoplay) return nullptr;
  const int runs = options.runs > 0 ? options.runs : (options.headless ? 1 : 1 << 30);
  return app::startAutoplay(engine, runs, options.watchAds, !options.daily.empty());
}

void printRun(size_t index, const app::RunResult& r) {
  std::printf("run %zu: distance %d, grade %s, coins %d, rubies %d, level %d\n", index + 1,
              r.distance, r.grade.c_str(), r.coins, r.rubies, r.level);
  std::fflush(stdout);
}

// The runs' figures, then the frames run, the game time they cover at the fixed frame time, the
// wall time they took and the ratio of the two, and the frames that waited for storage.
void printSummary(const std::vector<app::RunResult>& results, long frames, double wallSeconds,
                  long storageWaits) {
  if (results.empty()) return;
  std::vector<int> d;
  long coins = 0, rubies = 0;
  for (const auto& r : results) {
    d.push_back(r.distance);
    coins += r.coins;
    rubies += r.rubies;
  }
  std::sort(d.begin(), d.end());
  double median = d.size() % 2 ? d[d.size() / 2] : (d[d.size() / 2 - 1] + d[d.size() / 2]) / 2.0;
  double mean = std::accumulate(d.begin(), d.end(), 0.0) / double(d.size());
  const double gameSeconds = double(frames) * kHeadlessFrameTime;
  std::printf(
      "summary: %zu runs, best %d, median %g, mean %.1f, coins %ld, rubies %ld, level %d, "
      "frames %ld, game time %.1f s, wall %.3f s, %.0fx real time, %ld frames waited for "
      "storage\n",
      results.size(), d.back(), median, mean, coins, rubies, results.back().level, frames,
      gameSeconds, wallSeconds, wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0, storageWaits);
}

// Without a window or sound device, at a fixed frame time. With the bot, until its runs are
// done (or a generous frame budget is spent, which counts as a failure).
int runHeadless(kh::Engine& engine, const app::Options& options, app::AutoplayBot* bot) {
  kh::HeadlessRunner runner(engine, kHeadlessFrameTime);
  if (!bot) {
    int frames = options.frames >= 0 ? options.frames : 600;
    for (int frame = 1; frame <= frames; ++frame) {
      app::applyScriptedPresses(engine, options.presses, frame);
      runner.frame();
    }
    return 0;
  }
  kh::Ref<app::AutoplayBot> alive(bot);
  const long budget = options.frames >= 0 ? options.frames : long(bot->runsWanted) * 60 * 60 * 30;
  size_t printed = 0;
  const auto started = std::chrono::steady_clock::now();
  long frame = 0, storageWaits = 0;
  for (; frame < budget && alive && !alive->finished(); ++frame) {
    const uint64_t waits = kh::storage::waits();
    runner.frame();
    storageWaits += kh::storage::waits() != waits;
    for (; alive && printed < alive->results.size(); ++printed)
      printRun(printed, alive->results[printed]);
  }
  if (!alive) return 1;
  for (; printed < alive->results.size(); ++printed) printRun(printed, alive->results[printed]);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  printSummary(alive->results, frame, wall.count(), storageWaits);
  if (!alive->finished()) {
    std::fprintf(stderr, "kagehop: only %zu of %d runs ended at game over\n", alive->results.size(),
                 alive->runsWanted);
    return 1;
  }
  return 0;
}

// The command as it was typed, for examples that run as written.
const char* program = "kagehop";

void noDisplay() {
  std::fprintf(stderr,
               "kagehop: no display found; use --headless to run without a window, for example: "
               "%s --headless --autoplay\n",
               program);
}

// Another game holds the data folder: said in one line, and for a few seconds in a window
// where there is a display (or in the screenshot asked for).
int refuseBusyFolder(const app::Options& options, const std::string& line) {
  std::fprintf(stderr, "kagehop: %s\n", line.c_str());
  const bool shot = !options.screenshot.empty();
  if (!shot && (options.headless || !kh::DesktopBackend::hasDisplay())) return 1;
  kh::setLogSink([](std::string_view) {});  // the one line is all it says
  kh::Engine engine;
  kh::DesktopBackend window;
  kh::DesktopOptions d;
  d.width = options.width;
  d.height = options.height;
  d.offscreen = options.headless;
  if (!window.open(d)) return 1;
  // Each line of a notice is looked up on its own; the folder's stands as it is.
  kh::showNotice(std::string(kh::textKey("This data folder is in use by another Kagehop:")) + "\n" +
                 kh::persistentDataPath().string() + "\n" +
                 std::string(kh::textKey("Close the other one first.")));
  const double until = kh::DesktopBackend::seconds() + (shot ? 0 : 4);
  do {
    window.pumpEvents(engine);
    window.draw(engine);
    if (shot) window.saveScreenshot(options.screenshot);
    window.present();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  } while (kh::DesktopBackend::seconds() < until && !window.quitRequested());
  return 1;
}

// In a window (or offscreen for a headless screenshot), until the window closes or the frames
// asked for have run.
int runDesktop(kh::Engine& engine, const app::Options& options, app::AutoplayBot* bot) {
  const Settings& s = settings::current();
  kh::DesktopOptions d;
  d.offscreen = options.headless;
  d.fullscreen = (options.fullscreen || s.fullscreen) && !options.headless;
  d.width = options.width;
  d.height = options.height;
  d.vsync = !options.headless && !options.fastForward;
  d.maxFps = options.headless || options.fastForward ? 0 : 240;
  d.noVsyncFps = options.maxFps > 0 ? options.maxFps : s.frameCap;
  if (options.maxFps > 0) d.maxFps = options.maxFps;
  kh::DesktopBackend window;
  if (!window.open(d)) {
    if (window.noDisplay())
      noDisplay();
    else
      std::fprintf(stderr, "kagehop: %s\n", window.error().c_str());
    return 1;
  }
  app::WindowLoop loop(engine, window, options);
  // A replay dropped on the window plays in the viewer; a progress archive is imported.
  loop.onDroppedFile = [](const std::string& file) {
    if (std::filesystem::path(file).extension() == ".khp")
      ProgressPage::importFrom(file);
    else
      app::openReplayFile(file);
  };
  // With --runs, the bot's window closes after its runs (their lines are printed as they end).
  kh::Ref<app::AutoplayBot> alive(bot);
  size_t printed = 0;
  while (loop.tick()) {
    if (!alive || options.runs <= 0) continue;
    for (; printed < alive->results.size(); ++printed) printRun(printed, alive->results[printed]);
    if (alive->finished()) break;
  }
  return loop.status();
}

// --export-progress and --import-progress: the settings' Export and Import progress, from the
// command line (no window, no run).
int transferProgress(const app::Options& options) {
  if (!options.exportProgress.empty()) {
    if (std::string error = kept::writeProgressArchive(options.exportProgress); !error.empty()) {
      std::fprintf(stderr, "kagehop: %s\n", error.c_str());
      return 1;
    }
    std::printf("Progress exported to %s\n", options.exportProgress.c_str());
    return 0;
  }
  const kept::Imported result = kept::importProgress(options.importProgress);
  std::fprintf(result.ok ? stdout : stderr, "%s\n", result.message.c_str());
  return result.ok ? 0 : 1;
}

// Sets up the engine and the first scene, then runs the game; returns the exit status.
int run(const app::Options& options) {
  std::filesystem::path assets = findAssets(options);
  if (!isAssetFolder(assets)) {
    std::fprintf(stderr, "kagehop: %s is not an asset folder (it has no scenes/ folder)\n",
                 assets.string().c_str());
    return 1;
  }
  kh::setAssetRoot(assets);
  kh::setCultureFromEnvironment();
  if (!options.replay.empty()) {
    // Shown in the player's language, text size, motion and palette (read, never written).
    Settings player;
    std::string text;
    if (kh::readFile(settings::filePath(), text)) parseSettings(text, player);
    accessibility::apply(player);
    return app::playReplay(options);
  }
  if (!options.dataDir.empty()) kh::setPersistentDataPath(options.dataDir);
  // One game per data folder: a second one would overwrite the first one's saves.
  if (std::string busy = kh::storage::lockDataFolder(); !busy.empty())
    return refuseBusyFolder(options, busy);
  if (!options.exportProgress.empty() || !options.importProgress.empty())
    return transferProgress(options);
  if (options.seed) kh::random::seed(*options.seed);
  if (daily::Date d; daily::parseDate(options.daily, d)) daily::setToday(d);
  settings::load();
  accessibility::apply();  // the language, text size, motion and palette

  // The local video service, seen by the run recorder.
  kh::ads::setService(std::make_unique<app::RecordingAds>(
      std::make_unique<kh::ads::LocalAdService>(kh::ads::optionsFromEnvironment())));
  kh::Engine engine;
  // A window only where it is seen, said before anything else is started.
  if (!options.headless && !kh::DesktopBackend::hasDisplay()) {
    noDisplay();
    return 1;
  }
  // Sound only with a window; without a device the sources keep their states silently.
  if (!options.headless) engine.audio().setDevice(kh::createMixerDevice());
  settings::applyBindings();
  if (std::string error = engine.loadSceneNow(firstScene(options)); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    return 1;
  }
  app::AutoplayBot* bot = startBot(engine, options);
  app::startRecording(engine);
  // "Watch replay" opens the run just ended once its replay is on disk; one viewer at a time.
  if (!options.headless) {
    WatchReplayButton::viewer = [] {
      app::RunRecorder::openLastRun(
          [](const std::filesystem::path& file) { app::launchReplayViewer(file.string()); });
    };
    WatchReplayButton::viewing = app::replayViewerOpen;
  }
  if (options.headless && options.screenshot.empty()) return runHeadless(engine, options, bot);
  return runDesktop(engine, options, bot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] && *argv[0]) program = argv[0];
  app::Options options;
  if (std::string error = app::parseOptions(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kagehop %s\n", KAGEHOP_VERSION);
    return 0;
  }
  int status = 1;
  try {
    status = run(options);
  } catch (const std::exception& e) {  // nothing leaves main: the saves are still finished
    std::fprintf(stderr, "kagehop: stopped by an error: %s\n", e.what());
  }
  kh::storage::flush();               // a save still being written is finished before the exit
  kh::DesktopBackend::shutdownSdl();  // after the engine (and its sound device) is gone
  // What the player earned since a failed save is lost now: say so once more.
  for (const std::string& line : kh::storage::unsaved()) kh::log(line);
  return status;
}
