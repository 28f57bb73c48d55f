#include "app/RunRecorder.h"

#include "access/SpeedAssist.h"
#include "app/ReplayFile.h"
#include "audio/settings/Settings.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "profile/SaveManager.h"
#include "rewards/DailyCourse.h"
#include "rewards/KeptFiles.h"
#include "rewards/ProgressArchive.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace app {

namespace {

const kh::storage::File kLastRun{"last_run.replay", kh::storage::Kind::Replay};
const kh::storage::File kBestRun{"best_run.replay", kh::storage::Kind::Replay};
constexpr std::string_view kCouldNotSave =
    kh::textKey("The replay of this run could not be saved, so it cannot be watched");

// The level and experience in the progress file, as the run's avatar will start with them.
std::optional<std::pair<int, std::pair<float, float>>> savedProgress() {
  std::optional<SaveData> d = SaveManager::saved();
  if (!d || !d->MyPlayerData()) return std::nullopt;
  const PlayerData& p = *d->MyPlayerData();
  return std::make_pair(p.MyLevel(), std::make_pair(p.MyXp(), p.MyMaxXp()));
}

// The distance of the best replay kept in a data folder (-1 without a readable one): read from
// the file once, then kept as runs beat it.
struct KeptBest {
  std::filesystem::path folder;
  int distance = -1;
};

KeptBest& keptBest() {
  static KeptBest k;
  return k;
}

int bestDistance() {
  KeptBest& k = keptBest();
  if (k.folder == kh::persistentDataPath()) return k.distance;
  k = {kh::persistentDataPath(), -1};
  const kh::storage::ReadResult read = kh::storage::read(kBestRun);
  if (!read.ok()) return k.distance;
  Replay best;
  if (std::string error = parseReplay(read.bytes, best); !error.empty())
    kh::storage::damaged(kBestRun, error);  // moved aside; the next run is the best kept
  else
    k.distance = best.distance;
  return k.distance;
}

// What became of the replay of the run that ended last in this process.
enum class LastRun { None, Queued, Refused };
LastRun& lastRun() {
  static LastRun r = LastRun::None;
  return r;
}

RunRecorder* gListening = nullptr;  // the recorder the hooks lead to

}  // namespace

std::filesystem::path RunRecorder::lastFile() { return kLastRun.path(); }
std::filesystem::path RunRecorder::bestFile() { return kBestRun.path(); }

void RunRecorder::openLastRun(std::function<void(const std::filesystem::path&)> open) {
  if (lastRun() != LastRun::Queued) {
    kh::showNotice(
        std::string(lastRun() == LastRun::None
                        ? kh::textKey("This run was not recorded: there is no replay to watch")
                        : kCouldNotSave));
    return;
  }
  kh::storage::whenWritten(kLastRun, [open = std::move(open)](bool ok) {
    if (ok)
      open(lastFile());
    else
      kh::showNotice(std::string(kCouldNotSave));
  });
}

void RunRecorder::awake() {
  kh::registerOrDestroy(instance, this);
  if (instance.get() != this) return;
  gListening = this;
  bestDistance();  // read once, at the start, not at a game over
  kh::engine().setSceneReplaceHook([](const std::string& name) {
    if (gListening) gListening->sceneReplacing(name);
  });
  onBotAction = [](BotAction a) {
    if (gListening) gListening->botAction(a);
  };
  kh::Button::setClickObserver([](kh::Button& b) {
    RunRecorder* r = gListening;
    // Taps come between frames; clicks inside a frame follow from recorded input or calls.
    if (!r || !r->replay_ || r->done_ || kh::engine().inFrame()) return;
    if (ReplayFrame* f = r->frame(kh::engine().frameCount() + 1 - r->base_))
      f->clicks.push_back(objectPath(b.object()));
  });
}

RunRecorder::~RunRecorder() {
  // A duplicate that never took the callbacks must not remove those of the recorder in use.
  if (gListening != this) return;
  gListening = nullptr;
  kh::Button::setClickObserver({});
  onBotAction = {};
  // The engine may already be gone when this runs.
  if (kh::Engine* e = kh::Engine::current()) e->setSceneReplaceHook({});
}

void RunRecorder::sceneReplacing(const std::string& name) {
  daily::sceneStarting(name);
  kh::Engine& e = kh::engine();
  track_.reset(e.time());
  Replay r;
  r.scene = name;
  r.random = kh::random::state();
  r.clock = e.clockState();
  r.profile = captureProfile();
  r.progress = savedProgress();
  r.statics = captureStatics();
  replay_ = std::move(r);
  started_ = false;
  done_ = false;
  base_ = e.frameCount();
}

bool RunRecorder::keeps(uint64_t k) {
  if (replay_ && k > Replay::kMaxFrames) {
    kh::log("This run is too long to keep as a replay");
    replay_.reset();
  }
  return replay_.has_value();
}

ReplayFrame* RunRecorder::frame(uint64_t k) {
  return keeps(k) && k >= 1 ? &replay_->eventsOf(k) : nullptr;
}

void RunRecorder::update() {
  if (!replay_ || done_) return;
  GameplayController* run = GameplayController::instance.get();
  if (!started_) {
    if (!run) {  // not a run's scene
      replay_.reset();
      return;
    }
    started_ = true;
    lastRun() = LastRun::None;
  }
  const uint64_t k = kh::engine().frameCount() - base_;
  if (!keeps(k)) return;
  replay_->addFrameTime(k, kh::engine().lastRealElapsed());
  if (kh::InputFrame input = kh::engine().input().frameState(); !input.empty())
    if (ReplayFrame* f = frame(k)) f->input = std::move(input);
  if (const PlayerScript* p = PlayerScript::instance.get())
    track_.add(kh::engine().time(), p->transform().position().xy());
  if (run && run->isOver()) finish();
}

void RunRecorder::finish() {
  done_ = true;
  GameplayController* run = GameplayController::instance.get();
  if (!run) return;
  replay_->distance = run->score_Count;
  replay_->coins = run->coin_Score_Count;
  replay_->rubies = run->ruby_Score_Count;
  // The replay is formatted off the frame, once for all its files: a long run's file is a few
  // hundred kilobytes of text. The track is a few kilobytes, made now: the next run's ghost
  // reads it as that run's scene loads, and must not wait for the worker to make it.
  auto replay = std::make_shared<Replay>(std::move(*replay_));
  replay_.reset();
  auto text = kh::storage::Contents::madeBy([replay] {
    const std::string t = replayText(*replay);
    return std::vector<uint8_t>(t.begin(), t.end());
  });
  std::shared_ptr<kh::storage::Contents> track;
  const auto trackBytes = [&] {
    if (!track) {
      const std::string t = trackText(track_.finish(replay->distance));
      track = kh::storage::Contents::of(std::vector<uint8_t>(t.begin(), t.end()));
    }
    return track;
  };
  lastRun() = kh::storage::write(kLastRun, text) ? LastRun::Queued : LastRun::Refused;
  // A run slowed by the speed assist is no best run.
  if (!speedassist::currentRunAssisted() && replay->distance > bestDistance()) {
    keptBest().distance = replay->distance;
    kh::storage::write(kBestRun, text);
    kh::storage::write(kept::bestTrack(), trackBytes());
  }
  // The day's best, when this daily run set it.
  if (daily::beats(replay->distance)) {
    kh::storage::write(kept::dailyReplay(*daily::playing()), text);
    kh::storage::write(kept::dailyTrack(*daily::playing()), trackBytes());
  }
}

void RunRecorder::onApplicationPause(bool paused) {
  if (!paused || !replay_ || done_ || kh::engine().inFrame()) return;
  if (!settings::current().pauseOnFocusLoss) return;  // nothing happened to the run
  // Stored among the taps of the coming frame, which keeps its order relative to them.
  if (ReplayFrame* f = frame(kh::engine().frameCount() + 1 - base_))
    f->clicks.push_back(kApplicationPause);
}

void RunRecorder::botAction(BotAction action) {
  if (!replay_ || done_) return;
  // No 1 is added, unlike for taps: the bot acts inside the frame being counted.
  if (ReplayFrame* f = frame(kh::engine().frameCount() - base_)) f->actions.push_back(action);
}

void RunRecorder::adsReady(bool ready) {
  // Answers carry no frame number; the player gives them back in the order they were asked for.
  if (replay_ && !done_) replay_->adsReady.push_back(ready);
}

void RunRecorder::adResult(int result) {
  if (!replay_ || done_) return;
  // A frame holds one result, so a second one in the same frame replaces the first.
  if (ReplayFrame* f = frame(kh::engine().frameCount() - base_)) f->adResult = result;
}

void startRecording(kh::Engine& engine) {
  kh::Object* o = engine.createObject("RunRecorder");
  engine.keepAcrossLoads(*o);
  o->addComponent<RunRecorder>();
}

bool RecordingAds::isReady(std::string_view placement) {
  bool ready = inner_->isReady(placement);
  // Without a recorder the answer just passes through.
  if (RunRecorder* r = gListening) r->adsReady(ready);
  return ready;
}

void RecordingAds::show(std::string_view placement, kh::ads::ShowOptions options) {
  auto callback = std::move(options.resultCallback);
  options.resultCallback = [callback](kh::ads::ShowResult result) {
    // Looks the recorder up when the result arrives, not when the video starts, because it may
    // have gone in between. The result is noted before the game's own callback acts on it.
    if (RunRecorder* r = gListening) r->adResult(int(result));
    if (callback) callback(result);
  };
  inner_->show(placement, std::move(options));
}

namespace {
const kh::Registration<RunRecorder> kRecorder("RunRecorder", [](auto&) {});
// The replays a progress archive carries are read as any replay is before they are imported.
const bool kReplaysChecked = (progress::setReplayCheck([](const std::string& text) {
                                Replay r;
                                return parseReplay(text, r);
                              }),
                              true);
}  // namespace

}  // namespace app
