#pragma once

#include <cstdint>
#include <span>
#include <string>

// Replaces the file at `path` with `bytes` through a temporary file beside it, flushed to
// disk and renamed over the old one, so a failed write leaves the previous file whole.
// Returns an empty string on success, otherwise what went wrong.
std::string writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
