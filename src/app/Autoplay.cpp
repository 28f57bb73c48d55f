#include "app/Autoplay.h"

#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace app {

void AutoplayBot::update() {
  GameplayController* run = GameplayController::instance.get();
  if (!run) {
    // In the menu: start a run while more are wanted.
    counted_ = false;
    if (!finished())
      if (MenuController* menu = MenuController::instance.get()) menu->PlayGame();
    return;
  }
  if (run->isOver()) {
    if (!counted_) {
      counted_ = true;
      RunResult r;
      r.distance = run->score_Count;
      r.grade = runGrade(run->score_Count);
      r.coins = run->coin_Score_Count;
      r.rubies = run->ruby_Score_Count;
      if (PlayerScript* p = PlayerScript::instance.get()) r.level = p->level;
      results.push_back(r);
      if (!finished()) run->RestartGame();
    }
    return;
  }
  counted_ = false;
  if (run->offerOpen()) {
    if (kh::engine().timeScale() == 0 && !run->hasSeenRewardedAd) {
      recordBotAction(watchAds ? BotAction::WatchAd : BotAction::Decline);
      if (watchAds)
        run->PlayAd();
      else
        run->GameOver();
    }
    return;
  }
  steer();
  fight();
}

namespace {
const kh::Registration<AutoplayBot> kBot("AutoplayBot", [](auto&) {});
}  // namespace

}  // namespace app
