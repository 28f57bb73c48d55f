#pragma once

// The desktop sound device on SDL2_mixer: one mixer channel per voice, clips decoded once per
// file. Compressed clips (the long music) are decoded on a worker thread, so that the frame
// loop never waits for them: their voice starts when the decoding is done. Where there are no
// threads (the browser), looping compressed clips are streamed from their files instead,
// through the mixer's one music stream. Kept free of SDL headers.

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
struct _Mix_Music;

namespace kh {

class MixerDevice : public AudioDevice {
 public:
  // How looping Ogg Vorbis clips (the music) play: decoded whole first (on a worker thread), or
  // streamed from the file as they play, one at a time (a newer one replaces the one playing).
  enum class Music { Decoded, Streamed };
  // Opens the sound output; null when there is none (logged once: the game runs silently).
  static std::unique_ptr<MixerDevice> open(Music music = Music::Decoded);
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
  // Decodes a clip ahead of its first play: an Ogg one on a worker thread, as play would.
  void preload(const ClipAsset& clip) override;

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
  // The streamed music: whether a clip streams, its start, and whether a voice is the one
  // playing (an older stream's voice number reaches nothing).
  bool streams(const std::string& file, bool loop) const;
  int playStream(const std::string& file, float volume);
  bool isStream(int voice) const { return voice >= kStreamVoice; }
  bool streaming(int voice) const { return voice >= kStreamVoice && voice == streamVoice_; }
  void stopStream();
  static constexpr int kStreamVoice = 1 << 24;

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
  Music music_ = Music::Decoded;
  _Mix_Music* stream_ = nullptr;
  int streamVoice_ = -1;
  int streamSerial_ = 0;
  int frequency_ = 44100;
  int outputChannels_ = 2;
  int bytesPerSample_ = 2;
};

// Opens the SDL2_mixer device for the engine's audio system (null: none, running silently).
// The mixer is process-wide: one device is open at a time.
std::unique_ptr<AudioDevice> createMixerDevice();

}  // namespace kh
