#include "audio/VolumeControlScript.h"

void VolumeControlScript::start() { audioSrc = object().getComponent<kh::AudioSource>(); }

void VolumeControlScript::update() {
  if (kh::AudioSource* s = audioSrc.get()) s->volume = musicVolume;
}

void VolumeControlScript::SetVolume(float vol) { musicVolume = vol; }

// SetVolume takes a value, so it is called from code; the scene sets no field of its own.
namespace {
const kh::Registration<VolumeControlScript> kVolumeControlScript("VolumeControlScript",
                                                                 [](auto&) {});
}  // namespace
