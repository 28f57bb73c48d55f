/*
 * Plays a replay file from start to verdict, and starts that same playback in a second process for
 * the running game. playReplay() parses the file, points the storage at a temporary folder, and
 * only then builds the engine, so whatever the run saves lands there. It then either shows the run
 * in a window or steps through it without one. The launching half runs this executable again with
 * --replay and remembers the process id, which limits it to one viewer.
 */
#include "app/ReplayPlayer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "app/ReplayFolder.h"
#include "app/ReplayRun.h"
#include "app/ReplayViewer.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"

extern char** environ;

namespace app {

namespace {

// Reads and parses the replay file; "" or what the player is told.
std::string readReplay(const std::string& file, Replay& replay) {
  const kh::storage::ReadResult read = kh::storage::readOutside(file, kh::storage::Kind::Replay);
  if (read.status == kh::storage::Status::Missing)
    return "cannot read the replay " + file + ": there is no such file";
  if (!read.ok()) return "cannot read the replay " + file + ": " + read.why;
  if (std::string error = parseReplay(read.bytes, replay); !error.empty())
    return file + ": " + error;
  return {};
}

}  // namespace

int playReplay(const Options& options) {
  Replay replay;
  if (std::string error = readReplay(options.replay, replay); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    return 1;
  }
  // A folder of its own: the replay never touches the player's files.
  ReplayFolder folder;
  if (!folder.make()) {
    std::fprintf(stderr, "kagehop: cannot make a folder for the replay\n");
    return 1;
  }
  kh::setPersistentDataPath(folder.path());
  // Stays 1 unless a run is reported, so a failed setup also ends with a failure status.
  int status = 1;
  {
    // Destroyed in reverse order: the window, then the engine, then the run. The run's video
    // service and playback state therefore outlast the engine that uses them.
    ReplayRun run(replay);
    kh::Engine engine;
    std::unique_ptr<kh::DesktopBackend> window;
    const ViewerShot shot{options.screenshot, options.frames > 0 ? options.frames : 1};
    // Headless without a screenshot needs no window and takes the playAll() branch below; headless
    // with one still opens an offscreen window.
    if (!options.headless || !shot.file.empty()) {
      window = std::make_unique<kh::DesktopBackend>();
      kh::DesktopOptions d;
      d.title = kh::tr("Replay");
      d.offscreen = options.headless;  // a screenshot of the viewer without a display
      d.vsync = !options.headless;
      if (options.headless) d.maxFps = 0;
      d.width = options.width;
      d.height = options.height;
      if (!window->open(d)) {
        std::fprintf(stderr, "kagehop: %s\n", window->error().c_str());
        return 1;
      }
      window->setInputEnabled(false);  // the recording plays; the viewer's own controls aside
      if (!options.headless) engine.audio().setDevice(kh::createMixerDevice());
    }
    if (std::string error = run.setUp(engine, addReplayOverlay); !error.empty()) {
      std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    } else if (window) {
      const int shown = watchReplay(
          engine, *window, replay,
          [&run](kh::Engine& e, const ReplayFrame* f) { run.prepareFrame(e, f); }, shot,
          [&run] { kh::showNotice(run.verdict()); });
      status = run.report();
      if (!shot.file.empty())
        std::printf("viewer: %d frames shown for %llu recorded\n", shown,
                    (unsigned long long)replay.frameCount);
    } else {
      run.playAll(engine);
      status = run.report();
    }
  }
  // The folder's destructor runs after this return, so the writes must be finished here.
  kh::storage::flush();  // what the replayed run saved, before its folder goes
  return status;
}

namespace {
pid_t gViewer = 0;  // the viewer process started last, while it runs
}  // namespace

bool replayViewerOpen() {
  // Collects every finished child without blocking. An ended viewer that was not collected would
  // stay a zombie, for which kill() with signal 0 still succeeds, and no new viewer could be
  // opened.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  if (gViewer > 0 && ::kill(gViewer, 0) != 0) gViewer = 0;
  return gViewer > 0;
}

void openReplayFile(const std::string& file) {
  if (std::string problem = replayFileProblem(file); !problem.empty())
    kh::showNotice(problem);
  else
    launchReplayViewer(file);
}

void launchReplayViewer(const std::string& file) {
  if (replayViewerOpen()) return;  // one viewer at a time
  std::string exe = "/proc/self/exe";
  std::string assets = kh::assetRoot().string();
  std::vector<std::string> args = {"kagehop", "--replay", file, "--assets", assets};
  // argv points into the strings of args, so args must not change or go out of scope before the
  // spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  // posix_spawn returns an error number instead of setting errno; pid is used only on success.
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    kh::log("Cannot start the replay viewer");
  else
    gViewer = pid;
}

}  // namespace app
