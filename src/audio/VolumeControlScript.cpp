#include "audio/VolumeControlScript.h"

#include "profile/Settings.h"

void VolumeControlScript::start() { audioSrc = object().getComponent<kh::AudioSource>(); }

// The value set by the control, times the player's music volume from the settings.
void VolumeControlScript::update() {
  if (kh::AudioSource* s = audioSrc.get())
    s->volume = musicVolume * settings::current().musicGain();
}

void VolumeControlScript::SetVolume(float vol) { musicVolume = vol; }

// SetVolume takes a value, so it is called from code; the scene sets no field of its own.
namespace {
const kh::Registration<VolumeControlScript> kVolumeControlScript("VolumeControlScript",
                                                                 [](auto&) {});
}  // namespace
