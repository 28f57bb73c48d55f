#pragma once

// Pictures decoded on a worker thread while the window opens, so that the first frame only
// turns them into textures.

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace kh::desktop {

// Decodes a list of picture files, in order, to ARGB8888 surfaces. A file the renderer asks
// for is handed over once it is decoded; one the worker has not reached yet is left to the
// caller, so the frame never waits behind the queue.
class PictureDecoder {
 public:
  PictureDecoder() = default;
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  void start(std::vector<std::filesystem::path> files);
  // What became of a file: not taken (not on the list, or not reached: the caller decodes
  // it), or its surface (the caller owns it), or null with the decoder's error.
  struct Result {
    bool taken = false;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  Result take(const std::filesystem::path& file);
  // No more files are handed over: what was not taken is freed, and the worker stops after
  // the file it is on.
  void finish();
  // The worker has been through its list.
  bool done();
  // Started and not finished (the caller's thread only).
  bool active() const { return active_; }

 private:
  enum class State { Queued, Decoding, Done, Taken };
  struct Item {
    std::filesystem::path file;
    State state = State::Queued;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void run();
  void freeLocked();  // the decoded surfaces not taken, with the mutex held

  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<Item> items_;
  bool finished_ = false;
  bool active_ = false;
  // An SDL thread: SDL frees what it keeps per thread (its error text) when it ends.
  SDL_Thread* worker_ = nullptr;
};

// A picture file decoded to the renderer's preferred layout (ARGB8888), or null (SDL's error
// tells why).
SDL_Surface* decodePicture(const std::filesystem::path& file);

}  // namespace kh::desktop
