#pragma once

#include <string>

#include "platform/Ads.h"
#include "platform/Components.h"

// Grade of a run's distance on the game-over panel ("-" for 0 or less).
std::string runGrade(int distance);
// Grade of the best distance on the game-over panel (empty for 0 or less).
std::string bestGrade(int distance);
// Rounds half to even, as the distance display does (0.5 → 0, 1.5 → 2, 2.5 → 2).
int roundHalfToEven(float value);

// The referee of one run: distance, coin and ruby counters, pause, the one-time continue
// offer, and game over with grades, best results, balances and saves.
class GameplayController : public kh::Behaviour {
 public:
  static inline kh::Ref<GameplayController> instance;

  kh::Ref<kh::Object> pause_Panel;
  kh::Ref<kh::Object> gameOver_Panel;
  kh::Ref<kh::Object> ad_Panel;
  kh::Ref<kh::Animator> pause_Anim;
  kh::Ref<kh::Animator> ad_Anim;
  int coin_Score_Count = 0;
  int ruby_Score_Count = 0;
  int score_Count = 0;
  int coinScore_Count = 0;
  int rubyScore_Count = 0;
  kh::Ref<kh::Text> final_ruby_score;
  kh::Ref<kh::Text> best_count_score;
  kh::Ref<kh::Text> best_ruby_score;
  kh::Ref<kh::Text> running_count_text;
  kh::Ref<kh::Text> running_ruby_text;
  kh::Ref<kh::Text> running_coin_score;
  kh::Ref<kh::Text> pause_coin_text;
  kh::Ref<kh::Text> pause_ruby_text;
  kh::Ref<kh::Text> final_count_score;
  kh::Ref<kh::Text> final_coin_score;
  kh::Ref<kh::Text> best_coin_score;
  kh::Ref<kh::Text> best_grade_score;
  kh::Ref<kh::Text> pause_count_text;
  float distance_Factor = 1.0f;
  kh::Ref<kh::Text> final_grade_score;
  bool hasSeenRewardedAd = false;

  void awake() override { MakeInstance(); }
  void update() override { UpdateDistance(); }
  // Focus lost, minimised or the gamepad in use gone: the run pauses (settings.json's
  // pauseOnFocusLoss), through PauseGame and its rules.
  void onApplicationPause(bool paused) override;

  void MakeInstance();
  void UpdateDistance();
  void UpdateCoinScore();
  void UpdateRubyScore(int amt);
  void PauseGame();
  void ResumeGame();
  void AdPanel();
  void PlayAd();
  // "No thanks": the offer slides out as after a video, and the results open at its end.
  void DeclineAd();
  void HandleShowResult(kh::ads::ShowResult result);
  void ExitAdPanel();
  // Waits timer seconds of scaled time, then restores the time scale. A scene starts it from a
  // button or an animation event, the wait given as the call's "value".
  kh::Routine AdResume(float timer);
  void GameOver();
  void RestartGame();
  void HomeButton();
  static void SavePlayer();

  // The run has ended (game over ran); it runs once per run.
  bool isOver() const { return over_; }
  // The continue offer is open (from the fatal contact until the run goes on or ends).
  bool offerOpen() const { return offerOpen_; }

 private:
  void FinishedAd();

  float distance_Move = 0;
  double runTime_ = 0;  // scaled seconds of the run, for the statistics
  bool over_ = false;
  bool offerOpen_ = false;  // from the offer until the run goes on again or ends
  bool declined_ = false;   // "No thanks": the offer's slide-out ends in the results
};
