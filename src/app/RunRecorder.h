#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/Replay.h"
#include "platform/Ads.h"
#include "platform/Behaviour.h"
#include "rewards/GhostTrack.h"

namespace app {

// Records every run as a replay: at the scene load that starts it, where the random
// generator, the clocks, the profile, the progress and the shared counters stand; then each
// frame's time, input, taps, the bot's calls and the video results, and the ninja's track for
// a later ghost. At game over the run is written beside the saves as "last_run.replay", as
// "best_run.replay" (with "best_run.track") when it went further than the best one kept (its
// distance is read once, when the recorder starts; a damaged best replay is moved aside), and
// a daily run that set the day's best as "daily_DATE.replay" and ".track". A run slowed by the
// speed assist is no best run. A daily course's seed is set before the start is noted, so its
// replay starts from it. Recording changes nothing in the run.
class RunRecorder : public kh::Behaviour {
 public:
  static inline kh::Ref<RunRecorder> instance;

  ~RunRecorder() override;
  void awake() override;
  void update() override;
  // The application went to the background: the run pauses itself (kept for the replay).
  void onApplicationPause(bool paused) override;

  // The bot made a call in this frame.
  void botAction(BotAction action);
  // The video service answered is-ready / delivered a result (from the recording service).
  void adsReady(bool ready);
  void adResult(int result);

  static std::filesystem::path lastFile();
  static std::filesystem::path bestFile();
  // The replay of the run that ended last, once it is on disk: open is called with its path
  // (on the frame loop); without one, the player is told why.
  static void openLastRun(std::function<void(const std::filesystem::path&)> open);

 private:
  void sceneReplacing(const std::string& name);
  void finish();
  // Whether the run is still recorded at frame k (a run too long to keep is dropped).
  bool keeps(uint64_t k);
  // The events of frame k of the run, or null (not recording, or the run is too long to keep).
  ReplayFrame* frame(uint64_t k);

  std::optional<Replay> replay_;  // the run being recorded
  TrackRecorder track_;
  bool started_ = false;  // its scene is in and holds a run
  bool done_ = false;
  uint64_t base_ = 0;  // the engine's frame count at the run's scene load
};

// Records every run from now on (started after the bot, so that the bot's calls land in the
// frame they are made).
void startRecording(kh::Engine& engine);

// The video service seen by the recorder: answers and results pass through unchanged.
class RecordingAds : public kh::ads::Service {
 public:
  explicit RecordingAds(std::unique_ptr<kh::ads::Service> inner) : inner_(std::move(inner)) {}
  bool isReady(std::string_view placement) override;
  void show(std::string_view placement, kh::ads::ShowOptions options) override;
  void tick(kh::Engine& engine) override { inner_->tick(engine); }
  void engineClosing(kh::Engine& engine) override { inner_->engineClosing(engine); }

 private:
  std::unique_ptr<kh::ads::Service> inner_;
};

}  // namespace app
