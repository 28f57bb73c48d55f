#include "app/ReplayPlayer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Replay.h"
#include "app/ReplayRun.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"

extern char** environ;

namespace app {

namespace fs = std::filesystem;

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
  std::string tmpl = (fs::temp_directory_path() / "kagehop-replay-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "kagehop: cannot make a folder for the replay\n");
    return 1;
  }
  const fs::path dir = tmpl;
  kh::setPersistentDataPath(dir);
  kh::setBackgroundWrites(false);
  int status = 1;
  {
    ReplayRun run(replay);
    kh::Engine engine;
    std::unique_ptr<kh::DesktopBackend> window;
    if (!options.headless) {
      window = std::make_unique<kh::DesktopBackend>();
      kh::DesktopOptions d;
      d.title = "Kagehop replay";
      if (!window->open(d)) {
        std::fprintf(stderr, "kagehop: %s\n", window->error().c_str());
        fs::remove_all(dir);
        return 1;
      }
      window->setInputEnabled(false);  // the recording plays; the viewer only watches
      engine.audio().setDevice(kh::createMixerDevice());
    }
    if (std::string error = run.setUp(engine); !error.empty()) {
      std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    } else {
      using Clock = std::chrono::steady_clock;
      auto due = Clock::now();
      for (const ReplayFrame& f : replay.frames) {
        if (window) {
          window->pumpEvents(engine);
          if (window->quitRequested()) break;
        }
        run.prepareFrame(engine, f);
        engine.runFrame(f.dt);
        if (window) {
          window->render(engine);
          // At the pace the run was played.
          due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(f.dt));
          std::this_thread::sleep_until(due);
        }
      }
      status = run.report();
      // The results stay on screen a moment, with the verdict, before the viewer closes.
      kh::showNotice(run.verdict());
      for (int i = 0; window && i < 300 && !window->quitRequested(); ++i) {
        window->pumpEvents(engine);
        engine.runFrame(1.0 / 60);  // the run is over: only the results panel moves in
        window->render(engine);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}

void openReplayFile(const std::string& file) {
  if (std::string problem = replayFileProblem(file); !problem.empty())
    kh::showNotice(problem);
  else
    launchReplayViewer(file);
}

void launchReplayViewer(const std::string& file) {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::string exe = "/proc/self/exe";
  std::string assets = kh::assetRoot().string();
  std::vector<std::string> args = {"kagehop", "--replay", file, "--assets", assets};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    kh::log("Cannot start the replay viewer");
}

}  // namespace app
