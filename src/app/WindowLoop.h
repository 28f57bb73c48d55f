#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
  // Called with each file dropped on the window; none by default.
  std::function<void(const std::string&)> onDroppedFile;

 private:
  void keepDisplaySettings();

  kh::Engine& engine_;
  kh::DesktopBackend& window_;
  const Options& options_;
  std::unique_ptr<FrameLog> log_;
  int frame_ = 0;
  int lastFrame_ = -1;
  // The scene the previous frame showed (0 before the first frame, whose drawing decodes the
  // first scene's pictures).
  uint64_t shownScene_ = 0;
  double last_ = 0;
  bool fullscreen_ = false;
  int status_ = 0;
};

}  // namespace app
