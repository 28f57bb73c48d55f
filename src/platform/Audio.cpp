/*
 * Keeps the playing state of audio sources and passes the sound itself to a replaceable device.
 * Positions and delays are counted from unscaled frame time, so clips start, pause and end in the
 * same way when there is no device and voices are -1. Calls on a source change its state at once,
 * and the system's tick() moves it on from the following frame. Sources register when attached,
 * and removal leaves a null slot that tick() clears after its loop.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

namespace kh {

namespace {

// A clip counts as ended this close to its length (float sums of frame times drift).
constexpr float kEndSlack = 1e-4f;

// Start times are kept as frame numbers, so that the tick of the starting frame does not count
// time from before the sound began.
uint64_t currentFrame() {
  Engine* e = Engine::current();
  return e ? e->frameCount() : 0;
}

}  // namespace

// ---- AudioSource ----

void AudioSource::attached() {
  if (Engine* e = Engine::current()) {
    system_ = &e->audio();
    system_->add(*this);
  }
}

AudioSource::~AudioSource() {
  if (!system_) return;
  // Voices must end while the device can still be reached through the system.
  endVoices(true);
  system_->remove(*this);
}

bool AudioSource::canPlay() const {
  return object().activeInHierarchy() && !object().destroyPending();
}

// Runs once, when the object is first live and active. The public calls run it first, so
// playOnAwake takes effect before the call's own change.
void AudioSource::wake() {
  if (awoken_ || !system_ || !system_->engine_.isLive(object()) || !object().activeInHierarchy())
    return;
  // Set before play(), which calls wake() again and would otherwise recurse.
  awoken_ = true;
  wasActive_ = true;
  if (playOnAwake) play();
}

// Ends the main clip's voice, and the one-shots only on request: a restart of the clip lets them
// ring on, while stop() silences all.
void AudioSource::endVoices(bool oneShotsToo) {
  AudioDevice* device = system_ ? system_->device() : nullptr;
  if (device && channel_ >= 0) device->stop(channel_);
  channel_ = -1;
  if (!oneShotsToo) return;
  for (OneShot& o : oneShots_)
    if (device && o.voice >= 0) device->stop(o.voice);
  oneShots_.clear();
}

void AudioSource::startVoice() {
  AudioDevice* device = system_ ? system_->device() : nullptr;
  channel_ = device ? device->play(*current_, volume, loop) : -1;
  // Remembers what the voice was started with, so advance() can tell when loop or volume has
  // changed since.
  voiceLoops_ = loop;
  appliedVolume_ = volume;
}

void AudioSource::resumeOneShots() {
  AudioDevice* device = system_ ? system_->device() : nullptr;
  for (OneShot& o : oneShots_) {
    if (!o.held) continue;
    o.held = false;
    if (device && o.voice >= 0) device->resume(o.voice);
  }
}

void AudioSource::play() {
  wake();
  if (!clip || !canPlay()) return;
  AudioDevice* device = system_ ? system_->device() : nullptr;
  resumeOneShots();
  // A paused clip, or one waiting to resume after a delay, goes on from its place now.
  bool place =
      (state_ == State::Paused && pausedClip_) || (state_ == State::Scheduled && resumeAfterDelay_);
  // The place counts only for the same clip; a clip changed during the pause starts from the
  // beginning.
  if (place && current_ == clip) {
    if (device && channel_ >= 0) device->resume(channel_);
    state_ = State::Playing;
    delay_ = 0;
    resumeAfterDelay_ = false;
    since_ = currentFrame();
    return;
  }
  endVoices(false);
  current_ = clip;
  state_ = State::Playing;
  position_ = 0;
  delay_ = 0;
  resumeAfterDelay_ = false;
  since_ = currentFrame();
  startVoice();
}

void AudioSource::playDelayed(float seconds) {
  wake();
  if (!clip || !canPlay()) return;
  // Written as a negation so that NaN, like zero and negative delays, plays at once.
  if (!(seconds > 0)) {
    play();
    return;
  }
  bool resume = state_ == State::Paused && pausedClip_ && current_ == clip;
  if (!resume) {
    // A fresh delayed start silences the old clip now, not when the delay ends; a resume keeps its
    // paused voice.
    endVoices(false);
    current_ = clip;
    position_ = 0;
  }
  resumeAfterDelay_ = resume;
  state_ = State::Scheduled;
  delay_ = seconds;
  since_ = currentFrame();
}

void AudioSource::stop() {
  wake();
  endVoices(true);
  state_ = State::Stopped;
  position_ = 0;
  delay_ = 0;
  resumeAfterDelay_ = false;
  pausedClip_ = false;
}

void AudioSource::pause() {
  wake();
  AudioDevice* device = system_ ? system_->device() : nullptr;
  if (state_ == State::Playing && device && channel_ >= 0) device->pause(channel_);
  for (OneShot& o : oneShots_) {
    // Copies already held are skipped, so a second pause() does not pause their voices again.
    if (o.held) continue;
    o.held = true;
    if (device && o.voice >= 0) device->pause(o.voice);
  }
  if (state_ == State::Playing || state_ == State::Scheduled) {
    // A scheduled fresh start has no place yet: play then starts it from the beginning. A
    // scheduled resume keeps the place it was to resume.
    pausedClip_ = state_ == State::Playing || resumeAfterDelay_;
    delay_ = 0;
    resumeAfterDelay_ = false;
    state_ = State::Paused;
  } else if (state_ == State::Stopped && !oneShots_.empty()) {
    pausedClip_ = false;  // only the copies were sounding
    state_ = State::Paused;
  }
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
  wake();
  if (!c || !canPlay()) return;
  AudioDevice* device = system_ ? system_->device() : nullptr;
  float v = volume * volumeScale;
  int voice = device ? device->play(*c, v, false) : -1;
  // Stores the scale, not the product, so a later change of the source's volume can be applied:
  // scale 0.5 at volume 0.8 gives 0.4.
  oneShots_.push_back({c, volumeScale, 0, voice, currentFrame()});
}

// ---- AudioSystem ----

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system, so their links are cleared and their destructors then skip it.
  for (AudioSource* s : sources_)
    if (s) {
      s->endVoices(true);
      s->system_ = nullptr;
    }
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
  for (AudioSource* s : sources_) {
    if (!s) continue;
    // Voice numbers belong to the old device, so they are stopped and reset before it is replaced.
    s->endVoices(false);
    for (auto& o : s->oneShots_) {
      if (device_ && o.voice >= 0) device_->stop(o.voice);
      o.voice = -1;
    }
  }
  device_ = std::move(device);
}

size_t AudioSystem::sourceCount() const { return sources_.size() - holes_; }

void AudioSystem::add(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::remove(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  *it = nullptr;
  ++holes_;
}

float AudioSystem::lengthOf(const ClipAsset& clip) const {
  float l = device_ ? device_->length(clip) : -1.0f;
  // Without a positive length from the device, the clip's own length is used.
  return l > 0 ? l : clip.length;
}

void AudioSystem::sceneReplaced(Engine&) {
  if (!device_) return;
  for (const ClipRef& clip : loadedClips()) device_->preload(*clip);
}

void AudioSystem::tick(Engine& engine) {
  float dt = engine.unscaledDeltaTime();
  uint64_t frame = engine.frameCount();
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i];
    if (!s || !engine.isLive(s->object())) continue;
    // Has to run before the activity check below: it sets wasActive_, so a first playOnAwake is
    // not started a second time.
    s->wake();
    bool active = s->object().activeInHierarchy();
    if (!active) {
      // A source on a deactivated object falls silent, as if stopped.
      if (s->wasActive_) {
        s->wasActive_ = false;
        s->stop();
      }
      continue;
    }
    // The object was switched off and on again, so playOnAwake starts the clip anew.
    if (!s->wasActive_) {
      s->wasActive_ = true;
      if (s->playOnAwake) s->play();
    }
    advance(*s, dt, frame);
  }
  if (holes_ > 0) {
    std::erase(sources_, nullptr);
    holes_ = 0;
  }
}

void AudioSystem::advance(AudioSource& s, float dt, uint64_t frame) {
  using State = AudioSource::State;
  if (s.volume != s.appliedVolume_ && device_) {
    // Reaches sounds already playing; each copy gets the new volume times its own scale.
    if (s.channel_ >= 0) device_->setVolume(s.channel_, s.volume);
    for (auto& o : s.oneShots_)
      if (o.voice >= 0) device_->setVolume(o.voice, s.volume * o.volume);
  }
  s.appliedVolume_ = s.volume;

  if (s.state_ == State::Scheduled && frame != s.since_) {
    s.delay_ -= dt;
    if (s.delay_ <= kEndSlack) {
      s.delay_ = 0;
      s.state_ = State::Playing;
      s.since_ = frame;
      if (s.resumeAfterDelay_) {
        if (device_ && s.channel_ >= 0) device_->resume(s.channel_);
      } else {
        s.startVoice();
      }
      s.resumeAfterDelay_ = false;
      // Copies held by the earlier pause go on together with the clip.
      s.resumeOneShots();
    }
  } else if (s.state_ == State::Playing && frame != s.since_ && s.current_) {
    float length = lengthOf(*s.current_);
    s.position_ += dt;
    if (s.position_ >= length - kEndSlack) {
      if (s.loop) {
        // Keeps the overshoot: with length 2, position 2.03 becomes 0.03. A position of 1.99995
        // counts as ended but is not wrapped by fmod, so the next line sets it to 0.
        s.position_ = std::fmod(s.position_, length);
        if (s.position_ >= length - kEndSlack) s.position_ = 0;
        // A voice started without looping ends with the pass; start the next one.
        if (!s.voiceLoops_) {
          if (device_ && s.channel_ >= 0) device_->release(s.channel_);
          s.startVoice();
        }
      } else {
        if (device_ && s.channel_ >= 0) device_->release(s.channel_);
        s.channel_ = -1;
        s.state_ = State::Stopped;
        s.position_ = 0;
      }
    }
  }

  // Copies keep their own time, apart from the main clip's state, and stand still while held.
  for (auto& o : s.oneShots_)
    if (frame != o.since && !o.held) o.position += dt;
  std::erase_if(s.oneShots_, [&](const AudioSource::OneShot& o) {
    if (o.position < lengthOf(*o.clip) - kEndSlack) return false;
    // The voice is given back before its entry, the only holder of the number, is erased.
    if (device_ && o.voice >= 0) device_->release(o.voice);
    return true;
  });
}

}  // namespace kh
