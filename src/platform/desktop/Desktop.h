#pragma once

// The desktop backend: an SDL window and renderer that draws the engine's world and widgets,
// and feeds keyboard, mouse, touch and gamepad input into it.
//
// What a frame looks like:
// - The largest 16:9 part of the window shows the game; the rest is black bars. The main
//   camera (or a default one at the origin with orthographicSize 7.5) fills it with its
//   background colour and shows 2 × orthographicSize world units from bottom to top.
// - Sprite renderers of active objects, lowest sortingOrder first (equal orders in hierarchy
//   order), centred on their object, picture pixels / pixelsPerUnit world units large times
//   the object's world scale, turned by its rotation, flipped, tinted and alpha-blended. A
//   sprite whose file cannot be read draws nothing (logged once).
// - Then the widgets of each active canvas (see Layout.h for where they go), over the world:
//   an Image draws its sprite stretched over its rectangle (a plain rectangle without one),
//   tinted, cut by its fill method and amount; a Button tints its object's Image by
//   pressedColor while held, lightens it a little under the mouse and greys it when not
//   interactable; a Slider's "Fill" child is the filled part, and a slider without one draws
//   a dark track (unless it has its own Image) and a green fill itself; a Text draws in
//   DejaVu Sans (or the display face) at fontSize canvas units, centred vertically, aligned
//   left, centre or right, lines broken only at '\n'.
// - Pictures are sampled smoothly, from the 1x, 2x or 4x file that covers the size they are
//   drawn at; a sliced picture (Resources.h) keeps its edges at their size in canvas units.
//
// Input: keys go to Input::keyEvent (F11 also switches full screen); gamepad A is "Jump" and
// Start is "Pause"; a left click or a touch goes to the frontmost widget that takes taps, and
// a tap that no widget takes, inside the 16:9 view, is the "Jump" button (Layout.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace kh {

struct DesktopOptions {
  int width = 1280, height = 720;  // window size in screen points
  std::string title = "Kagehop";
  bool fullscreen = false;  // start in desktop full screen
  // No real window: SDL's dummy video driver and the software renderer (screenshots, tests).
  bool offscreen = false;
  bool vsync = true;
  // present() sleeps so frames come no faster; 0 for no cap (with vsync at least 1.5 times the
  // display's refresh rate). When the renderer cannot wait for the display (no vsync), frames
  // are capped at noVsyncFps, or at the display's refresh rate when that is 0.
  int maxFps = 240;
  int noVsyncFps = 0;
  // Draws moving things between their last two physics steps (not offscreen).
  bool interpolate = true;
};

// Counters of the backend's caches, for tests and benchmarks.
struct DesktopStats {
  int textBuilds = 0;      // texts rendered into textures so far
  size_t textEntries = 0;  // text textures kept now
  int textureLoads = 0;    // picture files read so far
};

class DesktopBackend {
 public:
  DesktopBackend();
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Opens the window and renderer; false, with the reason in error(), when SDL cannot.
  bool open(const DesktopOptions& options = {});
  // Closes the window (also done by the destructor).
  void close();
  bool isOpen() const;
  const std::string& error() const { return error_; }
  // The last open() failed because there is no display to show a window on.
  bool noDisplay() const { return noDisplay_; }

  // Handles the pending window, keyboard, mouse, touch and gamepad events for this engine.
  void pumpEvents(Engine& engine);
  // Queues a key press or release as if it came from the keyboard (seen by the next
  // pumpEvents): scripted presses go the same way as the player's.
  void pushKey(Key key, bool down);
  // Off: keys, pointers and gamepads reach nothing, and losing the focus pauses nothing (a
  // replay viewer); closing the window or Esc quits. The key presses and clicks are kept for
  // the viewer's own controls instead.
  void setInputEnabled(bool on) { inputEnabled_ = on; }
  // A press seen while input was off: a key by name, or a click or tap at a point of the
  // drawing area (output pixels).
  struct ViewerPress {
    std::string key;
    bool click = false;
    float x = 0, y = 0;
  };
  // The presses seen while input was off since the last call.
  std::vector<ViewerPress> takeViewerPresses() { return std::exchange(viewerPresses_, {}); }
  // True once the window was closed (or the application was asked to quit).
  bool quitRequested() const { return quit_; }
  // True once after the window came back (focus regained, restored): the frame loop starts
  // its clock anew, so the time away does not arrive as a burst of physics steps.
  bool takeTimeJump() { return std::exchange(timeJump_, false); }
  // The application went to the background (away: the browser's page was hidden) or came back,
  // as when the window loses or gains the focus: held pointers and keys are let go and the
  // behaviours told (a run pauses); back, the clock starts anew.
  void setAway(Engine& engine, bool away);
  // The files dropped on the window since the last call, in the order they came.
  std::vector<std::string> takeDroppedFiles() { return std::exchange(dropped_, {}); }
  // True while the window is minimised (nothing is shown; the loop may sleep).
  bool minimised() const;

  // Draws the engine's current state (not shown until present()).
  void draw(Engine& engine);
  // Shows the drawn frame, then sleeps as needed to stay under the frame cap.
  void present();
  // Draws and shows a frame.
  void render(Engine& engine) {
    draw(engine);
    present();
  }
  // Writes the drawn frame (before present()) as a PNG file; false, logged, on failure.
  bool saveScreenshot(const std::filesystem::path& file);
  // The drawn frame as RGBA bytes, row by row from the top; empty when it cannot be read.
  std::vector<uint8_t> readPixels(int& width, int& height);

  // Switches between a window and desktop full screen (F11).
  void toggleFullscreen();
  bool isFullscreen() const;
  // The display's refresh rate in frames per second (60 when unknown).
  int refreshRate() const;
  // True when presenting waits for the display's refresh.
  bool hasVsync() const;
  // The frame cap present() keeps to (0: none).
  int frameCap() const;
  // The drawing area in pixels (larger than the window's size on a high-density display).
  int outputWidth() const;
  int outputHeight() const;
  DesktopStats stats() const;
  // A steady clock in seconds (SDL's performance counter), for the frame loop's real time.
  // Whether a window would be seen: false when SDL finds no display and falls back to a driver
  // that shows nothing, unless SDL_VIDEODRIVER asked for it. Leaves SDL's video started.
  static bool hasDisplay();
  static double seconds();
  // Shuts all of SDL down, at the end of the program once windows and sound are closed.
  static void shutdownSdl();

 private:
  struct Impl;
  struct EventPump;  // pumpEvents' handlers, one per kind of event
  void takeViewerPress(const union SDL_Event& e);
  std::unique_ptr<Impl> impl_;
  std::vector<ViewerPress> viewerPresses_;
  std::string error_;
  bool noDisplay_ = false;
  bool quit_ = false;
  bool timeJump_ = false;
  bool inputEnabled_ = true;
  std::vector<std::string> dropped_;
};

}  // namespace kh
