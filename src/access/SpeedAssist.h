#pragma once

// The game-speed assist: a run played at 85 % or 70 % of its speed, everything in it slowed
// alike (the physics steps, the spawns, the cooldowns and the distance's growth; the engine's
// speed). Such a run counts its coins, rubies and experience, but it sets no best distance, no
// daily best and no grade statistics, and its results say so.

namespace kh {
class Engine;
}

namespace speedassist {

// The speed, in percent, a run starting now plays at: the settings' game speed, or the
// recorded one while a replay plays.
int nextRunPercent();
// A replay plays at the speed it was recorded at: the next run to start takes this speed
// instead of the settings' (0: none).
void setReplayPercent(int percent);
// A run's scene starts: its speed is fixed for the run and the engine slowed to it.
void runStarting(kh::Engine& engine);
// Whether the run in play (or the last one, on its results) is slowed by the assist: such a run
// sets no best distance, no daily best and no grade statistics.
bool currentRunAssisted();
// The speed of the run in play in percent (100 without the assist).
int currentRunPercent();

}  // namespace speedassist
