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

// One frame of a recorded run, numbered from 1 (the first frame after the run's scene load).
// Its taps come before it, in order, with kApplicationPause among them.
struct ReplayFrame {
  double dt = 0;                    // the real elapsed time the frame ran with
  kh::InputFrame input;             // what the input said
  std::vector<std::string> clicks;  // buttons tapped before the frame (object paths)
  std::vector<BotAction> actions;   // the bot's calls during the frame
  int adResult = -1;                // a video result delivered in the frame (-1: none)
};

// A recorded run: enough to play it again frame for frame. Stored as a small text file with a
// version, a checksum at the end, and the floating-point values written exactly.
struct Replay {
  // 2: the bot's "decline" is the player's "No thanks" (the offer slides out before the
  // results open), so a version 1 run with a declined offer would not play back the same.
  static constexpr int kVersion = 2;
  std::string scene;
  kh::random::State random;  // the seed and the draws made since
  kh::Engine::ClockState clock;
  std::vector<std::pair<std::string, std::string>> profile;         // the loadout and the profile
  std::optional<std::pair<int, std::pair<float, float>>> progress;  // level, XP, max XP
  std::vector<std::pair<std::string, double>> statics;  // the run's shared counters and flags
  std::vector<bool> adsReady;                           // the video service's answers, in order
  int distance = 0, coins = 0, rubies = 0;              // the results the run reached
  std::vector<ReplayFrame> frames;
};

std::string replayText(const Replay& replay);
// Reads a replay; returns "" or what is wrong with the text ("not a replay", "damaged").
std::string parseReplay(const std::string& text, Replay& out);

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
