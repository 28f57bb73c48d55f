#pragma once

// The desktop sound device on SDL2_mixer: one mixer channel per voice, clips decoded once per
// file. Compressed clips (the long music) are decoded on a worker thread, so that the frame
// loop never waits for them: their voice starts when the decoding is done. Kept free of SDL
// headers.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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
  // At most this many effects (voices that do not loop) sound at once.
  static constexpr int kMaxEffects = 8;

 private:
  MixerDevice() = default;
  // The decoded clip, loaded on first use; null (logged once) when it cannot be decoded.
  Mix_Chunk* chunk(const ClipAsset& clip);
  // Whether the file is one to decode on the worker thread (.ogg).
  static bool decodesLater(const std::string& file);
  // On the worker thread: decodes the file and starts the voices waiting for it.
  void decode(std::string file);
  // Logs what the workers had to say (from the frame loop's thread).
  void flushLog();
  enum class Use { Free, Voice, Draining };
  bool owns(int voice) const {
    return voice >= 0 && voice < int(channels_.size()) && channels_[size_t(voice)] == Use::Voice;
  }
  int freeChannel();
  int effectsSounding() const;

  // A voice whose clip is still being decoded: it starts (paused if asked) when it is done.
  struct Waiting {
    std::string file;
    bool loop = false;
    bool paused = false;
  };

  std::mutex mutex_;                          // guards the four below, shared with the workers
  std::map<std::string, Mix_Chunk*> chunks_;  // by file path
  std::set<std::string> decoding_;            // files on a worker thread now
  std::map<int, Waiting> waiting_;            // by channel
  std::vector<std::string> log_;              // the workers' messages, not yet logged
  std::vector<std::thread> workers_;
  std::atomic<bool> closing_ = false;
  std::vector<Use> channels_;  // mixer channels by number
  std::vector<bool> loops_;    // whether each channel's voice loops
  int frequency_ = 44100;
  int outputChannels_ = 2;
  int bytesPerSample_ = 2;
};

// Opens the SDL2_mixer device for the engine's audio system (null: none, running silently).
// The mixer is process-wide: one device is open at a time.
std::unique_ptr<AudioDevice> createMixerDevice();

}  // namespace kh
