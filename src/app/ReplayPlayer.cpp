#include "app/ReplayPlayer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Replay.h"
#include "app/ReplayFolder.h"
#include "app/ReplayViewer.h"
#include "combat/PlayerShoot.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"
#include "profile/Nrbf.h"
#include "profile/SaveManager.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

extern char** environ;

namespace app {

namespace {

// The replay's frame numbers count from the run's scene load.
struct Playback {
  const Replay* replay = nullptr;
  uint64_t base = 0;
  const ReplayFrame* frame(const kh::Engine& e) const {
    uint64_t k = e.frameCount() - base;
    return k >= 1 && k <= replay->frames.size() ? &replay->frames[k - 1] : nullptr;
  }
};

Playback& playback() {
  static Playback p;
  return p;
}

// Makes the bot's recorded calls at the point of the frame where the bot made them (it ran
// right after the objects kept from the loading scene, as this one does).
class ReplayDriver : public kh::Behaviour {
 public:
  void update() override {
    const ReplayFrame* f = playback().frame(kh::engine());
    if (!f) return;
    for (BotAction a : f->actions) {
      PlayerScript* player = PlayerScript::instance.get();
      PlayerShoot* shoot = PlayerShoot::instance.get();
      GameplayController* run = GameplayController::instance.get();
      switch (a) {
        case BotAction::Bounce:
          if (player) player->PlayerMoveUp();
          break;
        case BotAction::Fire:
          if (shoot) shoot->Fire();
          break;
        case BotAction::Offense:
          if (shoot) shoot->AbilityShot();
          break;
        case BotAction::Defense:
          if (shoot) shoot->DefenseShot();
          break;
        case BotAction::WatchAd:
          if (run) run->PlayAd();
          break;
        case BotAction::Decline:
          if (run) run->DeclineAd();
          break;
        case BotAction::Start:
          if (StartPrompt* p = StartPrompt::instance.get(); p && (p->waiting() || p->readyForTap()))
            p->Begin();
          break;
        case BotAction::Draw:
          kh::random::range(0.0f, 1.0f);  // one value of the shared stream, as the bot took
          break;
      }
    }
  }
};

// The video service as the recorded run saw it: the same answers, each result in the frame
// it came in.
class ReplayAds : public kh::ads::Service {
 public:
  bool isReady(std::string_view) override {
    const auto& answers = playback().replay->adsReady;
    return next_ < answers.size() ? bool(answers[next_++]) : true;
  }
  void show(std::string_view, kh::ads::ShowOptions options) override {
    pending_ = std::move(options.resultCallback);
  }
  void tick(kh::Engine& engine) override {
    const ReplayFrame* f = playback().frame(engine);
    if (!f || f->adResult < 0 || !pending_) return;
    auto callback = std::exchange(pending_, {});
    callback(kh::ads::ShowResult(f->adResult));
  }
  void engineClosing(kh::Engine&) override { pending_ = {}; }

 private:
  size_t next_ = 0;
  std::function<void(kh::ads::ShowResult)> pending_;
};

// The progress file the run started with, written into the replay's own data folder.
void writeProgress(const Replay& r) {
  if (!r.progress) return;
  SaveData data;
  data.MyPlayerData(std::make_shared<PlayerData>(r.progress->first, r.progress->second.first,
                                                 r.progress->second.second));
  try {
    kh::writeFileAtomic(SaveManager::filePath(), nrbf::encode(data));
  } catch (const std::exception&) {
  }
}

// Puts the engine where the recorded run began: the objects kept from the loading scene with
// the recorded profile, then the generator, the counters and the clocks, then the run's scene.
std::string setUp(kh::Engine& engine, const Replay& r) {
  writeProgress(r);
  if (kh::resourceFile("scenes/Loading", ".json"))
    if (std::string e = engine.loadSceneNow("Loading"); !e.empty()) return e;
  kh::Object* driver = engine.createObject("ReplayDriver");
  engine.keepAcrossLoads(*driver);
  driver->addComponent<ReplayDriver>();
  addReplayOverlay(engine);
  engine.runFrame(0);  // the kept objects' first frame, as they had it long before the run
  restoreProfile(r.profile);
  restoreStatics(r.statics);
  kh::random::restore(r.random);
  engine.restoreClock(r.clock);
  playback().base = engine.frameCount();
  return engine.loadSceneNow(r.scene);
}

// Before frame k: the recorded input instead of any real one, and the recorded taps.
void prepareFrame(kh::Engine& engine, const ReplayFrame& f) {
  engine.input().replayNext(f.input);
  for (const std::string& path : f.clicks)
    if (path == kApplicationPause)
      engine.notifyApplicationPause(true);
    else if (kh::Object* o = findByPath(engine, path))
      if (kh::Button* b = o->getComponent<kh::Button>()) b->click();
}

int report(const Replay& r) {
  GameplayController* run = GameplayController::instance.get();
  if (!run) {
    std::fprintf(stderr, "kagehop: the replay ended without a run\n");
    return 1;
  }
  const bool same = run->isOver() && run->score_Count == r.distance &&
                    run->coin_Score_Count == r.coins && run->ruby_Score_Count == r.rubies;
  std::printf("replay: distance %d, coins %d, rubies %d (%s)\n", run->score_Count,
              run->coin_Score_Count, run->ruby_Score_Count,
              same ? "as recorded" : "the recording reached another result");
  if (!same)
    std::printf("recorded: distance %d, coins %d, rubies %d\n", r.distance, r.coins, r.rubies);
  std::fflush(stdout);
  return same ? 0 : 1;
}

}  // namespace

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
  playback() = {&replay, 0};
  kh::ads::setService(std::make_unique<ReplayAds>());
  int status = 1;
  {
    kh::Engine engine;
    std::unique_ptr<kh::DesktopBackend> window;
    const ViewerShot shot{options.screenshot, options.frames > 0 ? options.frames : 1};
    if (!options.headless || !shot.file.empty()) {
      window = std::make_unique<kh::DesktopBackend>();
      kh::DesktopOptions d;
      d.title = "Replay";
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
    if (std::string error = setUp(engine, replay); !error.empty()) {
      std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    } else if (window) {
      const int shown = watchReplay(engine, *window, replay, prepareFrame, shot);
      status = report(replay);
      if (!shot.file.empty())
        std::printf("viewer: %d frames shown for %zu recorded\n", shown, replay.frames.size());
    } else {
      for (const ReplayFrame& f : replay.frames) {
        prepareFrame(engine, f);
        engine.runFrame(f.dt);
      }
      status = report(replay);
    }
  }
  kh::ads::setService(nullptr);
  playback() = {};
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

namespace {
const kh::Registration<ReplayDriver> kDriver("ReplayDriver", [](auto&) {});
}  // namespace

}  // namespace app
