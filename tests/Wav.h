#pragma once

// Writes small PCM WAV files for the audio tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace test {

// A mono 16-bit 44.1 kHz sine of hz whose amplitude rises linearly from `from` to `to`
// (fractions of full scale), so a place in the clip can be told from its loudness.
inline void writeSine(const std::filesystem::path& file, double seconds, double hz, double from,
                      double to) {
  constexpr uint32_t kRate = 44100;
  const uint32_t frames = uint32_t(seconds * kRate + 0.5);
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    double amplitude = from + (to - from) * double(i) / double(frames);
    samples[i] =
        int16_t(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate)));
  }
  auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);         // fmt chunk size
  u16(out, 1);          // PCM
  u16(out, 1);          // mono
  u32(out, kRate);      // sample rate
  u32(out, kRate * 2);  // byte rate
  u16(out, 2);          // block align
  u16(out, 16);         // bits per sample
  out.write("data", 4);
  u32(out, dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataBytes));
}

// A sine of 441 Hz (100 samples a period).
inline void writeTone(const std::filesystem::path& file, double seconds, double from = 0.5,
                      double to = 0.5) {
  writeSine(file, seconds, 441.0, from, to);
}

}  // namespace test
