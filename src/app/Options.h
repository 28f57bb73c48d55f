#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"

namespace app {

// The command line of the game.
struct Options {
  bool headless = false;
  int frames = -1;  // stop after this many frames (-1: run until quit)
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetDir;
  std::string scene;       // first scene; the loading scene by default
  std::string screenshot;  // write the frame after `frames` frames (1 if not given) here, then quit
  bool fullscreen = false;
  int width = 1280, height = 720;  // window size (--size WxH)
  bool autoplay = false;           // let the bot play
  int runs = -1;  // with autoplay: stop after this many runs (-1: 1 headless, endless in a window)
  bool watchAds = false;  // with autoplay: answer the continue offer by watching the video
  std::vector<ScriptedPress> presses;  // --input, in the order given
  std::string replay;                  // play this replay file back (in a window, or headless)
  std::string daily;           // the daily course of this date ("2026-12-30") stands for today's
  std::string exportProgress;  // write the progress archive of the data folder here and quit
  std::string importProgress;  // replace the data folder's progress with this archive and quit
  std::string frameLog;        // in a window: write each frame's times to this file
  int maxFps = 0;  // in a window: frames per second at most (0: vsync or the display's rate)
  bool fastForward = false;    // in a window: a fixed frame time, frames drawn as fast as they can be
  bool help = false;
  bool version = false;
};

// Parses argv; returns an error message for bad arguments.
std::string parseOptions(int argc, char** argv, Options& out);
const char* usage();

}  // namespace app
