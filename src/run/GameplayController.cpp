/*
 * Keeps one run's counters and takes it through pause, the continue offer and the results. A fatal
 * hit enters at AdPanel(), which stops time and opens the offer, or goes straight to GameOver()
 * once the offer is used. PlayAd() and DeclineAd() each use it up; a finished video leads through
 * the panel's slide-out to ExitAdPanel(), which restarts time, and the other ways end in
 * GameOver(). The flags over_, offerOpen_, hasSeenRewardedAd and declined_ keep late clicks and
 * animation ends from repeating a step. GameOver() pays the run into the profile and saves.
 */
#include "run/GameplayController.h"

#include <cmath>

#include "audio/SoundManagerScript.h"
#include "audio/settings/Settings.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/PlayerShoot.h"
#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "profile/SaveManager.h"
#include "profile/Stats.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

namespace {
struct GradeRow {
  int upTo;
  const char* grade;
};
// Rows must stay in rising order, as the first limit not below the distance wins: 30 is a C-, 31 a
// C, and anything over 300 falls through to SSS.
constexpr GradeRow kGrades[] = {{5, "D"},   {30, "C-"},  {50, "C"},   {60, "C+"},
                                {75, "B-"}, {105, "B"},  {160, "B+"}, {180, "A-"},
                                {200, "A"}, {230, "A+"}, {260, "S"},  {300, "SS"}};

std::string grade(int s) {
  for (const GradeRow& row : kGrades)
    if (s <= row.upTo) return row.grade;
  return "SSS";
}

}  // namespace

// Zero has to be caught before the table, which would call it a D.
std::string runGrade(int distance) { return distance <= 0 ? "-" : grade(distance); }
std::string bestGrade(int distance) { return distance <= 0 ? "" : grade(distance); }

// Ties go to the even number: 2.5 gives 2 and 3.5 gives 4. Values beyond int are clamped, since
// converting them would be undefined; the negated comparison also catches NaN, which comes out as
// the largest int.
int roundHalfToEven(float value) {
  double r = std::nearbyint(double(value));  // the default rounding mode: ties to even
  if (!(r < 2147483647.0)) return 2147483647;
  if (!(r > -2147483648.0)) return -2147483647 - 1;
  return int(r);
}

void GameplayController::MakeInstance() { kh::registerOrDestroy(instance, this); }

void GameplayController::UpdateDistance() {
  // The fraction is kept in distance_Move and the score is rounded from it afresh, so small steps
  // are not lost.
  distance_Move += kh::Time::deltaTime() * distance_Factor;
  if (!over_) runTime_ += kh::Time::deltaTime();
  score_Count = roundHalfToEven(distance_Move);
  setText(running_count_text, std::to_string(score_Count));
  setText(pause_count_text, std::to_string(score_Count));
  // Because of the rounding, the lock opens just past a distance of 0.5; exactly 0.5 still rounds
  // to 0.
  if (score_Count >= 1) ButtonLockControlScript::locked = false;
}

// Two counters rise together: coinScore_Count feeds the running display and the best result,
// coin_Score_Count the results panel and the payment into the balance. The rubies are split the
// same way.
void GameplayController::UpdateCoinScore() {
  coinScore_Count = saturatingAdd(coinScore_Count, 1);
  coin_Score_Count = saturatingAdd(coin_Score_Count, 1);
  setText(running_coin_score, kh::formatN0(coinScore_Count));
  setText(pause_coin_text, kh::formatN0(coinScore_Count));
}

void GameplayController::UpdateRubyScore(int amt) {
  rubyScore_Count = saturatingAdd(rubyScore_Count, amt);
  ruby_Score_Count = saturatingAdd(ruby_Score_Count, amt);
  setText(running_ruby_text, kh::formatN0(rubyScore_Count));
  setText(pause_ruby_text, kh::formatN0(rubyScore_Count));
}

void GameplayController::PauseGame() {
  // No pause under the continue offer or the results: closing it would restart time there.
  if (over_ || offerOpen_) return;
  kh::Time::setTimeScale(0);
  if (kh::Object* p = pause_Panel.get()) p->setActive(true);
  if (kh::Animator* a = pause_Anim.get()) a->play("PauseMenu_SlideIn");
}

void GameplayController::onApplicationPause(bool paused) {
  // Coming back (paused false) does nothing, so the player resumes by hand.
  if (!paused || !settings::current().pauseOnFocusLoss) return;
  // Already paused: the panel stays as it is.
  const kh::Object* panel = pause_Panel.get();
  // An active panel is not enough: it may still be on screen with time running again, and then the
  // game must be paused anew.
  if (panel && panel->activeInHierarchy() && kh::Time::timeScale() == 0) return;
  PauseGame();
}

// Starts the slide-out only. Time stays stopped until something else raises the scale, as
// AdResume() does after its wait.
void GameplayController::ResumeGame() {
  if (kh::Animator* a = pause_Anim.get()) a->play("PauseMenu_SlideOut");
}

void GameplayController::AdPanel() {
  // The offer on screen (a second contact of the same moment) takes no second one.
  if (over_ || offerOpen_) return;
  if (auto* sound = SoundManagerScript::instance.get()) sound->PauseMenuSound();
  kh::Time::setTimeScale(0);
  // Once per run: after the offer was used the hit ends the run, and no offer shows.
  if (hasSeenRewardedAd) {
    GameOver();
    return;
  }
  if (kh::Object* p = ad_Panel.get()) p->setActive(true);
  if (kh::Animator* a = ad_Anim.get()) a->play("AdPanelIn");
  // Stays set while a video plays, which keeps PauseGame() out until ExitAdPanel() or GameOver()
  // clears it.
  offerOpen_ = true;
}

void GameplayController::PlayAd() {
  // The offer is once per run: "Watch" still on screen while the offer slides out does nothing.
  if (over_ || hasSeenRewardedAd) return;
  // Set before the video is asked for, so a second press finds the offer used.
  hasSeenRewardedAd = true;
  bool shown = false;
  if (kh::ads::isReady("rewardedVideo")) {
    // The callback may come after this controller is gone, so it holds a Ref and looks it up again
    // instead of capturing a bare pointer.
    kh::Ref<GameplayController> self(this);
    kh::ads::show("rewardedVideo", {[self](kh::ads::ShowResult r) {
                    if (GameplayController* c = self.get()) c->HandleShowResult(r);
                  }});
    shown = true;
  }
  if (kh::Object* p = ad_Panel.get()) p->setActive(false);
  // Without a video the offer is used up and the run ends, instead of staying frozen.
  if (!shown) GameOver();
}

void GameplayController::DeclineAd() {
  if (over_ || !offerOpen_ || hasSeenRewardedAd) return;
  // Marking the offer as used shuts out "Watch" during the slide-out; declined_ tells
  // ExitAdPanel() to open the results and not resume the run.
  hasSeenRewardedAd = true;
  declined_ = true;
  kh::Animator* a = ad_Anim.get();
  // A hidden or missing panel would play no slide-out and the results would never open, so that
  // case calls ExitAdPanel() directly.
  if (a && ad_Panel && ad_Panel->activeInHierarchy())
    a->play("AdPanelOut");  // its end calls ExitAdPanel
  else
    ExitAdPanel();
}

void GameplayController::HandleShowResult(kh::ads::ShowResult result) {
  switch (result) {
    case kh::ads::ShowResult::Failed:
      kh::log("Ad Failed");
      GameOver();
      break;
    case kh::ads::ShowResult::Skipped:
      kh::log("Ad was skipped");
      GameOver();
      break;
    case kh::ads::ShowResult::Finished:
      kh::log("The ad was shown");
      // PlayAd() hid the panel, and it has to be active again for the slide-out whose end calls
      // ExitAdPanel(). Time stays stopped until then.
      if (kh::Object* p = ad_Panel.get()) p->setActive(true);
      if (kh::Animator* a = ad_Anim.get()) a->play("AdPanelOut");
      FinishedAd();
      break;
  }
}

void GameplayController::FinishedAd() {
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayMenuSound();
  hasSeenRewardedAd = true;
  if (auto* shoot = PlayerShoot::instance.get()) shoot->AdsShot();
  if (auto* player = PlayerScript::instance.get()) player->didUp = true;
}

void GameplayController::ExitAdPanel() {
  // A slide-out that ends after GameOver() must not restart time under the results.
  if (over_) return;
  if (declined_) {  // the declined offer is off the screen: the results open
    if (kh::Object* p = ad_Panel.get()) p->setActive(false);
    GameOver();
    return;
  }
  kh::Time::setTimeScale(1);
  if (kh::Object* p = ad_Panel.get()) p->setActive(false);
  // Pausing works again from here. hasSeenRewardedAd stays set, so the next fatal hit ends the run
  // without an offer.
  offerOpen_ = false;
}

kh::Routine GameplayController::AdResume(float timer) {
  co_await kh::waitSeconds(timer);
  kh::Time::setTimeScale(1);
}

void GameplayController::GameOver() {
  // Once per run: a second fatal contact in the same step must not pay twice.
  if (over_) return;
  // Set before anything is paid or shown, so the calls guarded by over_ already see a finished
  // run.
  over_ = true;
  offerOpen_ = false;
  // The results never show the offer through them.
  if (kh::Object* p = ad_Panel.get()) p->setActive(false);
  setText(final_grade_score, runGrade(score_Count));
  if (kh::Object* p = gameOver_Panel.get()) p->setActive(true);
  kh::Time::setTimeScale(0);
  setText(final_count_score, std::to_string(score_Count));
  setText(final_coin_score, std::to_string(coin_Score_Count));
  setText(final_ruby_score, std::to_string(ruby_Score_Count));
  GameController* profile = GameController::instance.get();
  if (profile) {
    // Bests are raised before they are shown, so a record appears on its own results: with a best
    // of 120, a run of 150 shows 150 and a B+.
    if (profile->coinScore_Count < coinScore_Count) profile->coinScore_Count = coinScore_Count;
    setText(best_coin_score, std::to_string(profile->coinScore_Count));
    if (profile->rubyScore_Count < rubyScore_Count) profile->rubyScore_Count = rubyScore_Count;
    setText(best_ruby_score, std::to_string(profile->rubyScore_Count));
    if (profile->score_Count < score_Count) profile->score_Count = score_Count;
    setText(best_count_score, std::to_string(profile->score_Count));
    setText(best_grade_score, bestGrade(profile->score_Count));
    // Unlike the bests, these are balances: the run's earnings are added on top, stopping at the
    // limit instead of overflowing.
    profile->rubyScore = saturatingAdd(profile->rubyScore, ruby_Score_Count);
    profile->coinScore = saturatingAdd(profile->coinScore, coin_Score_Count);
    profile->SaveGameData();
  }
  const PlayerScript* player = PlayerScript::instance.get();
  // Without a player the level is recorded as 0. runTime_ stopped growing when over_ was set.
  stats::runEnded(score_Count, coin_Score_Count, ruby_Score_Count, player ? player->level : 0,
                  runTime_);
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayGameOverSound();
  // The profile is saved first: it holds most of what the run earned (coins, rubies, three
  // best results), so a stop between the two saves loses at most the run's level and XP.
  SavePlayer();
}

void GameplayController::RestartGame() {
  // A run left from the pause panel keeps its shots and defeated demons in the statistics.
  if (!over_) stats::saveSoon();
  // Pause and results leave the time scale at 0, so it is put back before the scene loads;
  // otherwise the new run would start frozen.
  kh::Time::setTimeScale(1);
  kh::SceneManager::loadScene("gameplay");
}

void GameplayController::HomeButton() {
  if (!over_) stats::saveSoon();
  // The menu needs running time as well, whichever panel the player left from.
  kh::Time::setTimeScale(1);
  kh::SceneManager::loadScene("MainMenu");
}

void GameplayController::SavePlayer() {
  if (auto* store = SaveManager::instance.get()) store->Save();
}

namespace {
// The names are plain strings that the compiler does not tie to the members, so renaming a member
// leaves its registered name as it was.
const kh::Registration<GameplayController> kGameplayController("GameplayController", [](auto& c) {
  c.field("pause_Panel", &GameplayController::pause_Panel)
      .field("gameOver_Panel", &GameplayController::gameOver_Panel)
      .field("ad_Panel", &GameplayController::ad_Panel)
      .field("pause_Anim", &GameplayController::pause_Anim)
      .field("ad_Anim", &GameplayController::ad_Anim)
      .field("final_ruby_score", &GameplayController::final_ruby_score)
      .field("best_count_score", &GameplayController::best_count_score)
      .field("best_ruby_score", &GameplayController::best_ruby_score)
      .field("running_count_text", &GameplayController::running_count_text)
      .field("running_ruby_text", &GameplayController::running_ruby_text)
      .field("running_coin_score", &GameplayController::running_coin_score)
      .field("pause_coin_text", &GameplayController::pause_coin_text)
      .field("pause_ruby_text", &GameplayController::pause_ruby_text)
      .field("final_count_score", &GameplayController::final_count_score)
      .field("final_coin_score", &GameplayController::final_coin_score)
      .field("best_coin_score", &GameplayController::best_coin_score)
      .field("best_grade_score", &GameplayController::best_grade_score)
      .field("pause_count_text", &GameplayController::pause_count_text)
      .field("distance_Factor", &GameplayController::distance_Factor)
      .field("final_grade_score", &GameplayController::final_grade_score)
      .op("PauseGame", &GameplayController::PauseGame)
      .op("ResumeGame", &GameplayController::ResumeGame)
      .op("PlayAd", &GameplayController::PlayAd)
      .op("DeclineAd", &GameplayController::DeclineAd)
      .op("ExitAdPanel", &GameplayController::ExitAdPanel)
      .op("GameOver", &GameplayController::GameOver)
      .op("RestartGame", &GameplayController::RestartGame)
      .op("HomeButton", &GameplayController::HomeButton)
      .op("UpdateCoinScore", &GameplayController::UpdateCoinScore)
      .routine("AdResume", &GameplayController::AdResume);
});
}  // namespace
