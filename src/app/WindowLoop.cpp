#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/ScriptedInput.h"
#include "audio/settings/Settings.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace app {

namespace {
// A fixed step keeps headless frames independent of how fast the machine runs them.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
}

WindowLoop::WindowLoop(kh::Engine& engine, kh::DesktopBackend& window, const Options& options)
    : engine_(engine), window_(window), options_(options) {
  const bool shot = !options.screenshot.empty();
  // A screenshot without a frame count is taken at frame 1. Otherwise a negative count means no
  // limit, and 0 still runs one frame, since the limit is tested at the end of a tick.
  lastFrame_ = shot ? (options.frames > 0 ? options.frames : 1) : options.frames;
  if (!options.frameLog.empty()) log_ = std::make_unique<FrameLog>(options.frameLog);
  last_ = kh::DesktopBackend::seconds();
  // The state the window opened in is the baseline, so fullscreen asked for by an option is not
  // saved as a setting by itself.
  fullscreen_ = window.isFullscreen();
}

WindowLoop::~WindowLoop() {
  if (log_) {
    std::string s = log_->close();
    if (!s.empty())
      std::fprintf(stderr, "kagehop: frame log %s: %s\n", options_.frameLog.c_str(), s.c_str());
  }
}

// F11 switches are kept as the player left them.
void WindowLoop::keepDisplaySettings() {
  bool full = window_.isFullscreen();
  if (full == fullscreen_ || options_.headless) return;
  fullscreen_ = full;
  settings::current().fullscreen = full;
  settings::save();
}

bool WindowLoop::tick() {
  if (window_.quitRequested()) return false;
  ++frame_;
  double begin = kh::DesktopBackend::seconds();
  const double cpuBegin = log_ ? FrameLog::threadCpuSeconds() : 0;
  const uint64_t storageWaits = kh::storage::waits();
  window_.pumpEvents(engine_);
  if (window_.quitRequested()) return false;
  for (const std::string& file : window_.takeDroppedFiles())
    if (onDroppedFile) onDroppedFile(file);
  keepDisplaySettings();
  app::applyScriptedPresses(engine_, options_.presses, frame_,
                            [&](kh::Key k, bool down) { window_.pushKey(k, down); });
  // Time away (minimised, another window in front) does not come back as a burst of steps.
  if (window_.takeTimeJump()) last_ = begin;
  double now = kh::DesktopBackend::seconds();
  double interval = now - last_;
  // A frame that runs a stage of a scene load or shows a new scene (its pictures and sounds
  // decoded) counts as a loading frame.
  const bool loading = engine_.loadingScene();
  engine_.runFrame(options_.headless || options_.fastForward ? kHeadlessFrameTime : interval);
  const bool load = loading || shownScene_ != engine_.sceneSerial();
  shownScene_ = engine_.sceneSerial();
  last_ = now;
  // Offscreen, only the frame that is written needs drawing.
  const bool shot = !options_.screenshot.empty();
  const bool drawn = !options_.headless || !shot || frame_ >= lastFrame_;
  if (drawn) window_.draw(engine_);
  if (log_)
    log_->add({kh::DesktopBackend::seconds() - begin, interval, engine_.lastFrameSteps(), load,
               FrameLog::threadCpuSeconds() - cpuBegin, kh::storage::waits() != storageWaits});
  if (!options_.screenshot.empty() && frame_ >= lastFrame_) {
    status_ = window_.saveScreenshot(options_.screenshot) ? 0 : 1;
    return false;
  }
  if (drawn) window_.present();
  if (frame_ == 1 && std::getenv("KAGEHOP_MARK_FIRST_FRAME")) {
    std::puts("first frame");  // for the start-up benchmark
    std::fflush(stdout);
  }
  // A minimised window shows nothing, and its present may not wait: sleep instead.
  if (window_.minimised()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
  return !(lastFrame_ >= 0 && frame_ >= lastFrame_);
}

}  // namespace app
