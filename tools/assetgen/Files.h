#pragma once

// The writer of the placeholder sounds' file format: 16-bit PCM WAV.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace assetgen {

// The bytes of a mono 16-bit PCM WAV file.
std::vector<uint8_t> encodeWav(int sampleRate, std::span<const int16_t> samples);

// Writes the file, creating its folder; false on failure.
bool writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace assetgen
