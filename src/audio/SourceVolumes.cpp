#include "audio/SourceVolumes.h"

#include "audio/VolumeControlScript.h"
#include "audio/settings/Settings.h"

void SourceVolumes::add(const kh::Ref<kh::AudioSource>& source, bool music) {
  kh::AudioSource* s = source.get();
  // A source with a volume control of its own follows that control alone.
  if (!s || s->object().getComponent<VolumeControlScript>()) return;
  entries_.push_back({source, s->volume, music});
}

void SourceVolumes::apply() const {
  const Settings& s = settings::current();
  for (const Entry& e : entries_)
    if (kh::AudioSource* src = e.source.get())
      src->volume = e.sceneVolume * (e.music ? s.musicGain() : s.effectsGain());
}
