#pragma once

// The desktop sound device on SDL2_mixer: one mixer channel per voice, clips decoded once per
// file. Kept free of SDL headers.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace kh {

class MixerDevice : public AudioDevice {
 public:
  // Opens the sound output; null when there is none (logged once: the game runs silently).
  static std::unique_ptr<MixerDevice> open();
  ~MixerDevice() override;
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  int play(const ClipAsset& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void release(int voice) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void setVolume(int voice, float volume) override;
  float length(const ClipAsset& clip) override;
  void preload(const ClipAsset& clip) override { chunk(clip); }

  // Mixer channels allocated so far (it grows when every one is taken).
  int channelCount() const { return int(channels_.size()); }

 private:
  MixerDevice() = default;
  // The decoded clip, loaded on first use; null (logged once) when it cannot be decoded.
  Mix_Chunk* chunk(const ClipAsset& clip);
  enum class Use { Free, Voice, Draining };
  bool owns(int voice) const {
    return voice >= 0 && voice < int(channels_.size()) && channels_[size_t(voice)] == Use::Voice;
  }
  int freeChannel();

  std::map<std::string, Mix_Chunk*> chunks_;  // by file path
  std::vector<Use> channels_;                 // mixer channels by number
  int frequency_ = 44100;
  int outputChannels_ = 2;
  int bytesPerSample_ = 2;
};

// Opens the SDL2_mixer device for the engine's audio system (null: none, running silently).
// The mixer is process-wide: one device is open at a time.
std::unique_ptr<AudioDevice> createMixerDevice();

}  // namespace kh
