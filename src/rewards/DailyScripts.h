#pragma once

#include <functional>
#include <string>

#include "platform/Components.h"

// The home screen's "Daily": starts a run of today's course; its line below says what today's
// best is.
class DailyButton : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> label;

  void start() override;
  void PlayDaily();
};

// A daily run's own lines: a badge on the HUD naming the day, and on the results the day's
// best and whether this run beat it. At the run's end it counts the run and keeps a new best.
class DailyResults : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> badge;  // shown in a daily run
  kh::Ref<kh::Text> badgeText;
  kh::Ref<kh::Text> result;  // on the results panel, empty in other runs

  void start() override;
  void update() override;

 private:
  bool finished_ = false;
};

// "Open replay" (the browser build): the player chooses a replay file, which plays in the
// replay viewer. Without a chooser (the desktop, where a file is dropped on the window or
// opened from the command line) the button is hidden.
class OpenReplayButton : public kh::Behaviour {
 public:
  static inline std::function<void()> chooser;

  kh::Ref<kh::Object> button;

  void start() override;
  void OpenReplay();
};

// "Export replay": hands the last run's replay (on the results) or the best run's (on the
// statistics page) to the player as a file with a readable name, and says where it went.
class ExportReplayButton : public kh::Behaviour {
 public:
  std::string replay = "last";  // "last" or "best"

  void ExportReplay();
};
