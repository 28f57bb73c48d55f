#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/QuietStderr.h"
#include "platform/Services.h"

namespace kh {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

int mixerVolume(float volume) {
  if (!(volume > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, int(volume * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open() {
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
  Uint16 format = 0;
  if (Mix_QuerySpec(&device->frequency_, &format, &device->outputChannels_))
    device->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_AllocateChannels(kFirstChannels);
  device->channels_.assign(kFirstChannels, Use::Free);
  return device;
}

MixerDevice::~MixerDevice() {
  Mix_HaltChannel(-1);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk(const ClipAsset& clip) {
  std::string file = clip.file.string();
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) log("Audio: cannot decode " + file + ": " + Mix_GetError());
  chunks_.emplace(file, c);
  return c;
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
  return int(first);
}

int MixerDevice::play(const ClipAsset& clip, float volume, bool loop) {
  Mix_Chunk* c = chunk(clip);
  if (!c) return -1;
  int channel = freeChannel();
  Mix_Volume(channel, mixerVolume(volume));
  if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return -1;
  channels_[size_t(channel)] = Use::Voice;
  return channel;
}

void MixerDevice::stop(int voice) {
  if (!owns(voice)) return;
  Mix_HaltChannel(voice);
  channels_[size_t(voice)] = Use::Free;
}

void MixerDevice::release(int voice) {
  if (owns(voice)) channels_[size_t(voice)] = Use::Draining;
}

void MixerDevice::pause(int voice) {
  if (owns(voice)) Mix_Pause(voice);
}

void MixerDevice::resume(int voice) {
  if (owns(voice)) Mix_Resume(voice);
}

void MixerDevice::setVolume(int voice, float volume) {
  if (owns(voice)) Mix_Volume(voice, mixerVolume(volume));
}

float MixerDevice::length(const ClipAsset& clip) {
  Mix_Chunk* c = chunk(clip);
  int frameBytes = outputChannels_ * bytesPerSample_;
  if (!c || frameBytes <= 0 || frequency_ <= 0) return -1;
  return float(c->alen / Uint32(frameBytes)) / float(frequency_);
}

std::unique_ptr<AudioDevice> createMixerDevice() { return MixerDevice::open(); }

}  // namespace kh
