#pragma once

// The placeholder sounds by resource path.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Sound {
  std::string path;  // resource path, without ".wav"
  std::vector<int16_t> samples;
};

constexpr int kSampleRate = 22050;

void addSounds(std::vector<Sound>& out);

}  // namespace assetgen
