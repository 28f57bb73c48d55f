#pragma once

// The placeholder assets by resource path.

#include <cstdint>
#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

struct Sprite {
  std::string path;  // resource path, without ".png"
  Picture picture;
};

struct Sound {
  std::string path;  // resource path, without ".wav"
  std::vector<int16_t> samples;
};

constexpr int kSampleRate = 22050;

void addSprites(std::vector<Sprite>& out);
void addSounds(std::vector<Sound>& out);
// The menus' and HUD's icons and switches; skips paths already drawn.
void addUiExtras(std::vector<Sprite>& out);

}  // namespace assetgen
