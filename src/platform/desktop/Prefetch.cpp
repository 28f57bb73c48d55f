/*
 * Decodes a list of pictures on one SDL thread while the frame thread collects them by path.
 * start() fills the items and launches run(), which moves each queued item through Decoding to
 * Done; take() claims items from the other side. Item states, surfaces and finished_ are shared
 * under mutex_, and done_ wakes a take() that waits for a picture in progress. The decoding itself
 * runs without the lock.
 */
#include "platform/desktop/Prefetch.h"

#include <SDL_image.h>

namespace kh::desktop {

SDL_Surface* decodePicture(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return nullptr;
  // ARGB8888 is what the software renderer's fast alpha blitter takes.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return surface;
}

PictureDecoder::~PictureDecoder() {
  finish();
  // finish() has set finished_, so the wait lasts at most for the picture in progress; the thread
  // uses this object's members and must end before they do.
  if (worker_) SDL_WaitThread(worker_, nullptr);
}

void PictureDecoder::start(std::vector<std::filesystem::path> files) {
  if (worker_ || files.empty()) return;
  IMG_Init(IMG_INIT_PNG);  // here, not raced by the worker's first load
  items_.clear();
  for (auto& f : files) items_.push_back(Item{std::move(f), State::Queued, nullptr, {}});
  finished_ = false;
  active_ = true;
  auto run = [](void* self) {
    static_cast<PictureDecoder*>(self)->run();
    return 0;
  };
  worker_ = SDL_CreateThread(run, "kagehop-decode", this);
  if (!worker_) active_ = false;  // the frame decodes its pictures itself
}

void PictureDecoder::run() {
  for (size_t i = 0;; ++i) {
    std::filesystem::path file;
    {
      std::lock_guard lock(mutex_);
      // Frees a surface stored after finish() had already made its own pass.
      if (finished_) return freeLocked();
      while (i < items_.size() && items_[i].state != State::Queued) ++i;
      if (i >= items_.size()) break;
      items_[i].state = State::Decoding;
      file = items_[i].file;
    }
    SDL_Surface* surface = decodePicture(file);
    // SDL keeps its error text per thread, so it is copied here for the thread that calls take().
    std::string error = surface ? "" : SDL_GetError();
    {
      std::lock_guard lock(mutex_);
      items_[i].surface = surface;
      items_[i].error = std::move(error);
      items_[i].state = State::Done;
    }
    done_.notify_all();
  }
}

PictureDecoder::Result PictureDecoder::take(const std::filesystem::path& file) {
  std::unique_lock lock(mutex_);
  if (finished_) return {};
  for (Item& item : items_) {
    // Skipping taken items lets a path listed twice be handed out twice.
    if (item.file != file || item.state == State::Taken) continue;
    if (item.state == State::Queued) {
      item.state = State::Taken;  // the caller decodes it now
      return {};
    }
    // Only a picture already being decoded is waited for; the wait releases the mutex so that the
    // worker can store its result.
    done_.wait(lock, [&] { return item.state == State::Done; });
    item.state = State::Taken;
    Result r{true, item.surface, std::move(item.error)};
    item.surface = nullptr;
    return r;
  }
  return {};
}

bool PictureDecoder::done() {
  std::lock_guard lock(mutex_);
  for (const Item& item : items_)
    if (item.state == State::Queued || item.state == State::Decoding) return false;
  return true;
}

void PictureDecoder::finish() {
  active_ = false;
  std::lock_guard lock(mutex_);
  finished_ = true;
  freeLocked();
}

void PictureDecoder::freeLocked() {
  for (Item& item : items_)
    if (item.surface) SDL_FreeSurface(item.surface), item.surface = nullptr;
}

}  // namespace kh::desktop
