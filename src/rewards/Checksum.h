#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The checksum that closes the kept text files (tracks, progress archives): FNV-1a over the
// bytes before it, as 16 hexadecimal digits.
inline std::string checksumText(std::string_view body) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char sum[32];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(h));
  return sum;
}
