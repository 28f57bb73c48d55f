#include "audio/VolumeControlScript.h"


void VolumeControlScript::awake() {
  audioSrc = object().getComponent<kh::AudioSource>();
  if (kh::AudioSource* s = audioSrc.get()) mixLevel = s->volume;
}

// The control's value (the settings panel's music slider: the player's music volume, 0..1)
// scales the source's own level in the mix.
void VolumeControlScript::update() {
  if (kh::AudioSource* s = audioSrc.get()) s->volume = musicVolume * mixLevel;
}

void VolumeControlScript::SetVolume(float vol) { musicVolume = vol; }

// The scene sets no field of its own; a control's change event calls SetVolume with its value.
namespace {
const kh::Registration<VolumeControlScript> kVolumeControlScript(
    "VolumeControlScript", [](auto& c) { c.op("SetVolume", &VolumeControlScript::SetVolume); });
}  // namespace
