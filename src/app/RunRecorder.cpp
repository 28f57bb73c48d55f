#include "app/RunRecorder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>

#include "access/SpeedAssist.h"
#include "audio/settings/Settings.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "profile/Nrbf.h"
#include "profile/SaveManager.h"
#include "rewards/DailyCourse.h"
#include "rewards/KeptFiles.h"
#include "rewards/ProgressArchive.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace app {

namespace {

// The level and experience in the progress file, as the run's avatar will start with them.
std::optional<std::pair<int, std::pair<float, float>>> savedProgress() {
  std::string bytes;
  if (!kh::readFile(SaveManager::filePath(), bytes)) return std::nullopt;
  nrbf::DecodeResult r =
      nrbf::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const SaveData* d = r.saveData();
  if (!d || !d->MyPlayerData()) return std::nullopt;
  const PlayerData& p = *d->MyPlayerData();
  return std::make_pair(p.MyLevel(), std::make_pair(p.MyXp(), p.MyMaxXp()));
}

// The distance of the best replay kept, or -1 without a readable one (on the worker: the
// replay's own reading, not the saves' waiting one).
int bestDistance(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replay best;
  if (!in.good() && !in.eof()) return -1;
  if (!parseReplay(text, best).empty()) return -1;
  return best.distance;
}

}  // namespace

std::filesystem::path RunRecorder::lastFile() {
  return kh::persistentDataPath() / "last_run.replay";
}
std::filesystem::path RunRecorder::bestFile() {
  return kh::persistentDataPath() / "best_run.replay";
}

namespace {
RunRecorder* gListening = nullptr;  // the recorder the hooks lead to
}  // namespace

void RunRecorder::awake() {
  kh::registerOrDestroy(instance, this);
  if (instance.get() != this) return;
  gListening = this;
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
  if (gListening != this) return;
  gListening = nullptr;
  kh::Button::setClickObserver({});
  onBotAction = {};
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

ReplayFrame* RunRecorder::frame(uint64_t k) {
  // An hour at 240 frames a second at most; a longer run is not kept.
  constexpr uint64_t kMaxFrames = 60 * 60 * 240;
  if (replay_ && k > kMaxFrames) {
    kh::log("This run is too long to keep as a replay");
    replay_.reset();
  }
  if (!replay_ || k < 1) return nullptr;
  if (replay_->frames.size() < k) replay_->frames.resize(k);
  return &replay_->frames[k - 1];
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
  }
  const uint64_t k = kh::engine().frameCount() - base_;
  if (ReplayFrame* f = frame(k)) {
    f->dt = kh::engine().lastRealElapsed();
    f->input = kh::engine().input().frameState();
  }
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
  // Written off the frame: a long run's file is a few hundred kilobytes of text.
  auto replay = std::make_shared<Replay>(std::move(*replay_));
  auto track = std::make_shared<GhostTrack>(track_.finish(replay->distance));
  replay_.reset();
  const std::filesystem::path last = lastFile(), best = bestFile(), bestTrack = kept::bestTrack();
  // A run slowed by the speed assist is no best run.
  const bool assisted = speedassist::currentRunAssisted();
  // The day's best, when this daily run set it (its paths taken on the frame, as the others).
  std::optional<std::pair<std::filesystem::path, std::filesystem::path>> day;
  if (daily::beats(replay->distance))
    day = {kept::dailyReplay(*daily::playing()), kept::dailyTrack(*daily::playing())};
  kh::runInBackground([replay, track, last, best, bestTrack, day, assisted] {
    const std::string text = replayText(*replay);
    std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!assisted && replay->distance > bestDistance(best)) {
      kh::writeFileAtomic(best, bytes);
      kept::keep(bestTrack, trackText(*track), "ghost of the best run");
    }
    if (day) {
      kept::keep(day->first, text, "daily replay");
      kept::keep(day->second, trackText(*track), "ghost of the daily best");
    }
    if (!kh::writeFileAtomic(last, bytes))
      std::fprintf(stderr, "Cannot write the replay %s\n", last.c_str());
  });
}

void RunRecorder::onApplicationPause(bool paused) {
  if (!paused || !replay_ || done_ || kh::engine().inFrame()) return;
  if (!settings::current().pauseOnFocusLoss) return;  // nothing happened to the run
  if (ReplayFrame* f = frame(kh::engine().frameCount() + 1 - base_))
    f->clicks.push_back(kApplicationPause);
}

void RunRecorder::botAction(BotAction action) {
  if (!replay_ || done_) return;
  if (ReplayFrame* f = frame(kh::engine().frameCount() - base_)) f->actions.push_back(action);
}

void RunRecorder::adsReady(bool ready) {
  if (replay_ && !done_) replay_->adsReady.push_back(ready);
}

void RunRecorder::adResult(int result) {
  if (!replay_ || done_) return;
  if (ReplayFrame* f = frame(kh::engine().frameCount() - base_)) f->adResult = result;
}

void startRecording(kh::Engine& engine) {
  kh::Object* o = engine.createObject("RunRecorder");
  engine.keepAcrossLoads(*o);
  o->addComponent<RunRecorder>();
}

bool RecordingAds::isReady(std::string_view placement) {
  bool ready = inner_->isReady(placement);
  if (RunRecorder* r = gListening) r->adsReady(ready);
  return ready;
}

void RecordingAds::show(std::string_view placement, kh::ads::ShowOptions options) {
  auto callback = std::move(options.resultCallback);
  options.resultCallback = [callback](kh::ads::ShowResult result) {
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
