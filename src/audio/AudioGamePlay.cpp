#include "audio/AudioGamePlay.h"

#include "platform/Engine.h"

void AudioGamePlay::awake() {
  MakeInstance();
  kh::Time::setTimeScale(1);
}

// A later starter is neither registered nor destroyed: it still plays its own source.
void AudioGamePlay::MakeInstance() { kh::registerOrStay(instance, this); }

void AudioGamePlay::start() {
  gameplayAudio = object().getComponent<kh::AudioSource>();
  if (kh::AudioSource* s = gameplayAudio.get()) s->playDelayed(1.0f);
}

namespace {
const kh::Registration<AudioGamePlay> kAudioGamePlay("AudioGamePlay", [](auto&) {});
}  // namespace
