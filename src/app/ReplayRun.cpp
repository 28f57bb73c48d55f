#include "app/ReplayRun.h"

#include <cstdio>
#include <filesystem>

#include "app/ReplayFile.h"
#include "combat/PlayerShoot.h"
#include "platform/Ads.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "profile/Nrbf.h"
#include "profile/SaveManager.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace app {

namespace {

// The replay's frame numbers count from the run's scene load.
struct Playback {
  const Replay* replay = nullptr;
  // The engine's frame count when the run's scene was loaded. With base 40, engine frame 41 looks
  // up the events of recorded frame 1.
  uint64_t base = 0;
  // The events of the frame the engine is in, or null.
  const ReplayFrame* frame(const kh::Engine& e) const {
    return replay ? replay->eventsAt(e.frameCount() - base) : nullptr;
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
  // Looks the frame up by the engine's count instead of being handed it, so the calls happen at
  // this object's turn in the update order.
  void update() override {
    const ReplayFrame* f = playback().frame(kh::engine());
    if (!f) return;
    for (BotAction a : f->actions) act(a);
  }

 private:
  static void act(BotAction a) {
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
        // Begin() is called only while the prompt can take it; otherwise the recorded start does
        // nothing.
        if (StartPrompt* p = StartPrompt::instance.get(); p && (p->waiting() || p->readyForTap()))
          p->Begin();
        break;
      case BotAction::Draw:
        // The value is dropped on purpose: without this draw every later random number in the run
        // would shift by one.
        kh::random::range(0.0f, 1.0f);  // one value of the shared stream, as the bot took
        break;
    }
  }
};

// The video service as the recorded run saw it: the same answers, each result in the frame
// it came in.
class ReplayAds : public kh::ads::Service {
 public:
  // Each call uses up one recorded answer, so the game must ask as often and in the same order as
  // when recorded. After the last answer it says ready.
  bool isReady(std::string_view) override {
    const auto& answers = playback().replay->adsReady;
    return next_ < answers.size() ? bool(answers[next_++]) : true;
  }
  // Shows nothing and only keeps the callback; tick() calls it in the frame whose recorded result
  // is 0 or more.
  void show(std::string_view, kh::ads::ShowOptions options) override {
    pending_ = std::move(options.resultCallback);
  }
  void tick(kh::Engine& engine) override {
    const ReplayFrame* f = playback().frame(engine);
    if (!f || f->adResult < 0 || !pending_) return;
    // Emptied before the call, so a callback that shows another video can store a new one without
    // it being cleared afterwards.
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
  // Without recorded progress no file is written, and the run starts in the new folder without
  // one.
  if (!r.progress) return;
  SaveData data;
  data.MyPlayerData(std::make_shared<PlayerData>(r.progress->first, r.progress->second.first,
                                                 r.progress->second.second));
  try {
    kh::storage::write(SaveManager::file(), nrbf::encode(data));
  } catch (const std::exception&) {
  }
}

}  // namespace

// Parses the whole file only to learn whether it can be played, and discards the result. The
// player's message names just the file, while the log line for a parse error has the full path.
std::string replayFileProblem(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  const kh::storage::ReadResult read = kh::storage::readOutside(file, kh::storage::Kind::Replay);
  if (read.status == kh::storage::Status::Missing)
    return kh::fillIn(kh::textKey("Cannot read {file}"), {{"file", name}});
  if (!read.ok())
    return kh::fillIn(kh::textKey("Cannot read {file}: {why}"),
                      {{"file", name}, {"why", read.why}});
  Replay replay;
  if (std::string error = parseReplay(read.bytes, replay); !error.empty()) {
    kh::log(file + ": " + error);
    return kh::fillIn(kh::textKey("Cannot play {file}: {why}"), {{"file", name}, {"why", error}});
  }
  return {};
}

ReplayRun::ReplayRun(const Replay& replay) : replay_(replay) {
  // Keeps the address, not a copy, so the caller's Replay must outlive this object. Set before the
  // service is installed, because ReplayAds reads the replay from here without a null check.
  playback() = {&replay, 0};
  kh::ads::setService(std::make_unique<ReplayAds>());
}

ReplayRun::~ReplayRun() {
  // The service goes first, as it must not be asked once the playback state is empty.
  kh::ads::setService(nullptr);
  playback() = {};
}

// The objects kept from the loading scene first, with the recorded profile, then the
// generator, the counters and the clocks, then the run's scene.
std::string ReplayRun::setUp(kh::Engine& engine, const std::function<void(kh::Engine&)>& keep) {
  // Comes before any scene is loaded, so that code reading the progress finds the file in place.
  writeProgress(replay_);
  if (kh::resourceFile("scenes/Loading", ".json"))
    if (std::string e = engine.loadSceneNow("Loading"); !e.empty()) return e;
  kh::Object* driver = engine.createObject("ReplayDriver");
  // The run's scene is loaded after this, and the driver has to survive that load to make the
  // bot's calls.
  engine.keepAcrossLoads(*driver);
  driver->addComponent<ReplayDriver>();
  if (keep) keep(engine);
  engine.runFrame(0);  // the kept objects' first frame, as they had it long before the run
  restoreProfile(replay_.profile);
  restoreStatics(replay_.statics);
  // Restored only after the loading scene and its frame have run, since any random draw or clock
  // step there would otherwise move the run away from its recorded start.
  kh::random::restore(replay_.random);
  engine.restoreClock(replay_.clock);
  playback().base = engine.frameCount();
  return engine.loadSceneNow(replay_.scene);
}

void ReplayRun::prepareFrame(kh::Engine& engine, const ReplayFrame* events) {
  // A frame without events still gets an empty input frame, so each frame's input comes from the
  // recording.
  engine.input().replayNext(events ? events->input : kh::InputFrame{});
  if (!events) return;
  // Taps are made before the frame runs. One special path stands for the application being paused
  // and names no object; a path that finds no object or no button is passed over.
  for (const std::string& path : events->clicks)
    if (path == kApplicationPause)
      engine.notifyApplicationPause(true);
    else if (kh::Object* o = findByPath(engine, path))
      if (kh::Button* b = o->getComponent<kh::Button>()) b->click();
}

void ReplayRun::playAll(kh::Engine& engine) {
  ReplayCursor cursor(replay_);
  double dt = 0;
  const ReplayFrame* events = nullptr;
  // Runs the frames back to back with their recorded lengths and no waiting, so game time matches
  // the recording whatever the real time taken.
  while (cursor.next(dt, events)) {
    prepareFrame(engine, events);
    engine.runFrame(dt);
  }
}

bool ReplayRun::asRecorded() const {
  const GameplayController* run = GameplayController::instance.get();
  // All three numbers must match and the run must be over; equal numbers in a run still going do
  // not count.
  return run && run->isOver() && run->score_Count == replay_.distance &&
         run->coin_Score_Count == replay_.coins && run->ruby_Score_Count == replay_.rubies;
}

std::string ReplayRun::verdict() const {
  const GameplayController* run = GameplayController::instance.get();
  const auto n = [](int v) { return std::to_string(v); };
  if (asRecorded())
    return kh::fillIn(kh::textKey("The replay verifies: distance {distance}, coins {coins}, "
                                  "rubies {rubies}, as recorded"),
                      {{"distance", n(replay_.distance)},
                       {"coins", n(replay_.coins)},
                       {"rubies", n(replay_.rubies)}});
  // Checked before the numbers are read, which also guards the run pointer used below.
  if (!run || !run->isOver())
    return std::string(kh::textKey("The replay does not verify: its run did not end"));
  return kh::fillIn(
      kh::textKey("The replay does not verify: it reached distance {distance}, coins {coins}, "
                  "rubies {rubies} where the recording says distance {recordedDistance}, coins "
                  "{recordedCoins}, rubies {recordedRubies}"),
      {{"distance", n(run->score_Count)},
       {"coins", n(run->coin_Score_Count)},
       {"rubies", n(run->ruby_Score_Count)},
       {"recordedDistance", n(replay_.distance)},
       {"recordedCoins", n(replay_.coins)},
       {"recordedRubies", n(replay_.rubies)}});
}

int ReplayRun::report() const {
  const GameplayController* run = GameplayController::instance.get();
  // Without a controller there are no results to print, so this counts as a failure.
  if (!run) {
    std::fprintf(stderr, "kagehop: the replay ended without a run\n");
    return 1;
  }
  const bool same = asRecorded();
  std::printf("replay: distance %d, coins %d, rubies %d (%s)\n", run->score_Count,
              run->coin_Score_Count, run->ruby_Score_Count,
              same ? "as recorded" : "the recording reached another result");
  if (!same)
    std::printf("recorded: distance %d, coins %d, rubies %d\n", replay_.distance, replay_.coins,
                replay_.rubies);
  std::fflush(stdout);
  return same ? 0 : 1;
}

namespace {

constexpr double kShownWaiting = 0.6;  // seconds of a wait shown before the rest is skipped

bool waitingNow(const kh::Engine& engine) {
  // A wait needs stopped game time; while time moves, nothing is skipped even if a prompt is
  // present.
  if (engine.timeScale() > 0) return false;
  const StartPrompt* prompt = StartPrompt::instance.get();
  const GameplayController* run = GameplayController::instance.get();
  if (prompt && (prompt->waiting() || prompt->gettingReady())) return true;
  if (!run || run->isOver()) return false;
  if (run->offerOpen()) return true;
  const kh::Object* pause = run->pause_Panel.get();
  // An open pause panel counts as waiting, except during the countdown, which is shown in full.
  return pause && pause->activeInHierarchy() && !(prompt && prompt->countingDown());
}

}  // namespace

// Adds up one unbroken wait and starts again at 0 when it ends. With frames of 0.25 s the sums are
// 0.25, 0.5 and 0.75, so the third frame is the first to be skipped.
bool ReplayWaiting::skip(const kh::Engine& engine, double dt) {
  if (!waitingNow(engine)) {
    heldFor_ = 0;
    return false;
  }
  heldFor_ += dt;
  return heldFor_ > kShownWaiting;
}

namespace {
const kh::Registration<ReplayDriver> kDriver("ReplayDriver", [](auto&) {});
}  // namespace

}  // namespace app
