#pragma once

// Scratch folders for tests: each one new, empty and its own, so that two test runs at once
// never share one, whatever the test's name holds ("/" of parameterised tests included).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Storage.h"

namespace test {

// Makes $TMPDIR/kagehop-NAME-XXXXXX (a unique suffix) and returns it; the caller removes it.
inline std::filesystem::path scratchFolder(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("kagehop-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the folder " + pattern);
  return pattern;
}

// Removes a scratch folder with everything in it, once the saves still being written have
// landed (they land in it).
inline void removeFolder(const std::filesystem::path& path) {
  kh::storage::flush();
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// A scratch folder removed with everything in it when it goes out of scope.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name) : path(scratchFolder(name)) {}
  ~ScratchFolder() { removeFolder(path); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace test
