/*
 * Waits for the run to be over, then settles once whether the new-best label or the speed-assist
 * note shows, and starts the coin count. A counted_ below 0 means no count is running, before the
 * results as well as after the total is reached.
 */
#include "run/ResultsFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "access/SpeedAssist.h"
#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Strings.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"

using namespace kh::refs;

void ResultsFeedback::start() {
  const GameController* p = GameController::instance.get();
  // Taken before the run ends, so a best stored at game over can't hide that it was beaten.
  // Without a profile any distance above 0 is a best.
  bestBefore_ = p ? p->score_Count : 0;
  setActive(newBest, false);
  if (kh::Text* t = assistNote.get()) t->object().setActive(false);
}

void ResultsFeedback::update() {
  const GameplayController* run = GameplayController::instance.get();
  if (!shown_ && run && run->isOver()) {
    shown_ = true;
    target_ = run->coin_Score_Count;
    counted_ = 0;
    const bool assisted = speedassist::currentRunAssisted();
    // Equalling the old best is not a new one.
    setActive(newBest, !assisted && run->score_Count > 0 && run->score_Count > bestBefore_);
    if (kh::Text* t = assistNote.get(); t && assisted) {
      t->text = kh::fillIn(kh::textKey("Speed assist {n}%: no best distance"),
                           {{"n", std::to_string(speedassist::currentRunPercent())}});
      t->object().setActive(true);
    }
  }
  if (counted_ < 0) return;
  counted_ += kh::Time::unscaledDeltaTime();
  // A countSeconds of 0 or less shows the total at once. With 30 coins over 1 s, 0.25 s gives 7.5,
  // shown as 8.
  float t = countSeconds > 0 ? std::min(1.0f, counted_ / countSeconds) : 1;
  setText(coins, std::to_string(int(std::lround(double(target_) * t))));
  if (t >= 1) counted_ = -1;
}

namespace {
const kh::Registration<ResultsFeedback> kResults("ResultsFeedback", [](auto& c) {
  c.field("newBest", &ResultsFeedback::newBest)
      .field("assistNote", &ResultsFeedback::assistNote)
      .field("coins", &ResultsFeedback::coins)
      .field("countSeconds", &ResultsFeedback::countSeconds);
});
}  // namespace
