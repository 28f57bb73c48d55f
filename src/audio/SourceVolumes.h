#pragma once

#include <vector>

#include "platform/Components.h"

// The volumes a scene gave a sound manager's sources, scaled by the player's music or effects
// volume (settings.json). Each source's scene volume is taken when it is added.
class SourceVolumes {
 public:
  void add(const kh::Ref<kh::AudioSource>& source, bool music);
  // Sets each source to its scene volume times the player's volume for its kind.
  void apply() const;

 private:
  struct Entry {
    kh::Ref<kh::AudioSource> source;
    float sceneVolume;
    bool music;
  };
  std::vector<Entry> entries_;
};
