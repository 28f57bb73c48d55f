#include "app/ReplayPlayer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "combat/PlayerShoot.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/Storage.h"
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

namespace fs = std::filesystem;

// The replay's frame numbers count from the run's scene load.
struct Playback {
  const Replay* replay = nullptr;
  uint64_t base = 0;
  // The events of the frame the engine is in, or null.
  const ReplayFrame* frame(const kh::Engine& e) const {
    return replay->eventsAt(e.frameCount() - base);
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
          if (run) run->GameOver();
          break;
        case BotAction::Start:
          if (StartPrompt* prompt = StartPrompt::instance.get(); prompt && prompt->waiting())
            prompt->Begin();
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
    kh::storage::write(SaveManager::file(), nrbf::encode(data));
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
  engine.runFrame(0);  // the kept objects' first frame, as they had it long before the run
  restoreProfile(r.profile);
  restoreStatics(r.statics);
  kh::random::restore(r.random);
  engine.restoreClock(r.clock);
  playback().base = engine.frameCount();
  return engine.loadSceneNow(r.scene);
}

// Before a frame: the recorded input instead of any real one, and the recorded taps.
void prepareFrame(kh::Engine& engine, const ReplayFrame* events) {
  engine.input().replayNext(events ? events->input : kh::InputFrame{});
  if (!events) return;
  for (const std::string& path : events->clicks)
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

// Plays the frames, at the recorded pace in a window.
void playFrames(kh::Engine& engine, kh::DesktopBackend* window, const Replay& replay) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  ReplayCursor cursor(replay);
  double dt = 0;
  const ReplayFrame* events = nullptr;
  while (cursor.next(dt, events)) {
    if (window) {
      window->pumpEvents(engine);
      if (window->quitRequested()) break;
    }
    prepareFrame(engine, events);
    engine.runFrame(dt);
    if (window) {
      window->render(engine);
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
      std::this_thread::sleep_until(due);
    }
  }
}

// Opens the viewer's window; false (said) when it cannot.
bool openWindow(std::unique_ptr<kh::DesktopBackend>& window, kh::Engine& engine) {
  window = std::make_unique<kh::DesktopBackend>();
  kh::DesktopOptions d;
  d.title = "Kagehop replay";
  if (!window->open(d)) {
    std::fprintf(stderr, "kagehop: %s\n", window->error().c_str());
    return false;
  }
  window->setInputEnabled(false);  // the recording plays; the viewer only watches
  engine.audio().setDevice(kh::createMixerDevice());
  return true;
}

int playIn(const fs::path& dir, const Options& options, const Replay& replay) {
  kh::setPersistentDataPath(dir);
  playback() = {&replay, 0};
  kh::ads::setService(std::make_unique<ReplayAds>());
  int status = 1;
  {
    kh::Engine engine;
    std::unique_ptr<kh::DesktopBackend> window;
    if (!options.headless && !openWindow(window, engine)) {
      kh::ads::setService(nullptr);
      return 1;
    }
    if (std::string error = setUp(engine, replay); !error.empty()) {
      std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    } else {
      playFrames(engine, window.get(), replay);
      status = report(replay);
      // The results stay on screen a moment before the viewer closes.
      for (int i = 0; window && i < 120 && !window->quitRequested(); ++i) {
        window->pumpEvents(engine);
        window->render(engine);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
    }
  }
  kh::ads::setService(nullptr);
  playback() = {};
  return status;
}

}  // namespace

int playReplay(const Options& options) {
  Replay replay;
  if (std::string error = readReplay(options.replay, replay); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    return 1;
  }
  // A folder of its own: the replay never touches the player's files.
  std::string tmpl = (fs::temp_directory_path() / "kagehop-replay-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "kagehop: cannot make a folder for the replay\n");
    return 1;
  }
  const fs::path dir = tmpl;
  const int status = playIn(dir, options, replay);
  kh::storage::flush();  // what the replayed run saved, before its folder goes
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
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

namespace {
const kh::Registration<ReplayDriver> kDriver("ReplayDriver", [](auto&) {});
}  // namespace

}  // namespace app
