#include "rewards/AdsScript.h"

#include "platform/Services.h"
#include "profile/GameController.h"

namespace {
constexpr const char* kPlacement = "rewardedVideo";
}  // namespace

void AdsScript::GetCoins() {
  if (!kh::ads::isReady(kPlacement)) return;
  kh::ads::ShowOptions options;
  // The video may outlive the menu; a result for a button that is gone is dropped.
  options.resultCallback = [self = kh::Ref<AdsScript>(this)](kh::ads::ShowResult result) {
    if (AdsScript* ads = self.get()) ads->HandleShowResult(result);
  };
  kh::ads::show(kPlacement, std::move(options));
}

void AdsScript::HandleShowResult(kh::ads::ShowResult result) {
  switch (result) {
    case kh::ads::ShowResult::Failed:
      kh::log("Ad Failed");
      break;
    case kh::ads::ShowResult::Skipped:
      kh::log("Ad was skipped");
      break;
    case kh::ads::ShowResult::Finished: {
      kh::log("The ad was shown");
      GameController* profile = GameController::instance.get();
      if (!profile) break;
      profile->coinScore = saturatingAdd(profile->coinScore, coinAmt);
      if (kh::Text* t = coinScoreText.get()) t->text = kh::formatN0(profile->coinScore);
      // Kept at once, so closing the game straight after the video does not lose the coins.
      profile->SaveGameData();
      break;
    }
  }
}

namespace {
const kh::Registration<AdsScript> kAds("AdsScript", [](auto& c) {
  c.field("coinScoreText", &AdsScript::coinScoreText).op("GetCoins", &AdsScript::GetCoins);
});
}  // namespace
