#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace app {

// Frame times of a windowed run (--frame-log FILE): per frame the game's own work (events,
// the engine's frame, drawing; not the wait for the display), the time from the previous
// frame, the physics steps run and the processor time the loop's thread used (on a busy machine
// the work can take longer than that). Written as text lines when the log closes.
class FrameLog {
 public:
  struct Frame {
    double work = 0;      // seconds of the game's own work
    double interval = 0;  // seconds since the previous frame began
    int steps = 0;        // physics steps
    bool load = false;    // a scene load ran a stage or replaced the world (its resources decoded)
    double cpu = 0;       // seconds of processor time the frame loop's thread used in it
    bool storageWait = false;  // the frame waited for the storage service's worker
  };
  // The processor time used by the calling thread so far (0 where the system cannot tell):
  // a frame's work beyond it is time the system gave to other programs.
  static double threadCpuSeconds();

  explicit FrameLog(std::string file) : file_(std::move(file)) {}
  void add(const Frame& f) { frames_.push_back(f); }
  // Writes the file and returns the summary line (worst, 99th percentile and median work, the
  // worst and 99th percentile processor time, the mean frame rate, over the frames that load
  // nothing; the loading frames' worst apart; the frames that waited for storage); empty with
  // no frames.
  std::string close();
  bool empty() const { return frames_.empty(); }

  // The summary of a set of frames (for tests and the log).
  static std::string summary(const std::vector<Frame>& frames);

 private:
  std::string file_;
  std::vector<Frame> frames_;
};

}  // namespace app
