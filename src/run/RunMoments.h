#pragma once

#include <functional>

// The moments of a run a device may mark, such as a short vibration in the browser: the fatal
// hit and a level-up. The game calls runMoment where each happens; nothing is marked until the
// application sets a hook.
enum class RunMoment { FatalHit, LevelUp };

// Sets the one hook (empty: none).
void setRunMomentHook(std::function<void(RunMoment)> hook);
// Passes a moment to the hook, if there is one.
void runMoment(RunMoment moment);
