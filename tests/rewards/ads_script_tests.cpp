/*
 * Taps the shop's video button against a fake ad service and checks what each result does to the
 * coin balance, its label, the log and the saved profile. The fixture installs the fake as the
 * global service and keeps a plain pointer to it, through which tests choose the result and read
 * the calls. A tap only asks for the video; its result is handled in a following frame, so tests
 * run a frame before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "../menus/ShopScene.h"
#include "platform/headless/FakeAds.h"
#include "rewards/AdsScript.h"

namespace {

using kh::ads::ShowResult;

// Starts with a comma because it continues a list of objects and is not JSON by itself. The "-"
// shows whether the label was ever written.
constexpr const char* kShop = R"(,
  {"name": "Shop", "components": [{"type": "AdsScript", "coinScoreText": "Coins"}]},
  {"name": "Coins", "components": [{"type": "Text", "text": "-"}]})";

class CoinsVideo : public shop::Folder {
 protected:
  void SetUp() override {
    shop::Folder::SetUp();
    auto service = std::make_unique<kh::ads::FakeAdService>();
    // The pointer is taken before the move, which leaves the unique_ptr empty. It is not to be
    // used once TearDown has replaced the service.
    ads = service.get();
    kh::ads::setService(std::move(service));
    load(kShop);
    button = engine.find("Shop")->getComponent<AdsScript>();
    logged.clear();
  }
  void TearDown() override {
    kh::ads::setService(nullptr);
    shop::Folder::TearDown();
  }
  void watch() {
    ASSERT_TRUE(button->callOperation("GetCoins"));
    run.frame();
  }
  bool loggedLine(const std::string& line) const {
    return std::find(logged.begin(), logged.end(), line) != logged.end();
  }

  kh::ads::FakeAdService* ads = nullptr;
  AdsScript* button = nullptr;
};

TEST_F(CoinsVideo, OnlyAFinishedVideoPaysAndIsKeptAtOnce) {
  // The reward is 400, so 12500 becomes 12900. In the other rows "-" means the label was not
  // touched.
  const std::tuple<ShowResult, const char*, int, const char*> rows[] = {
      {ShowResult::Finished, "The ad was shown", 12900, "12,900"},
      {ShowResult::Skipped, "Ad was skipped", 12500, "-"},
      {ShowResult::Failed, "Ad Failed", 12500, "-"},
  };
  for (auto [result, line, balance, shown] : rows) {
    SCOPED_TRACE(line);
    profile->coinScore = 12500;
    engine.find("Coins")->getComponent<kh::Text>()->text = "-";
    // Without this, a file saved in an earlier round would make saved() true.
    std::filesystem::remove(profileFile());
    logged.clear();
    ads->setResult(result);
    watch();
    EXPECT_EQ(ads->calls().back(), "show rewardedVideo");
    EXPECT_EQ(logged, std::vector<std::string>{line});
    EXPECT_EQ(profile->coinScore, balance);
    EXPECT_EQ(textOf("Coins"), shown);
    EXPECT_EQ(saved(), result == ShowResult::Finished);
    if (result == ShowResult::Finished) {
      EXPECT_EQ(savedProfile().CoinScore(), 12900);
    }
  }
}

TEST_F(CoinsVideo, NotReadyChangesAndLogsNothing) {
  ads->setReady(false);
  profile->coinScore = 5;
  watch();
  EXPECT_EQ(ads->shows(), 0);
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(profile->coinScore, 5);
  EXPECT_EQ(textOf("Coins"), "-");
  EXPECT_FALSE(saved());
}

TEST_F(CoinsVideo, EachFinishedVideoPaysOnce) {
  EXPECT_EQ(button->reward(), 400);
  profile->coinScore = 0;
  watch();
  watch();
  // One more frame, so a result delivered twice would show as more than 800.
  run.frame();
  EXPECT_EQ(profile->coinScore, 800);
  EXPECT_EQ(ads->shows(), 2);
}

TEST_F(CoinsVideo, BalanceStopsAtTheLargestValue) {
  // Adding 400 here would pass INT_MAX by 300.
  profile->coinScore = INT_MAX - 100;
  watch();
  EXPECT_EQ(profile->coinScore, INT_MAX);
  EXPECT_EQ(textOf("Coins"), kh::formatN0(INT_MAX));
}

TEST_F(CoinsVideo, ResultForAButtonThatIsGoneIsDropped) {
  profile->coinScore = 0;
  // Not watch(), which would run the frame and deliver the result before the button is destroyed.
  ASSERT_TRUE(button->callOperation("GetCoins"));
  kh::destroy(button->object());
  run.frame();
  run.frame();
  EXPECT_EQ(profile->coinScore, 0);
}

}  // namespace
