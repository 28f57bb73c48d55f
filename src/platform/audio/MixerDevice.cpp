#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/QuietStderr.h"
#include "platform/Services.h"
#include "platform/audio/Limiter.h"

namespace kh {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz
// Voices are mixed at a quarter of their level and the limiter brings the sum back up, never
// past 89 % of full scale (-1 dB).
constexpr float kMixGain = 0.25f;
constexpr float kCeiling = 0.89f;
constexpr float kRelease = 0.08f;

int mixerVolume(float volume) {
  if (!(volume > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, int(volume * kMixGain * MIX_MAX_VOLUME + 0.5f));
}

// The mixer is process-wide, and so is its last stage.
std::unique_ptr<Limiter> limiter;

void limitMix(void*, Uint8* stream, int bytes) {
  if (limiter) limiter->process(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4, 2);
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(Music music) {
  static bool reported = false;
  auto fail = [](const char* what) {
    if (!reported) log(std::string("Audio: no sound device (") + what + "); running silently");
    reported = true;
    return nullptr;
  };
  bool started = false, opened = false;
  {
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started) {
      Mix_Init(MIX_INIT_OGG);  // .ogg clips; without it they fail to load one by one
      opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0;
    }
  }
  if (!started) return fail(SDL_GetError());
  if (!opened) {
    // SDL's audio stays started: stopping it now waits up to 100 ms for its device-watching
    // thread, at start-up. SDL_Quit stops it at exit.
    std::string error = Mix_GetError();
    Mix_Quit();
    return fail(error.c_str());
  }
  std::unique_ptr<MixerDevice> device(new MixerDevice());
  device->music_ = music;
  Uint16 format = 0;
  if (Mix_QuerySpec(&device->frequency_, &format, &device->outputChannels_))
    device->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_AllocateChannels(kFirstChannels);
  device->channels_.assign(kFirstChannels, Use::Free);
  device->loops_.assign(kFirstChannels, false);
  if (format == AUDIO_S16SYS && device->outputChannels_ == 2) {
    limiter = std::make_unique<Limiter>(1.0f / kMixGain, kCeiling, kRelease, device->frequency_);
    Mix_SetPostMix(limitMix, nullptr);
  } else {
    log("Audio: the output is not 16-bit stereo; mixing without the limiter");
  }
  return device;
}

MixerDevice::~MixerDevice() {
  closing_ = true;
  for (std::thread& w : workers_) w.join();
  flushLog();
  stopStream();
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  limiter.reset();
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A voice keeps its channel until the audio system stops or releases it, and a released one
// until the mixer has played it out, so no sound is cut or taken over behind anyone's back.
int MixerDevice::freeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i] == Use::Draining && !Mix_Playing(int(i))) channels_[i] = Use::Free;
    if (channels_[i] == Use::Free) return int(i);
  }
  size_t first = channels_.size();
  Mix_AllocateChannels(int(first * 2));
  channels_.resize(first * 2, Use::Free);
  loops_.resize(first * 2, false);
  return int(first);
}

int MixerDevice::effectsSounding() const {
  int n = 0;
  for (size_t i = 0; i < channels_.size(); ++i)
    n += channels_[i] != Use::Free && !loops_[i] && Mix_Playing(int(i));
  return n;
}

int MixerDevice::play(const ClipAsset& clip, float volume, bool loop) {
  flushLog();
  const std::string file = clip.file.string();
  if (streams(file, loop)) return playStream(file, volume);
  Mix_Chunk* c = nullptr;
  bool later = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = chunks_.find(file); it != chunks_.end()) {
      if (!it->second) return -1;
      c = it->second;
    } else {
      later = decodesLater(file);
    }
  }
  if (!c && !later && !(c = chunk(clip))) return -1;
  // A crowd of effects at once is noise, and the sum clips: the ones past the limit are left out.
  if (!loop && effectsSounding() >= kMaxEffects) return -1;
  int channel = freeChannel();
  Mix_Volume(channel, mixerVolume(volume));
  if (later) {
    // Wait for the decoding (starting it if it is not under way), unless it just finished.
    std::lock_guard lock(mutex_);
    if (auto it = chunks_.find(file); it != chunks_.end()) {
      if (!(c = it->second)) return -1;
    } else {
      waiting_[channel] = {file, loop, false};
      if (decoding_.insert(file).second) workers_.emplace_back(&MixerDevice::decode, this, file);
    }
  }
  if (c && Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return -1;
  channels_[size_t(channel)] = Use::Voice;
  loops_[size_t(channel)] = loop;
  return channel;
}

void MixerDevice::stop(int voice) {
  if (streaming(voice)) stopStream();
  if (!owns(voice)) return;
  {
    std::lock_guard lock(mutex_);
    waiting_.erase(voice);
  }
  Mix_HaltChannel(voice);
  channels_[size_t(voice)] = Use::Free;
}

void MixerDevice::release(int voice) {
  if (streaming(voice)) stopStream();
  if (!owns(voice)) return;
  {
    std::lock_guard lock(mutex_);
    waiting_.erase(voice);
  }
  channels_[size_t(voice)] = Use::Draining;
}

void MixerDevice::pause(int voice) {
  if (streaming(voice)) Mix_PauseMusic();
  if (!owns(voice)) return;
  std::lock_guard lock(mutex_);
  if (auto it = waiting_.find(voice); it != waiting_.end())
    it->second.paused = true;
  else
    Mix_Pause(voice);
}

void MixerDevice::resume(int voice) {
  if (streaming(voice)) Mix_ResumeMusic();
  if (!owns(voice)) return;
  std::lock_guard lock(mutex_);
  if (auto it = waiting_.find(voice); it != waiting_.end())
    it->second.paused = false;
  else
    Mix_Resume(voice);
}

void MixerDevice::setVolume(int voice, float volume) {
  if (streaming(voice)) Mix_VolumeMusic(mixerVolume(volume));
  if (owns(voice)) Mix_Volume(voice, mixerVolume(volume));
}

bool MixerDevice::streams(const std::string& file, bool loop) const {
  return music_ == Music::Streamed && loop && file.size() > 4 &&
         file.compare(file.size() - 4, 4, ".ogg") == 0;
}

int MixerDevice::playStream(const std::string& file, float volume) {
  stopStream();
  stream_ = Mix_LoadMUS(file.c_str());
  if (!stream_) {
    log("Audio: cannot stream " + file + ": " + Mix_GetError());
    return -1;
  }
  Mix_VolumeMusic(mixerVolume(volume));
  if (Mix_PlayMusic(stream_, -1) < 0) {
    log("Audio: cannot stream " + file + ": " + Mix_GetError());
    stopStream();
    return -1;
  }
  streamSerial_ = (streamSerial_ + 1) % kStreamVoice;
  streamVoice_ = kStreamVoice + streamSerial_;
  return streamVoice_;
}

void MixerDevice::stopStream() {
  streamVoice_ = -1;
  if (!stream_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(stream_);
  stream_ = nullptr;
}

float MixerDevice::length(const ClipAsset& clip) {
  const std::string file = clip.file.string();
  // A streamed clip is never decoded whole: the file's own figure stands.
  if (streams(file, true)) return -1;
  {
    // A compressed clip's length is known once it is decoded; until then the file's own figure
    // stands (the frame loop never waits for a decoding).
    std::lock_guard lock(mutex_);
    if (chunks_.find(file) == chunks_.end() && decodesLater(file)) return -1;
  }
  Mix_Chunk* c = chunk(clip);
  int frameBytes = outputChannels_ * bytesPerSample_;
  if (!c || frameBytes <= 0 || frequency_ <= 0) return -1;
  return float(c->alen / Uint32(frameBytes)) / float(frequency_);
}

std::unique_ptr<AudioDevice> createMixerDevice() { return MixerDevice::open(); }

}  // namespace kh
