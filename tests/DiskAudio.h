#pragma once

// The game's sound device on SDL's disk driver, which writes the mix (16-bit stereo 44.1 kHz)
// to a file in real time.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/audio/MixerDevice.h"

namespace test {

inline std::unique_ptr<kh::AudioDevice> diskMixerDevice(const std::filesystem::path& mix) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
  auto device = kh::createMixerDevice();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  return device;
}

}  // namespace test
