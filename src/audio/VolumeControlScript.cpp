#include "audio/VolumeControlScript.h"

void VolumeControlScript::start() { audioSrc = object().getComponent<kh::AudioSource>(); }

void VolumeControlScript::update() {
  if (kh::AudioSource* s = audioSrc.get()) s->volume = musicVolume;
}

void VolumeControlScript::SetVolume(float vol) { musicVolume = vol; }

// The scene sets no field of its own; a control's change event calls SetVolume with its value.
namespace {
const kh::Registration<VolumeControlScript> kVolumeControlScript(
    "VolumeControlScript", [](auto& c) { c.op("SetVolume", &VolumeControlScript::SetVolume); });
}  // namespace
