/*
 * Amplifies interleaved 16-bit samples by a makeup gain and turns them down where a frame would
 * pass the ceiling, carrying gain_ over from one call to the next.
 */
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace kh {

Limiter::Limiter(float makeup, float ceiling, float releaseSeconds, int rate)
    : makeup_(makeup),
      ceiling_(ceiling * 32767.0f),
      recover_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * float(rate)))) {}

void Limiter::process(int16_t* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    int16_t* frame = samples + f * size_t(channels);
    float loudest = 0;
    for (int c = 0; c < channels; ++c)
      loudest = std::max(loudest, std::abs(float(frame[c])) * makeup_);
    // Down at once to what this frame allows, back up smoothly after.
    float allowed = loudest > ceiling_ ? ceiling_ / loudest : 1.0f;
    // With makeup 2, ceiling_ 16000 and a peak of 10000, loudest is 20000 and the gain drops to
    // 0.8 at once.
    gain_ = allowed < gain_ ? allowed : gain_ + (1.0f - gain_) * recover_;
    gain_ = std::min(gain_, allowed);
    float g = makeup_ * gain_;
    for (int c = 0; c < channels; ++c)
      frame[c] =
          int16_t(std::clamp(std::lround(float(frame[c]) * g), -long(ceiling_), long(ceiling_)));
  }
}

}  // namespace kh
