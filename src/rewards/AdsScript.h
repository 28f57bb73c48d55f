#pragma once

#include "platform/Ads.h"
#include "platform/Components.h"

// A menu button that shows a rewarded video and pays coins for one watched to the end.
class AdsScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> coinScoreText;

  void GetCoins();
  void HandleShowResult(kh::ads::ShowResult result);

  int reward() const { return coinAmt; }

 private:
  int coinAmt = 400;
};
