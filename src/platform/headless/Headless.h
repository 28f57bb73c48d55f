#pragma once

#include <cstdint>
#include <functional>

#include "platform/Engine.h"

namespace kh {

// Runs the engine without a window or sound device at a fixed frame time: deterministic for a
// given seed, and as fast as the machine allows.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, double frameTime = 1.0 / 60.0)
      : engine_(engine), frameTime_(frameTime) {}

  // Runs one frame.
  void frame() { engine_.runFrame(frameTime_); }
  // Runs n frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until done() is true or maxFrames have run; returns the frames run.
  int runUntil(const std::function<bool()>& done, int maxFrames);
  // Runs frames covering this many seconds of real time.
  void seconds(double s) { frames(int(s / frameTime_ + 0.5)); }

  double frameTime() const { return frameTime_; }

 private:
  Engine& engine_;
  double frameTime_;
};

}  // namespace kh
