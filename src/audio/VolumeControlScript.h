#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"

// Drives the volume of its own object's audio source from a value a control sets. The source stays silent until SetVolume is first called: the
// volume starts at 0 and is applied every frame.
class VolumeControlScript : public kh::Behaviour {
 public:
  void awake() override;
  void update() override;

  // Takes effect at the next frame.
  void SetVolume(float vol);

 private:
  kh::Ref<kh::AudioSource> audioSrc;
  float musicVolume = 0;
  float mixLevel = 1;  // the source's volume as the scene sets it
};
