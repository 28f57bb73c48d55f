#pragma once

#include <functional>
#include <string>

#include "app/Replay.h"
#include "platform/Engine.h"
#include "platform/desktop/Desktop.h"

namespace app {

// Adds the replay window's overlay to the engine, kept across loads: "REPLAY" on screen, the
// speed buttons (x1, x2, x4) and Close. Headless replays carry it too, so both play the same.
void addReplayOverlay(kh::Engine& engine);

// The viewer's own presses since the last call (input is off in its window): keys 1, 2 and 4
// set the speed, and a tap on one of the overlay's buttons presses it; nothing else is pressed
// (the recording plays the rest).
void handleViewerPresses(kh::Engine& engine, kh::DesktopBackend& window);
// The speed the overlay asks for (1 without an overlay), and whether its Close was pressed.
int viewerSpeed(kh::Engine& engine);
bool viewerClosing(kh::Engine& engine);

// Plays the recorded frames in the window at the pace they were played, or two or four times
// as fast, with the waiting the recording holds (the start prompt, the continue offer, "Get
// ready", a pause) skipped; then the results stay on screen until the window is closed (its
// Close button, Esc) or a while has passed. prepare sets the engine up for a frame. With a
// screenshot file, the window is written there after that many shown frames, and the viewer
// ends (the pace is not kept then).
struct ViewerShot {
  std::string file;
  int frames = 0;
};
// Sets the engine up for a recorded frame.
using Prepare = std::function<void(kh::Engine&, const ReplayFrame* events)>;
// Returns how many frames it showed while the recording played; ended runs once the recording
// has played to its end (the verdict shown over the results).
int watchReplay(kh::Engine& engine, kh::DesktopBackend& window, const Replay& replay,
                const Prepare& prepare, const ViewerShot& shot = {},
                const std::function<void()>& ended = {});

}  // namespace app
