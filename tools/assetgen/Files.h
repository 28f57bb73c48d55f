#pragma once

// Writers of the two file formats the placeholder assets use: PNG pictures (RGBA, stored
// deflate blocks, so no compression library is needed) and 16-bit PCM WAV sounds.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace assetgen {

// The bytes of a PNG file for an RGBA picture (4 bytes a pixel, rows from the top).
std::vector<uint8_t> encodePng(int width, int height, std::span<const uint8_t> rgba);
// The bytes of a mono 16-bit PCM WAV file.
std::vector<uint8_t> encodeWav(int sampleRate, std::span<const int16_t> samples);

// CRC-32 (as PNG chunks use it) and Adler-32 (as zlib streams use it).
uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
uint32_t adler32(std::span<const uint8_t> bytes);

// Writes the file, creating its folder; false on failure.
bool writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace assetgen
