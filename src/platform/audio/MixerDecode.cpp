// Decoding clips for the desktop sound device: at once for the small uncompressed effects, on a
// worker thread for Ogg Vorbis ones (a minute of music takes about 90 ms to decode). The worker
// decodes with libvorbisfile itself: SDL_mixer's own loader holds the audio lock meanwhile, and
// the output would stall for as long.
#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Services.h"
#include "platform/audio/MixerDevice.h"

namespace kh {

namespace {

// The whole Ogg Vorbis file as a chunk in the output's format; null with the reason in error.
Mix_Chunk* decodeVorbis(const std::string& file, int frequency, int channels, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  vorbis_info* info = ov_info(&vf, -1);
  const int rate = info ? int(info->rate) : 0, inChannels = info ? info->channels : 0;
  std::vector<char> pcm;
  if (ogg_int64_t frames = ov_pcm_total(&vf, -1); frames > 0)
    pcm.reserve(size_t(frames) * size_t(inChannels) * 2);
  char buffer[16384];
  int section = 0;
  long got = 0;
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
  while ((got = ov_read(&vf, buffer, sizeof buffer, bigEndian, 2, 1, &section)) > 0)
    pcm.insert(pcm.end(), buffer, buffer + got);
  ov_clear(&vf);
  if (got < 0 || pcm.empty() || rate <= 0 || inChannels <= 0) {
    error = "damaged Ogg Vorbis data";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(inChannels), rate, AUDIO_S16SYS, Uint8(channels),
                        frequency) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  cvt.len = int(pcm.size());
  cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult))));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!cvt.buf || !chunk) {
    SDL_free(cvt.buf);
    SDL_free(chunk);
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(cvt.buf, pcm.data(), pcm.size());
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  // Owned by the chunk: Mix_FreeChunk frees the samples too.
  chunk->allocated = 1;
  chunk->abuf = cvt.buf;
  chunk->alen = Uint32(cvt.needed ? cvt.len_cvt : cvt.len);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

bool MixerDevice::decodesLater(const std::string& file) {
#ifdef __EMSCRIPTEN__
  (void)file;
  return false;  // the browser build has no worker threads: everything is decoded at once
#else
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
#endif
}

Mix_Chunk* MixerDevice::chunk(const ClipAsset& clip) {
  const std::string file = clip.file.string();
  {
    std::lock_guard lock(mutex_);
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  }
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) log("Audio: cannot decode " + file + ": " + Mix_GetError());
  std::lock_guard lock(mutex_);
  auto [it, added] = chunks_.emplace(file, c);
  if (!added && c) Mix_FreeChunk(c);  // a worker was first
  return it->second;
}

void MixerDevice::preload(const ClipAsset& clip) {
  std::string file = clip.file.string();
  if (streams(file, true)) return;  // read as it plays
  if (!decodesLater(file)) {
    chunk(clip);
    return;
  }
  std::lock_guard lock(mutex_);
  if (chunks_.find(file) == chunks_.end() && decoding_.insert(file).second)
    workers_.emplace_back(&MixerDevice::decode, this, std::move(file));
}

void MixerDevice::decode(std::string file) {
  std::string error;
  Mix_Chunk* c = decodeVorbis(file, frequency_, outputChannels_, error);
  std::lock_guard lock(mutex_);
  decoding_.erase(file);
  chunks_.emplace(file, c);
  if (!c) log_.push_back("Audio: cannot decode " + file + ": " + error);
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.file != file) {
      ++it;
      continue;
    }
    if (c && !closing_ && Mix_PlayChannel(it->first, c, it->second.loop ? -1 : 0) >= 0 &&
        it->second.paused)
      Mix_Pause(it->first);
    it = waiting_.erase(it);
  }
}

void MixerDevice::flushLog() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(log_);
  }
  for (const std::string& line : lines) log(line);
}

}  // namespace kh
