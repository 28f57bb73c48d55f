/*
 * Turns samples into the bytes of a WAV file in memory and writes byte buffers to disk, with the
 * two steps kept apart so that the encoder touches no file.
 */
#include "Files.h"

#include <fstream>

namespace assetgen {

namespace {

void put16le(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32le(std::vector<uint8_t>& out, uint32_t v) {
  put16le(out, v & 0xffff);
  put16le(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeWav(int sampleRate, std::span<const int16_t> samples) {
  std::vector<uint8_t> out;
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 36 more of header, then the data. One second
  // at 22050 Hz has 44100 data bytes, so this reads 44136.
  put32le(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32le(out, 16);
  put16le(out, 1);  // PCM
  put16le(out, 1);  // mono
  put32le(out, uint32_t(sampleRate));
  put32le(out, uint32_t(sampleRate * 2));  // bytes a second
  put16le(out, 2);                         // bytes a frame
  put16le(out, 16);                        // bits a sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32le(out, dataBytes);
  for (int16_t s : samples) put16le(out, uint16_t(s));
  return out;
}

bool writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  std::error_code ec;
  // An error is not reported here: if the folder is still missing, the open fails and the stream
  // state makes the result false.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

}  // namespace assetgen
