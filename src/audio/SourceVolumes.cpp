#include "audio/SourceVolumes.h"

#include "profile/Settings.h"

void SourceVolumes::add(const kh::Ref<kh::AudioSource>& source, bool music) {
  if (kh::AudioSource* s = source.get()) entries_.push_back({source, s->volume, music});
}

void SourceVolumes::apply() const {
  const Settings& s = settings::current();
  for (const Entry& e : entries_)
    if (kh::AudioSource* src = e.source.get())
      src->volume = e.sceneVolume * (e.music ? s.musicGain() : s.effectsGain());
}
