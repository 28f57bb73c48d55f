#pragma once

// The last stage of the mix. The mixer sums its voices at a quarter of their level (room for
// four full-scale voices at once before its own sum clips); the limiter brings the sum back up
// and, where that would pass the ceiling, turns it down at once and back up over a short
// release, so the output never reaches full scale. Free of SDL: it works on 16-bit samples.

#include <cstddef>
#include <cstdint>

namespace kh {

class Limiter {
 public:
  // makeup: the gain that undoes the mixer's reduction; ceiling: the highest output level (a
  // fraction of full scale); releaseSeconds: how fast the gain recovers after a loud moment.
  Limiter(float makeup, float ceiling, float releaseSeconds, int rate);
  // Processes interleaved frames of `channels` samples in place; all channels share one gain.
  void process(int16_t* samples, size_t frames, int channels);
  // The gain now (1: not limiting), for tests.
  float gain() const { return gain_; }

 private:
  float makeup_, ceiling_, recover_;
  float gain_ = 1;
};

}  // namespace kh
