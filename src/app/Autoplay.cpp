#include "app/Autoplay.h"

#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "rewards/DailyCourse.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace app {

void AutoplayBot::update() {
  GameplayController* run = GameplayController::instance.get();
  if (!run) {
    // In the menu: start a run while more are wanted.
    counted_ = false;
    if (!finished())
      if (MenuController* menu = MenuController::instance.get()) {
        if (daily)
          daily::play();
        else
          menu->PlayGame();
      }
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
  // Every run of a day's course starts the bot afresh, so that its runs of one course are
  // alike.
  if (const kh::ObjectId id = run->object().id(); daily && !(id == runOf_)) {
    runOf_ = id;
    threshold_ = kFirstThreshold;
  }
  // A run opens under its start prompt; the bot's first bounce starts it.
  if (StartPrompt* prompt = StartPrompt::instance.get()) {
    // After a continue, "Get ready" takes the bot's tap once its short hold is over.
    if (prompt->waiting() || prompt->readyForTap()) {
      recordBotAction(BotAction::Start);
      prompt->Begin();
      return;
    }
    if (prompt->gettingReady()) return;
  }
  if (run->offerOpen()) {
    if (kh::engine().timeScale() == 0 && !run->hasSeenRewardedAd) {
      recordBotAction(watchAds ? BotAction::WatchAd : BotAction::Decline);
      if (watchAds)
        run->PlayAd();
      else
        run->DeclineAd();  // "No thanks": the offer slides out, then the results open
    }
    return;
  }
  steer();
  fight();
}

const std::vector<Seen>& AutoplayBot::seen() {
  kh::Engine& e = kh::engine();
  if (seenFrame_ == e.frameCount()) return seen_;
  seenFrame_ = e.frameCount();
  seen_.clear();
  auto walk = [this](auto& self, const kh::Object& o) -> void {
    if (!o.activeInHierarchy()) return;
    const std::string_view tag = o.tag();
    // A pending destroy hides only this object, its children are still walked; an inactive object
    // cuts off its whole branch.
    if (!o.destroyPending()) {
      if (tag == std::string_view("Kunai"))
        seen_.push_back({Seen::Kind::Kunai, o.transform().position(), &o});
      else if (tag == std::string_view("DemonShot"))
        seen_.push_back({Seen::Kind::DemonShot, o.transform().position(), &o});
      else if (tag == std::string_view("Demon"))
        seen_.push_back({Seen::Kind::Demon, o.transform().position(), &o});
    }
    for (const kh::Object* child : o.children()) self(self, *child);
  };
  for (const kh::Object* root : e.roots()) walk(walk, *root);
  return seen_;
}

AutoplayBot* startAutoplay(kh::Engine& engine, int runs, bool watchAds, bool daily) {
  kh::Object* o = engine.createObject("Autoplay");
  engine.keepAcrossLoads(*o);
  auto* bot = o->addComponent<AutoplayBot>();
  bot->watchAds = watchAds;
  bot->runsWanted = runs;
  bot->daily = daily;
  return bot;
}

namespace {
const kh::Registration<AutoplayBot> kBot("AutoplayBot", [](auto&) {});
}  // namespace

}  // namespace app
