#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The command line of the game.
struct Options {
  bool headless = false;
  int frames = -1;  // stop after this many frames (-1: run until quit)
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetDir;
  std::string scene;  // first scene; the loading scene by default
  bool help = false;
};

// Parses argv; returns an error message for bad arguments.
std::string parseOptions(int argc, char** argv, Options& out);
const char* usage();

}  // namespace app
