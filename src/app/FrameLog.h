#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace app {

// Frame times of a windowed run (--frame-log FILE): per frame the game's own work (events,
// the engine's frame, drawing; not the wait for the display) by the wall clock and as the
// thread's processor time, the time from the previous frame and the physics steps run.
// Written as text lines when the log closes.
class FrameLog {
 public:
  struct Frame {
    double work = 0;      // seconds of the game's own work (wall clock)
    double cpu = 0;       // of which the thread ran (not counting time the system gave away)
    double interval = 0;  // seconds since the previous frame began
    int steps = 0;        // physics steps
    bool load = false;    // a scene replaced the world in this frame (its resources decoded)
  };

  explicit FrameLog(std::string file) : file_(std::move(file)) {}
  void add(const Frame& f) { frames_.push_back(f); }
  // Writes the file and returns the summary line (worst, 99th percentile, median work and
  // the mean frame rate, over the frames without a scene load; the loads' worst apart);
  // empty with no frames.
  std::string close();
  bool empty() const { return frames_.empty(); }

  // The summary of a set of frames (for tests and the log).
  static std::string summary(const std::vector<Frame>& frames);
  // The calling thread's processor time in seconds.
  static double threadSeconds();

 private:
  std::string file_;
  std::vector<Frame> frames_;
};

}  // namespace app
