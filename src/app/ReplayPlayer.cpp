#include "app/ReplayPlayer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Replay.h"
#include "app/ReplayFolder.h"
#include "app/ReplayRun.h"
#include "app/ReplayViewer.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"

extern char** environ;

namespace app {

int playReplay(const Options& options) {
  std::string text;
  if (!kh::readFile(options.replay, text)) {
    std::fprintf(stderr, "kagehop: cannot read the replay %s\n", options.replay.c_str());
    return 1;
  }
  Replay replay;
  if (std::string error = parseReplay(text, replay); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s: %s\n", options.replay.c_str(), error.c_str());
    return 1;
  }
  // A folder of its own: the replay never touches the player's files.
  ReplayFolder folder;
  if (!folder.make()) {
    std::fprintf(stderr, "kagehop: cannot make a folder for the replay\n");
    return 1;
  }
  kh::setPersistentDataPath(folder.path());
  kh::setBackgroundWrites(false);
  int status = 1;
  {
    ReplayRun run(replay);
    kh::Engine engine;
    std::unique_ptr<kh::DesktopBackend> window;
    const ViewerShot shot{options.screenshot, options.frames > 0 ? options.frames : 1};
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
          [&run](kh::Engine& e, const ReplayFrame& f) { run.prepareFrame(e, f); }, shot,
          [&run] { kh::showNotice(run.verdict()); });
      status = run.report();
      if (!shot.file.empty())
        std::printf("viewer: %d frames shown for %zu recorded\n", shown, replay.frames.size());
    } else {
      for (const ReplayFrame& f : replay.frames) {
        run.prepareFrame(engine, f);
        engine.runFrame(f.dt);
      }
      status = run.report();
    }
  }
  return status;
}

namespace {
pid_t gViewer = 0;  // the viewer process started last, while it runs
}  // namespace

bool replayViewerOpen() {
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
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    kh::log("Cannot start the replay viewer");
  else
    gViewer = pid;
}

}  // namespace app
