/*
 * Picks a run's speed, a pending replay's before the settings', and freezes it in runStarting(),
 * which must read the replay value before clearing it.
 */
#include "access/SpeedAssist.h"

#include "audio/settings/Settings.h"
#include "platform/Engine.h"

namespace speedassist {

namespace {
int replayPercent = 0;  // 0: none
int runPercent = 100;
}  // namespace

int nextRunPercent() {
  if (replayPercent > 0) return replayPercent;
  const int p = settings::current().gameSpeed;
  return p == 85 || p == 70 ? p : 100;
}

void setReplayPercent(int percent) {
  // Out of range counts as none: 5 or 120 leaves the settings in charge.
  replayPercent = percent >= 10 && percent <= 100 ? percent : 0;
}

void runStarting(kh::Engine& engine) {
  runPercent = nextRunPercent();
  replayPercent = 0;  // the replayed run has it
  engine.setSpeed(float(runPercent) / 100.0f);
}

bool currentRunAssisted() { return runPercent < 100; }

int currentRunPercent() { return runPercent; }

}  // namespace speedassist
