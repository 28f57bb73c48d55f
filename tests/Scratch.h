#pragma once

// Scratch folders for tests: each one new, empty and its own, so that two test runs at once
// never share one, whatever the test's name holds ("/" of parameterised tests included).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

// Makes $TMPDIR/kagehop-NAME-XXXXXX (a unique suffix) and returns it; the caller removes it.
inline std::filesystem::path scratchFolder(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("kagehop-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the folder " + pattern);
  return pattern;
}

// A scratch folder removed with everything in it when it goes out of scope.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name) : path(scratchFolder(name)) {}
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace test
