#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

class ButtonLockControlScript;
class ButtonLockDefenseScript;

namespace app {

// A kunai, demon shot or demon as the bot saw it in this frame.
struct Seen {
  enum class Kind { Kunai, DemonShot, Demon };
  Kind kind;
  kh::Vec3 position;
  const kh::Object* object;
};
// What the bot does in a run, as a replay repeats it.
// Draw is one value the bot takes from the shared random generator (its stream is the game's).
// Start: the run's start prompt (or "Get ready" after a continue) is passed.
enum class BotAction { Bounce, Fire, Offense, Defense, WatchAd, Decline, Draw, Start };
// Hears each call the bot makes, just before it is made (the run recorder); empty: none.
inline std::function<void(BotAction)> onBotAction;
inline void recordBotAction(BotAction a) {
  if (onBotAction) onBotAction(a);
}

// One finished run as the bot saw it at game over.
struct RunResult {
  int distance = 0;
  std::string grade;
  int coins = 0;
  int rubies = 0;
  int level = 0;
};

// A simple player: bounces to stay inside the safe band, answers the continue offer, starts
// the next run from the results or the menu. It lives across scene loads.
class AutoplayBot : public kh::Behaviour {
 public:
  bool watchAds = false;  // answer the offer by watching (else decline)
  int runsWanted = 1;     // stop starting runs after this many
  bool daily = false;     // start the runs from the menu on the daily course
  // The bot bounces when falling below a height drawn anew for every bounce from this band;
  // now and then the draw is too low and the ninja touches the lower edge.
  float bandLow = -6.6f, bandHigh = -4.2f;
  std::vector<RunResult> results;

  void update() override;
  bool finished() const { return int(results.size()) >= runsWanted; }

 private:
  // Bounces (and dodges) to keep the ninja alive.
  void steer();
  // Throws and fires at what is ahead.
  void fight();
  // The kunai, demon shots and demons of this frame: one walk of the scene a frame at most.
  const std::vector<Seen>& seen();
  // The ability locks of the current run, looked up once per run.
  void findLocks();
  bool counted_ = false;
  static constexpr float kFirstThreshold = -5.0f;
  float threshold_ = kFirstThreshold;
  kh::ObjectId runOf_;  // the run the bot plays
  std::vector<Seen> seen_;
  uint64_t seenFrame_ = ~uint64_t(0);
  kh::ObjectId locksOf_;  // the run the locks were looked up for
  kh::Ref<ButtonLockControlScript> offenseLock_;
  kh::Ref<ButtonLockDefenseScript> defenseLock_;
};

// Starts the bot on an object kept across scene loads; runs: the runs it plays.
AutoplayBot* startAutoplay(kh::Engine& engine, int runs, bool watchAds, bool daily);

}  // namespace app
