#pragma once

#include <functional>
#include <string>

#include "app/Replay.h"
#include "platform/Engine.h"

namespace app {

// Plays a recorded run in an engine, frame by frame, with nothing but the recording driving it:
// the bot's calls, the taps, the input and the video results come from the replay. One at a
// time; the replay must outlive it. Used by the replay viewer, headless replays and the
// replay checker.
// Whether the replay file can be played by this build: "" or one line for the player that says
// why not ("Cannot play NAME: damaged (the checksum does not match)").
std::string replayFileProblem(const std::string& file);

class ReplayRun {
 public:
  explicit ReplayRun(const Replay& replay);
  ~ReplayRun();
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  // Puts the engine where the recorded run began (the progress file written into the current
  // data folder, the loading scene's kept objects, the generator, the counters, the clocks),
  // then loads the run's scene; returns "" or what failed. keep adds objects of the viewer's
  // own beside the kept ones (its overlay), before their first frame.
  std::string setUp(kh::Engine& engine, const std::function<void(kh::Engine&)>& keep = {});
  // Before a frame: the recorded input instead of any real one, and the recorded taps (events:
  // the frame's, null for a frame with none).
  void prepareFrame(kh::Engine& engine, const ReplayFrame* events);
  // Plays every recorded frame, headless.
  void playAll(kh::Engine& engine);
  // Whether the run ended with the recorded results.
  bool asRecorded() const;
  // One line for the player: the replay verifies (with its results), or what it reached
  // against what was recorded.
  std::string verdict() const;
  // Prints the results reached (and the recorded ones when they differ); 0 when they are the
  // recorded ones, else 1.
  int report() const;

 private:
  const Replay& replay_;
};

// How long a recording being watched has only waited (its player at the start prompt, on the
// continue offer, under "Get ready", on the pause panel): a viewer shows the first moments of a
// wait and skips the rest.
class ReplayWaiting {
 public:
  // After a frame: true while the recording waits and the first moments of the wait were shown.
  bool skip(const kh::Engine& engine, double dt);

 private:
  double heldFor_ = 0;
};

}  // namespace app
