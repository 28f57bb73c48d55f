/*
 * Sends a ninja through three coins into a wall in a small scene without gravity, and checks the
 * counters, the continue offer, the end of the run and what reaches the profile, the saved file
 * and the statistics. The offer and the end of the run both set the time scale to 0, which is how
 * the tests notice that a wall was hit. Videos come from a fake service whose result arrives on a
 * later frame, so a frame is run between PlayAd and the checks on its outcome. Rounding, grades,
 * AdResume and sprite paths are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../Scratch.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/FakeAds.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"
#include "profile/Stats.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

// A small run: the controller with its texts and panels, the ninja with its body, trigger
// area and bar, a boundary ahead and three coins on the way.
constexpr const char* kRunScene = R"({"objects": [
  {"name": "GameController", "components": [{"type": "GameController"}]},
  {"name": "Canvas", "components": [
    {"type": "GameplayController", "running_count_text": "Distance", "running_coin_score": "Coins",
     "pause_coin_text": "PauseCoins", "running_ruby_text": "Rubies", "final_grade_score": "Grade",
     "final_count_score": "FinalDistance", "final_coin_score": "FinalCoins", "best_count_score": "BestDistance",
     "best_grade_score": "BestGrade", "best_coin_score": "BestCoins", "gameOver_Panel": "GameOverPanel",
     "ad_Panel": "AdPanel", "pause_Panel": "PausePanel"}],
   "children": [
    {"name": "Distance", "components": [{"type": "Text"}]},
    {"name": "Coins", "components": [{"type": "Text"}]},
    {"name": "PauseCoins", "components": [{"type": "Text"}]},
    {"name": "Rubies", "components": [{"type": "Text"}]},
    {"name": "Level", "components": [{"type": "Text"}]},
    {"name": "XpFill", "components": [{"type": "Image"}, {"type": "XpScript", "lerpSpeed": 1000}]},
    {"name": "PausePanel", "active": false},
    {"name": "AdPanel", "active": false},
    {"name": "GameOverPanel", "active": false, "children": [
      {"name": "Grade", "components": [{"type": "Text"}]},
      {"name": "FinalDistance", "components": [{"type": "Text"}]},
      {"name": "FinalCoins", "components": [{"type": "Text"}]},
      {"name": "BestDistance", "components": [{"type": "Text"}]},
      {"name": "BestCoins", "components": [{"type": "Text"}]},
      {"name": "BestGrade", "components": [{"type": "Text"}]}]}]},
  {"name": "Ninja", "tag": "Player", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "radius": 0.4},
    {"type": "PlayerScript", "myRigidbody": "Ninja", "Xpscirpt": "XpFill", "levelText": "Level", "level": 1}],
   "children": [{"name": "Area", "components": [{"type": "BoxCollider2D", "isTrigger": true}]}]},
  {"name": "Coin1", "tag": "CoinPickup", "position": [2, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]},
  {"name": "Coin2", "tag": "CoinPickup", "position": [3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]},
  {"name": "Coin3", "tag": "CoinPickup", "position": [4, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]},
  {"name": "Wall", "tag": "Boundary", "position": [9, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 20]}]},
  {"name": "Wall2", "tag": "Boundary", "position": [12, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 20]}]}
]})";

// The controller and player pointers belong to the scene loaded last. load() renews them, so a
// test that loads again must not keep copies from before.
class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchFolder("run");
    kh::setPersistentDataPath(dir);
    // The sink captures this fixture, so TearDown has to replace it before the fixture is
    // destroyed.
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    // The thousands separator depends on the culture; fixing it makes "1,234" hold on any machine.
    kh::setCulture("en-US");
    auto service = std::make_unique<kh::ads::FakeAdService>();
    // The plain pointer is taken before ownership moves to the ads module, so that tests can still
    // set the outcome and count the shows.
    ads = service.get();
    kh::ads::setService(std::move(service));
    // Without this the balance and bests of an earlier test would be carried into the new scene,
    // as the controller survives a load.
    GameController::instance.reset();
    load();
  }
  void TearDown() override {
    kh::setLogSink({});
    test::removeFolder(dir);
  }
  void load() {
    // On failure this returns from load() only; when load() is called from SetUp, the test body is
    // then skipped.
    ASSERT_EQ(engine.loadSceneFromText(kRunScene, "run.json"), "");
    run.frame();
    controller = GameplayController::instance.get();
    player = PlayerScript::instance.get();
    ASSERT_TRUE(controller && player);
  }
  std::string text(const char* name) { return engine.find(name)->getComponent<kh::Text>()->text; }
  // engine.find passes over inactive objects, so this walks down from the roots instead: first the
  // root itself, then a child of its GameOverPanel, then its direct child. It reads the object's
  // own flag and not its parents', and a name found nowhere also gives false.
  bool active(const char* name) {
    for (kh::Object* root : engine.rootObjects()) {
      if (root->name() == name) return root->activeSelf();
      if (kh::Object* o = root->findChild(std::string("GameOverPanel/") + name))
        return o->activeSelf();
      if (kh::Object* o = root->findChild(name)) return o->activeSelf();
    }
    return false;
  }
  // Runs until the ninja hits the next wall (the offer or game over freezes time).
  void runToWall() {
    // At 3 units a second the wall at 9 is met in just under 3 seconds, well inside the limit of
    // 600 frames. The time scale must not be 0 on entry, or the loop ends at once without a wall.
    run.runUntil([&] { return engine.timeScale() == 0; }, 60 * 10);
    ASSERT_EQ(engine.timeScale(), 0.0f);
  }
  GameData savedProfile() {
    // Writes may still be pending, and the file is read directly, so they have to be finished
    // first.
    kh::storage::flush();  // what has landed on disk
    std::string bytes;
    EXPECT_TRUE(kh::readFile(dir / "GameData.dat", bytes));
    auto r = nrbf::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The data is returned by value, as the bytes it was decoded from end with this function. A
    // file that cannot be decoded gives a default profile, which then fails the callers' checks
    // for the saved coins.
    return r.gameData() ? *r.gameData() : GameData{};
  }

  fs::path dir;
  std::vector<std::string> logged;
  kh::ads::FakeAdService* ads = nullptr;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameplayController* controller = nullptr;
  PlayerScript* player = nullptr;
};

TEST(Rounding, HalfToEven) {
  // Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding half away from zero
  // would give 1 and 3. The values 0.51 and 1.49 are no ties and go to the nearest number.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {0.51f, 1}, {1.49f, 1}, {1.5f, 2},
                                         {2.5f, 2}, {3.5f, 4},  {0, 0},     {-0.5f, 0}};
  for (auto [value, shown] : cases) EXPECT_EQ(roundHalfToEven(value), shown) << value;
}

TEST(Grades, BothGameOverTables) {
  // Columns are the distance, the grade of the run and the grade of the best. The two tables
  // differ only at 0 and below, where the run shows a dash and the best shows nothing. Pairs such
  // as 5 and 6 or 300 and 301 pin both sides of a border.
  const std::tuple<int, const char*, const char*> cases[] = {
      {-3, "-", ""},     {0, "-", ""},      {1, "D", "D"},      {5, "D", "D"},     {6, "C-", "C-"},
      {30, "C-", "C-"},  {31, "C", "C"},    {60, "C+", "C+"},   {61, "B-", "B-"},  {105, "B", "B"},
      {106, "B+", "B+"}, {180, "A-", "A-"}, {200, "A", "A"},    {230, "A+", "A+"}, {260, "S", "S"},
      {261, "SS", "SS"}, {300, "SS", "SS"}, {301, "SSS", "SSS"}};
  for (auto [s, run, best] : cases) {
    EXPECT_EQ(runGrade(s), run) << s;
    EXPECT_EQ(bestGrade(s), best) << s;
  }
}

TEST_F(Run, NinjaRunsBouncesAndCollectsCoins) {
  float x0 = player->transform().position().x;
  run.frames(60);  // one second
  // The tolerance is a little more than one frame of travel, 3 / 60 = 0.05 units.
  EXPECT_NEAR(player->transform().position().x - x0, 3.0f, 0.07f);
  EXPECT_EQ(text("Distance"), "1");
  // After 90 frames the ninja is at about 4.5, beyond the last coin at 4.
  run.frames(30);  // past the three coins
  EXPECT_EQ(controller->coin_Score_Count, 3);
  EXPECT_EQ(text("Coins"), "3");
  EXPECT_FALSE(engine.find("Coin1"));  // collected coins are deactivated
  // Three coins at 2 points of experience each.
  EXPECT_EQ(player->Xpscirpt->MyCurrentValue(), 6.0f);
  // Two requests before one step: a single bounce at exactly the bounce speed.
  auto* body = player->myRigidbody.get();
  // The fast fall shows that a bounce sets the speed and does not add to it: adding 4 once would
  // leave -16. With no gravity in the scene the result stays at exactly 4.
  body->setVelocity({0, -20});
  engine.input().buttonEvent("Jump", true);
  run.frame();
  player->PlayerMoveUp();
  run.frames(2);
  EXPECT_FLOAT_EQ(body->velocity().y, 4.0f);
}

TEST_F(Run, DeclinedOfferEndsTheRunAndSavesOnce) {
  runToWall();
  EXPECT_TRUE(active("AdPanel"));
  EXPECT_FALSE(active("Wall"));  // the boundary piece is deactivated
  controller->PauseGame();       // no pause under the offer
  EXPECT_FALSE(active("PausePanel"));
  controller->DeclineAd();  // "No thanks": the offer slides out, then the results open
  run.seconds(1);
  controller->GameOver();  // and a later fatal contact pays nothing more
  // Once the run is over neither call may do anything: a second payout would bring the balance
  // below to 6 instead of 3.
  controller->AdPanel();
  EXPECT_TRUE(active("GameOverPanel"));
  int distance = controller->score_Count;
  EXPECT_GT(distance, 0);
  EXPECT_EQ(text("FinalDistance"), std::to_string(distance));
  EXPECT_EQ(text("Grade"), runGrade(distance));
  EXPECT_EQ(text("BestGrade"), bestGrade(distance));
  GameData saved = savedProfile();
  EXPECT_EQ(saved.ScoreCount(), distance);
  EXPECT_EQ(saved.CoinScore(), 3);
  EXPECT_EQ(saved.CoinScoreCount(), 3);
  EXPECT_EQ(GameController::instance->coinScore, 3);
  controller->PauseGame();  // nor after game over
  EXPECT_FALSE(active("PausePanel"));
}

TEST_F(Run, WatchedVideoContinuesOnceThenTheNextHitEndsTheRun) {
  runToWall();
  controller->PlayAd();
  EXPECT_FALSE(active("AdPanel"));
  run.frame();  // the result arrives on the frame loop
  EXPECT_EQ(ads->shows(), 1);
  EXPECT_EQ(logged.back(), "The ad was shown");
  EXPECT_TRUE(player->didUp);
  EXPECT_TRUE(active("AdPanel"));  // sliding out
  // The panel in this scene has no animation to make this call, so the test makes it. Time starts
  // again here, which runToWall needs in order to reach the second wall.
  controller->ExitAdPanel();       // the slide-out's end
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(controller->isOver());
  runToWall();  // the second wall: straight to game over, no offer
  EXPECT_TRUE(controller->isOver());
  EXPECT_FALSE(active("AdPanel"));
  EXPECT_EQ(ads->shows(), 1);
}

// While the offer slides out after a finished video, its buttons are still on screen: the offer
// was used, so none of them shows a second video or ends the run.
TEST_F(Run, TheOfferIsOncePerRunDuringItsSlideOut) {
  // Member pointers let one loop press the different buttons, each in a freshly loaded run.
  const std::pair<const char*, void (GameplayController::*)()> presses[] = {
      {"PlayAd", &GameplayController::PlayAd},
      {"DeclineAd", &GameplayController::DeclineAd},
      {"AdPanel", &GameplayController::AdPanel}};
  for (auto [name, press] : presses) {
    SCOPED_TRACE(name);
    load();
    // The fake service outlives load(), so its count grows from case to case and only the
    // difference tells about this one.
    const int before = ads->shows();
    runToWall();
    controller->PlayAd();
    run.frame();  // finished: the offer slides out
    ASSERT_TRUE(active("AdPanel"));
    // The finished video has set the flag already; it is cleared so that a true value afterwards
    // can only come from the press under test.
    player->didUp = false;
    (controller->*press)();
    run.frame();
    EXPECT_EQ(ads->shows() - before, 1);
    EXPECT_FALSE(player->didUp) << "no second bounce";
    EXPECT_FALSE(controller->isOver());
    controller->ExitAdPanel();  // the slide-out's end
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(controller->isOver());
  }
}

TEST_F(Run, DecliningWithoutAnAnimationOpensTheResultsAtOnce) {
  runToWall();
  controller->DeclineAd();
  EXPECT_TRUE(controller->isOver());
  EXPECT_FALSE(active("AdPanel"));
  EXPECT_TRUE(active("GameOverPanel"));
  // Declining has used up the offer, so a late press neither reaches the service nor reopens the
  // run.
  controller->PlayAd();  // the declined offer shows no video
  EXPECT_EQ(ads->shows(), 0);
}

// One way for the video to fail the player: whether the service has one ready, how the show ends,
// and the log line expected. An empty line means that the log is not checked.
struct NoVideo {
  bool ready;
  kh::ads::ShowResult result;
  const char* line;
};

class OfferWithoutVideo : public Run, public ::testing::WithParamInterface<NoVideo> {};

TEST_P(OfferWithoutVideo, UsesUpTheOfferAndEndsTheRun) {
  ads->setReady(GetParam().ready);
  ads->setResult(GetParam().result);
  runToWall();
  controller->PlayAd();
  run.frame();
  EXPECT_TRUE(controller->isOver());
  EXPECT_TRUE(active("GameOverPanel"));
  EXPECT_EQ(engine.timeScale(), 0.0f);
  if (*GetParam().line) {
    EXPECT_EQ(std::count(logged.begin(), logged.end(), GetParam().line), 1);
  }
  // The three coins were collected before the wall, so they are saved although no video was
  // completed.
  EXPECT_EQ(savedProfile().CoinScore(), 3);
}

// The first case pairs a service that is not ready with the result Finished, so the run has to end
// for lack of a video and not because of its result.
INSTANTIATE_TEST_SUITE_P(
    Results, OfferWithoutVideo,
    ::testing::Values(NoVideo{false, kh::ads::ShowResult::Finished, ""},
                      NoVideo{true, kh::ads::ShowResult::Skipped, "Ad was skipped"},
                      NoVideo{true, kh::ads::ShowResult::Failed, "Ad Failed"}));

TEST_F(Run, BestResultsRiseOnlyWhereBeaten) {
  GameController& profile = *GameController::instance;
  profile.score_Count = 1000;
  profile.rubyScore_Count = 50;
  profile.coinScore_Count = 1;
  // The three coins would pass the largest 32-bit int, 2147483647, which is only one above this
  // balance.
  profile.coinScore = 2147483646;  // the balance saturates instead of wrapping
  // The scene holds no rubies, so they are given by hand. Seven stays below the best of 50 but is
  // still added to the ruby balance.
  controller->UpdateRubyScore(7);
  runToWall();
  controller->GameOver();
  EXPECT_EQ(profile.score_Count, 1000);
  EXPECT_EQ(profile.rubyScore_Count, 50);
  EXPECT_EQ(profile.coinScore_Count, 3);
  EXPECT_EQ(profile.coinScore, 2147483647);
  EXPECT_EQ(profile.rubyScore, 7);
  EXPECT_EQ(text("BestDistance"), "1000");
  EXPECT_EQ(text("BestCoins"), "3");
}

TEST_F(Run, CountersGroupThousands) {
  for (int i = 0; i < 1234; ++i) controller->UpdateCoinScore();
  controller->UpdateRubyScore(5000);
  EXPECT_EQ(text("Coins"), "1,234");
  EXPECT_EQ(text("PauseCoins"), "1,234");
  EXPECT_EQ(text("Rubies"), "5,000");
}

TEST_F(Run, PauseFreezesEverything) {
  run.frames(30);
  controller->PauseGame();
  EXPECT_TRUE(active("PausePanel"));
  float x = player->transform().position().x;
  int distance = controller->score_Count;
  // Two seconds of a moving run would add about 6 units of position and 2 of distance.
  run.frames(120);
  EXPECT_EQ(player->transform().position().x, x);
  EXPECT_EQ(controller->score_Count, distance);
}

// Focus lost, minimised or the gamepad gone: the run pauses through PauseGame and its rules.
TEST_F(Run, FocusLossPausesARunningRunOnly) {
  run.frames(30);
  engine.notifyApplicationPause(true);
  EXPECT_TRUE(active("PausePanel"));
  EXPECT_EQ(engine.timeScale(), 0.0f);
  engine.notifyApplicationPause(true);  // a second loss while paused changes nothing
  EXPECT_TRUE(active("PausePanel"));
  controller->ResumeGame();
  // Time and panel are put back by hand, so the run goes on at once without waiting for what
  // ResumeGame starts. With the time scale at 0, runToWall would return before any wall was hit.
  kh::Time::setTimeScale(1);
  engine.find("PausePanel")->setActive(false);
  runToWall();  // the continue offer is open
  engine.notifyApplicationPause(true);
  EXPECT_FALSE(active("PausePanel"));
  EXPECT_TRUE(active("AdPanel"));
  controller->GameOver();
  engine.notifyApplicationPause(true);  // nor at game over
  EXPECT_FALSE(active("PausePanel"));
  EXPECT_TRUE(active("GameOverPanel"));
}

TEST_F(Run, FocusLossLeavesTheRunAloneWhenTheSettingIsOff) {
  settings::current().pauseOnFocusLoss = false;
  run.frames(30);
  engine.notifyApplicationPause(true);
  EXPECT_FALSE(active("PausePanel"));
  EXPECT_EQ(engine.timeScale(), 1.0f);
  // The settings are shared by the whole process, so the default is restored for later tests. The
  // checks above are EXPECTs, which do not leave the test early, so this line is reached even when
  // one fails.
  settings::current().pauseOnFocusLoss = true;
}

// A coin and a fatal contact in one physics step: a coin touched first counts everywhere, one
// touched after the fatal contact nowhere; the HUD, the results, the profile and the statistics
// agree either way, with the offer still open or already used.
TEST_F(Run, ACoinInTheFatalStepCountsEverywhereOrNowhere) {
  struct Case {
    bool coinFirst, offerUsed;
  };
  // The four cases cross the order of the two contacts with the state of the offer.
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.coinFirst ? "coin, then the wall" : "the wall, then a coin") +
                 (c.offerUsed ? ", offer used" : ", offer open"));
    load();
    // The balance survives load(), so it is cleared for each case. The statistics keep adding up
    // instead, which is why they are compared by difference.
    GameController::instance->coinScore = 0;
    const int64_t statsBefore = stats::current().coinsEarned;
    // With the offer used, the wall ends the run at once; otherwise it opens the offer and the run
    // is ended by hand further down.
    controller->hasSeenRewardedAd = c.offerUsed;
    // Calling the handler directly fixes the order of the contacts, which a physics step would not
    // promise.
    auto touch = [&](const char* name) {
      player->onTriggerEnter2D(*engine.find(name)->getComponent<kh::Collider2D>());
    };
    if (c.coinFirst) touch("Coin1");
    touch("Wall");
    if (!c.coinFirst) touch("Coin1");
    if (!controller->isOver()) controller->GameOver();  // "No thanks"
    const int counted = c.coinFirst ? 1 : 0;
    EXPECT_EQ(text("Coins"), c.coinFirst ? "1" : "") << "the HUD counter (left as it was)";
    EXPECT_EQ(text("FinalCoins"), std::to_string(counted));
    EXPECT_EQ(controller->coin_Score_Count, counted);
    EXPECT_EQ(GameController::instance->coinScore, counted);
    EXPECT_EQ(savedProfile().CoinScore(), counted);
    EXPECT_EQ(stats::current().coinsEarned - statsBefore, counted);
    EXPECT_EQ(player->Xpscirpt->MyCurrentValue(), 2.0f * float(counted));
    // Both sides are booleans: the coin must be gone exactly when it was touched first.
    EXPECT_EQ(engine.find("Coin1") == nullptr, c.coinFirst) << "an untaken coin stays";
  }
}

// A scene's button (or animation event) starts AdResume with its wait: the time scale comes
// back once that much scaled time has passed.
TEST(AdResume, ASceneStartsItWithItsWait) {
  kh::Engine engine;
  kh::HeadlessRunner run(engine);
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
    {"name": "Run", "components": [{"type": "GameplayController"}]},
    {"name": "Go", "components": [{"type": "Button", "onClick": [
      {"object": "Run", "call": "GameplayController.AdResume", "value": 1}]}]}]})",
                                     "resume.json"),
            "");
  run.frame();
  // At half speed a wait of 1 takes two real seconds, which tells scaled time from real time.
  engine.setTimeScale(0.5f);
  engine.find("Go")->getComponent<kh::Button>()->click();
  run.seconds(1.5);  // 0.75 s of scaled time
  EXPECT_EQ(engine.timeScale(), 0.5f);
  // That makes 2.1 s in all, or 1.05 s of scaled time, just past the wait. A wait in real time
  // would have ended during the first 1.5 s.
  run.seconds(0.6);
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST(Appearance, SpritePathOfTheSelectedNinja) {
  // The number goes into the path as it is, with no padding for a single digit.
  EXPECT_EQ(PlayerScript::spritePath(7), "Sprites/Player/ninja7_lg");
  EXPECT_EQ(PlayerScript::spritePath(12), "Sprites/Player/ninja12_lg");
}

}  // namespace
