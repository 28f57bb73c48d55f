#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"

// A simple music starter: plays its own object's audio source 1 s after the scene starts,
// whatever the sound switches say, and lets time run again.
class AudioGamePlay : public kh::Behaviour {
 public:
  static inline kh::Ref<AudioGamePlay> instance;

  void awake() override;
  void start() override;

  void MakeInstance();

 private:
  kh::Ref<kh::AudioSource> gameplayAudio;
};
