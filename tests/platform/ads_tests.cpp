/*
 * Drives the ad calls of kh::ads through two services: a local one that puts a simulated video
 * screen into the engine, and a fake one that answers from a queue. A test installs a service with
 * setService, asks through isReady and show, then advances a HeadlessRunner until the result
 * callback has run. The installed service is shared state, so fixtures and tests take it out again
 * with setService(nullptr). A separate table checks how the KAGEHOP_ADS setting turns into options
 * for the local service.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"
#include "platform/headless/FakeAds.h"
#include "platform/headless/Headless.h"

namespace {

using kh::ads::FakeAdService;
using kh::ads::LocalAdService;
using kh::ads::ShowResult;

// Asks for a video in its first update, as a button operation would.
class Asker : public kh::Behaviour {
 public:
  std::vector<ShowResult> results;
  bool asked = false;
  void update() override {
    if (asked) return;
    asked = true;
    kh::ads::show("rewardedVideo", {[this](ShowResult r) { results.push_back(r); }});
  }
};

// Null when another kind of service, such as the fake, is installed; the table test relies on that
// to check showing() for local cases only.
LocalAdService* local() { return dynamic_cast<LocalAdService*>(&kh::ads::service()); }

void pressSkip() {
  ASSERT_NE(local(), nullptr);
  ASSERT_NE(local()->screen(), nullptr);
  kh::Object* skip = local()->screen()->findChild("Skip");
  ASSERT_NE(skip, nullptr);
  skip->getComponent<kh::Button>()->click();
}

struct AdCase {
  const char* name;
  // A factory instead of a finished service: gtest copies the table's values, which a unique_ptr
  // does not allow, and each test gets a fresh service.
  std::function<std::unique_ptr<kh::ads::Service>()> make;
  bool skip;   // press the video's Skip button
  bool ready;  // isReady before the show
  ShowResult result;
};

void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class AdResults : public ::testing::TestWithParam<AdCase> {
 protected:
  void TearDown() override { kh::ads::setService(nullptr); }
};

TEST_P(AdResults, OneResultPerShowDeliveredOnALaterFrame) {
  const AdCase& c = GetParam();
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  kh::ads::setService(c.make());
  engine.setTimeScale(0);  // the continue offer freezes the game; a video runs in real time
  EXPECT_EQ(kh::ads::isReady("rewardedVideo"), c.ready);
  auto* asker = engine.createObject("asker")->addComponent<Asker>();
  run.frame();
  ASSERT_TRUE(asker->asked);
  EXPECT_TRUE(asker->results.empty());  // never in the frame of the show
  if (c.skip) {
    run.frames(3);
    pressSkip();
  }
  // Two seconds are well past the half second set by localWith, so a second delivery would also
  // land in the list and break the comparison with exactly one result.
  run.seconds(2);
  EXPECT_EQ(asker->results, std::vector<ShowResult>{c.result});
  EXPECT_EQ(kh::ads::isReady("rewardedVideo"), c.ready);  // ready again after the video
  if (local()) {
    EXPECT_FALSE(local()->showing());
  }
}

std::unique_ptr<kh::ads::Service> localWith(LocalAdService::Options o) {
  o.seconds = 0.5;
  return std::make_unique<LocalAdService>(o);
}

// Queued results are handed out one per show. With nothing queued the fake answers Finished, and
// when it is not ready it answers Failed even though Finished is queued, as the table expects.
std::unique_ptr<kh::ads::Service> fakeWith(bool ready, std::vector<ShowResult> queued) {
  auto f = std::make_unique<FakeAdService>();
  f->setReady(ready);
  for (ShowResult r : queued) f->queueResult(r);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdResults,
    ::testing::Values(
        AdCase{"LocalFinished", [] { return localWith({}); }, false, true, ShowResult::Finished},
        AdCase{"LocalSkipPressed", [] { return localWith({}); }, true, true, ShowResult::Skipped},
        AdCase{"LocalSkipSetting", [] { return localWith({.skip = true}); }, false, true,
               ShowResult::Skipped},
        AdCase{"LocalFailing", [] { return localWith({.fail = true}); }, false, true,
               ShowResult::Failed},
        AdCase{"LocalNotReady", [] { return localWith({.ready = false}); }, false, false,
               ShowResult::Failed},
        AdCase{"FakeFinished", [] { return fakeWith(true, {}); }, false, true,
               ShowResult::Finished},
        AdCase{"FakeSkipped", [] { return fakeWith(true, {ShowResult::Skipped}); }, false, true,
               ShowResult::Skipped},
        AdCase{"FakeFailed", [] { return fakeWith(true, {ShowResult::Failed}); }, false, true,
               ShowResult::Failed},
        AdCase{"FakeNotReady", [] { return fakeWith(false, {ShowResult::Finished}); }, false, false,
               ShowResult::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// TearDown removes the service before the members are destroyed, so it goes while the engine and
// the results list its callbacks write to still exist.
class LocalAds : public ::testing::Test {
 protected:
  void SetUp() override { kh::ads::setService(std::make_unique<LocalAdService>()); }
  void TearDown() override { kh::ads::setService(nullptr); }
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  std::vector<ShowResult> results;
  kh::ads::ShowOptions collect() {
    return {[this](ShowResult r) { results.push_back(r); }};
  }
};

TEST_F(LocalAds, VideoScreenRunsFiveRealSecondsAcrossASceneLoad) {
  engine.setTimeScale(0);
  kh::ads::show("rewardedVideo", collect());
  ASSERT_TRUE(local()->showing());
  EXPECT_FALSE(kh::ads::isReady("rewardedVideo"));
  kh::Object* screen = local()->screen();
  ASSERT_NE(screen, nullptr);
  // Taken now because the screen pointer dangles once the video closes, while isAlive can still be
  // asked with the id.
  const kh::ObjectId id = screen->id();
  EXPECT_NE(screen->getComponent<kh::Canvas>(), nullptr);
  EXPECT_EQ(screen->findChild("Title")->getComponent<kh::Text>()->text, "Rewarded video");
  auto* bar = screen->findChild("Progress")->getComponent<kh::Slider>();
  auto* fill = screen->findChild("Progress/Fill")->getComponent<kh::Image>();
  EXPECT_NE(screen->findChild("Skip")->getComponent<kh::Button>(), nullptr);

  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [{"name": "Menu"}]})", "menu.json"), "");
  // Half of the default five seconds, so bar and fill read 0.5; the tolerance of 0.01 stands for
  // 0.05 s of video.
  run.seconds(2.5);
  ASSERT_TRUE(kh::isAlive(id));  // kept across the load
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
  // Brings the total to 4.9 s, just short of the end; the 0.2 s after it cross 5.0.
  run.seconds(2.4);
  EXPECT_TRUE(results.empty());
  run.seconds(0.2);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  EXPECT_FALSE(kh::isAlive(id));  // gone at the end of the frame that delivered
  EXPECT_TRUE(kh::ads::isReady("rewardedVideo"));
  run.seconds(6);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(LocalAds, ResultCallbackMayAskForTheNextVideo) {
  kh::ads::setService(localWith({}));
  // A named std::function lets the lambda refer to itself. The next show is asked for from inside
  // the delivery of the first result, and the size check ends the chain after two videos; without
  // it each result would start another.
  std::function<void(ShowResult)> again = [&](ShowResult r) {
    results.push_back(r);
    if (results.size() == 1) kh::ads::show("rewardedVideo", {again});
  };
  kh::ads::show("rewardedVideo", {again});
  run.seconds(3);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Finished}));
}

TEST_F(LocalAds, ClosingTheEngineDropsTheVideoAndItsResult) {
  {
    // Leaving the inner scope destroys this engine three frames into the video. The service must
    // be ready again without calling back, and the fixture's engine then runs longer than a whole
    // video to expose a late result.
    kh::Engine other;
    kh::HeadlessRunner r{other};
    kh::ads::show("rewardedVideo", collect());
    r.frames(3);
  }
  EXPECT_FALSE(local()->showing());
  EXPECT_TRUE(kh::ads::isReady("rewardedVideo"));
  run.seconds(6);
  EXPECT_TRUE(results.empty());
}

TEST(FakeAds, RecordsCallsAndAnswersInOrder) {
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  auto owned = std::make_unique<FakeAdService>();
  // Kept because ownership moves to setService below; the pointer is valid only until the service
  // is replaced at the end of the test.
  FakeAdService* fake = owned.get();
  kh::ads::setService(std::move(owned));
  fake->queueResult(ShowResult::Skipped);
  std::vector<ShowResult> results;
  auto collect = [&](ShowResult r) { results.push_back(r); };
  EXPECT_TRUE(kh::ads::isReady("rewardedVideo"));
  kh::ads::show("rewardedVideo", {collect});
  kh::ads::show("rewardedVideo", {collect});
  EXPECT_EQ(fake->pending(), 2u);
  run.frame();
  // One frame answers both pending shows in the order asked: the first takes the queued Skipped,
  // the second finds the queue used up and gets Finished.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
  EXPECT_EQ(fake->shows(), 2);
  EXPECT_EQ(fake->calls(), (std::vector<std::string>{"isReady rewardedVideo", "show rewardedVideo",
                                                     "show rewardedVideo"}));
  kh::ads::setService(nullptr);
}

struct EnvCase {
  const char* value;
  bool ready, fail, skip;
};

class AdsFromEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(AdsFromEnvironment, SettingChoosesTheLocalServiceOptions) {
  ::setenv("KAGEHOP_ADS", GetParam().value, 1);
  kh::setLogSink([](std::string_view) {});
  LocalAdService::Options o = kh::ads::optionsFromEnvironment();
  kh::setLogSink({});
  ::unsetenv("KAGEHOP_ADS");
  EXPECT_EQ(o.ready, GetParam().ready);
  EXPECT_EQ(o.fail, GetParam().fail);
  EXPECT_EQ(o.skip, GetParam().skip);
  EXPECT_EQ(o.seconds, 5.0);
}

// An unknown word such as "sometimes" leaves the defaults in place, and no setting changes the
// five-second length.
INSTANTIATE_TEST_SUITE_P(Table, AdsFromEnvironment,
                         ::testing::Values(EnvCase{"", true, false, false},
                                           EnvCase{"unready", false, false, false},
                                           EnvCase{"fail", true, true, false},
                                           EnvCase{"skip", true, false, true},
                                           EnvCase{"sometimes", true, false, false}));

}  // namespace
