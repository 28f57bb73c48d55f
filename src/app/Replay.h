#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace app {

const char* botActionName(BotAction a);

// Among a frame's taps: the application went to the background (the run paused itself).
inline constexpr const char* kApplicationPause = "@pause";

// What happened in one frame of a recorded run, numbered from 1 (the first frame after the
// run's scene load): its taps come before it, in order, with kApplicationPause among them.
// Only frames with something in them are kept.
struct ReplayFrame {
  uint64_t number = 0;
  kh::InputFrame input;             // what the input said
  std::vector<std::string> clicks;  // buttons tapped before the frame (object paths)
  std::vector<BotAction> actions;   // the bot's calls during the frame
  int adResult = -1;                // a video result delivered in the frame (-1: none)
  bool empty() const { return input.empty() && clicks.empty() && actions.empty() && adResult < 0; }
};

// A run of frames that ran with the same real elapsed time.
struct FrameTimes {
  uint64_t count = 0;
  double seconds = 0;
};

// A recorded run: enough to play it again frame for frame. Stored as a small text file
// (ReplayFile.h). Memory grows with what happened, not with the frames: the frame times are
// run-length coded and only frames with input, taps, calls or a video result are kept.
struct Replay {
  // 2: the bot's "decline" is the player's "No thanks" (the offer slides out before the
  // results open), so a version 1 run with a declined offer would not play back the same.
  static constexpr int kVersion = 2;
  // An hour at 240 frames a second: a longer run is not kept.
  static constexpr uint64_t kMaxFrames = 60 * 60 * 240;
  std::string scene;
  kh::random::State random;  // the seed and the draws made since
  kh::Engine::ClockState clock;
  std::vector<std::pair<std::string, std::string>> profile;         // the loadout and the profile
  std::optional<std::pair<int, std::pair<float, float>>> progress;  // level, XP, max XP
  std::vector<std::pair<std::string, double>> statics;  // the run's shared counters and flags
  std::vector<bool> adsReady;                           // the video service's answers, in order
  int distance = 0, coins = 0, rubies = 0;              // the results the run reached
  uint64_t frameCount = 0;
  std::vector<FrameTimes> times;    // every frame's time, in order
  std::vector<ReplayFrame> events;  // the frames with something in them, in order

  // The frame's time comes next: frame number frameCount + 1 (a gap ran with no time).
  void addFrameTime(uint64_t frame, double seconds);
  // The events of frame k, made when it has none yet.
  ReplayFrame& eventsOf(uint64_t k);
  // The events of frame k, or null.
  const ReplayFrame* eventsAt(uint64_t k) const;
};

// Walks a replay's frames in order: each one's time and its events (null for none).
class ReplayCursor {
 public:
  explicit ReplayCursor(const Replay& replay) : replay_(replay) {}
  // The next frame; false after the last one.
  bool next(double& seconds, const ReplayFrame*& events);

 private:
  const Replay& replay_;
  uint64_t frame_ = 0;
  size_t run_ = 0, event_ = 0;
  uint64_t inRun_ = 0;
};

// The path of an object from its root ("Canvas/PausePanel/Resume"), and back (null if gone).
std::string objectPath(const kh::Object& o);
kh::Object* findByPath(kh::Engine& engine, const std::string& path);

// The shared state of a run outside its objects (static fields of the game's classes).
std::vector<std::pair<std::string, double>> captureStatics();
void restoreStatics(const std::vector<std::pair<std::string, double>>& statics);

// The profile's fields (the loadout, unlocks, balances and switches) as text, and back.
std::vector<std::pair<std::string, std::string>> captureProfile();
void restoreProfile(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace app
