#pragma once

#include <memory>

#include "app/FrameLog.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/desktop/Desktop.h"

namespace app {

// The frame loop in a window (or offscreen for a headless screenshot), one frame per tick():
// events, a frame of real elapsed time (fixed when headless), drawing and presenting. A host
// with its own loop (a browser) calls tick() once per display frame.
class WindowLoop {
 public:
  WindowLoop(kh::Engine& engine, kh::DesktopBackend& window, const Options& options);
  ~WindowLoop();

  // Runs one frame; false once the loop is over (window closed, the frames asked for done,
  // the screenshot written). status() then holds the exit status.
  bool tick();
  int status() const { return status_; }

 private:
  void keepDisplaySettings();

  kh::Engine& engine_;
  kh::DesktopBackend& window_;
  const Options& options_;
  std::unique_ptr<FrameLog> log_;
  int frame_ = 0;
  int lastFrame_ = -1;
  double last_ = 0;
  bool fullscreen_ = false;
  int status_ = 0;
};

}  // namespace app
