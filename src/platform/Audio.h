#pragma once

// The audio system: advances every AudioSource (play, delayed start, pause, loop, one-shots)
// in real time and drives a sound device. Without a device it keeps the same states, so the
// headless backend and the tests see exactly what a player would hear.

#include <memory>
#include <vector>

#include "platform/Components.h"
#include "platform/Engine.h"

namespace kh {

// A sound output: voices that play one clip each. All calls come from the frame loop.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip from its beginning on a free voice; returns the voice, or -1 if it cannot.
  virtual int play(const ClipAsset& clip, float volume, bool loop) = 0;
  // Ends the voice at once; its number may then be handed out again.
  virtual void stop(int voice) = 0;
  // The clip has run its length by the system's clock: the voice plays out what the output
  // still holds, and its number is handed out again once it is silent.
  virtual void release(int voice) = 0;
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  // Sets a voice's volume, 0..1.
  virtual void setVolume(int voice, float volume) = 0;
  // Decodes a clip ahead of its first play (at a scene load).
  virtual void preload(const ClipAsset& /*clip*/) {}
  // The clip's length in seconds as the device decoded it, or a negative value if unknown.
  virtual float length(const ClipAsset& /*clip*/) { return -1; }
};

// Owned by the engine and ticked once a frame after the animators.
class AudioSystem : public Engine::System {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Attaches a device (null: silent). Sounds already playing go on silently.
  void setDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice* device() const { return device_.get(); }
  // Advances every source by the frame's real time.
  void tick(Engine& engine) override;
  // Decodes the sounds of a scene that just replaced the world (and of its templates), in the
  // frame that loaded it rather than the next, and not at their first play.
  void preloadScene(const Engine& engine);
  void sceneReplaced(Engine& engine) override { preloadScene(engine); }
  // Sources of the world, for tests.
  size_t sourceCount() const;

 private:
  friend class AudioSource;
  void add(AudioSource& source);
  void remove(AudioSource& source);
  // Seconds of the clip (the device's figure when it has one).
  float lengthOf(const ClipAsset& clip) const;
  void advance(AudioSource& s, float dt, uint64_t frame);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;  // null where a source went away
  size_t holes_ = 0;
  uint64_t preloadedScene_ = 0;  // the scene whose sounds are decoded
};

}  // namespace kh
