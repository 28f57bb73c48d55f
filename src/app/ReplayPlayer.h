#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// Plays the replay file options.replay back, in a window or headless (--headless), in a data
// folder of its own that is removed afterwards, so that the player's profile and progress
// never change. Prints the results; the status is 0 when they are the recorded ones, 1 when
// they differ or the file cannot be played (a damaged or foreign file: a clear message).
int playReplay(const Options& options);

// Starts a window that plays the replay file (the results panel's "Watch replay"), unless
// one is open already: one viewer at a time.
void launchReplayViewer(const std::string& file);
// Whether the viewer started last is still open.
bool replayViewerOpen();
// A replay file the player opened (dropped on the window): played in the viewer, or, when it
// is not a replay this build plays (another build's, damaged, not a replay), one line in the
// window that says so.
void openReplayFile(const std::string& file);

}  // namespace app
