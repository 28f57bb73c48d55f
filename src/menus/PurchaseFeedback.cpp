/*
 * Compares the previewed item, both balances and the fill bar from before a press with what they
 * are after it, and turns the difference into a coloured notice, a sound and a shake. Before takes
 * the snapshot and arms the object; After uses it up and reads the catalogue anew, so the
 * catalogue's own operation has to run between the two. update then runs the notice and shake
 * timers down in unscaled time.
 */
#include "menus/PurchaseFeedback.h"

#include <cmath>

#include "menus/AbilityUpgrades.h"
#include "menus/CatalogueState.h"
#include "platform/Engine.h"
#include "platform/Presentation.h"
#include "platform/RefCalls.h"
#include "platform/Strings.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace {
constexpr float kShakeSeconds = 0.3f;

// The fill bar of the ruby strip, 0 when the panel has none.
float fillAmount() {
  auto* fill = kh::engine().findObjectOfType<AbilitiesTestScript>();
  const kh::Image* bar = fill ? fill->offenseContent.get() : nullptr;
  return bar ? bar->fillAmount() : 0;
}
}  // namespace

void PurchaseFeedback::start() {
  if (kh::Text* t = notice.get()) t->object().setActive(false);
}

void PurchaseFeedback::Before() {
  Catalogue c = catalogueNamed(catalogue);
  item_ = previewedItem(c);
  // The sign test comes first, so itemState is not asked about a negative index.
  ownedBefore_ = item_ >= 0 && itemState(c, item_).owned;
  coins_ = balance(false);
  rubies_ = balance(true);
  fill_ = fillAmount();
  armed_ = true;
}

void PurchaseFeedback::After() {
  // An After without a Before is ignored and leaves the previous last_ standing.
  if (!armed_) return;
  armed_ = false;
  last_.clear();
  Catalogue c = catalogueNamed(catalogue);
  if (item_ < 0 || ownedBefore_) return;  // a selection, not a purchase
  // A drop in either balance counts as a charge, whichever currency the item is priced in.
  const bool charged = balance(false) < coins_ || balance(true) < rubies_;
  const ItemState s = itemState(c, item_);
  // The fill has no change of ownership to go by, so the charge decides. fill_ is the bar from
  // before the press: at 1 or more the refusal means full, below that it means too few rubies.
  if (c == Catalogue::Fill) {
    if (charged) return say("Bought", false);
    return say(fill_ >= 1 ? "Already full" : needText(s.price, true), true);
  }
  if (s.owned) return say("Bought", false);
  // The level is tested before the price: an item blocked until level 6 tells a level 4 player
  // about the level even when coins are short too.
  if (s.levelBlocks && s.level > playerLevel())
    return say(kh::fillIn(kh::textKey("Reach level {n}"), {{"n", std::to_string(s.level)}}), true);
  if (balance(s.rubies) < s.price) return say(needText(s.price, s.rubies), true);
}

void PurchaseFeedback::say(const std::string& text, bool refused) {
  last_ = text;
  if (kh::Text* t = notice.get()) {
    t->text = text;
    t->color = refused ? kh::Color{1, 0.55f, 0.5f, 1} : kh::Color{0.55f, 1, 0.6f, 1};
    t->object().setActive(true);
  }
  noticeLeft_ = noticeSeconds;
  if (refused) shakeLeft_ = kShakeSeconds;
  const GameController* profile = GameController::instance.get();
  // Switching menu sounds off drops just the clip; without a profile the clip still plays.
  if (profile && !profile->PlayMenuSfx) return;
  if (kh::AudioSource* a = audio.get()) {
    const kh::ClipRef& clip = refused ? refusedClip : boughtClip;
    if (clip) a->playOneShot(clip);
  }
}

void PurchaseFeedback::update() {
  const float dt = kh::Time::unscaledDeltaTime();
  if (noticeLeft_ > 0 && (noticeLeft_ -= dt) <= 0) {
    if (kh::Text* t = notice.get()) t->object().setActive(false);
  }
  kh::Object* target = shakeTarget.get();
  if (!target) return;
  if (shakeLeft_ > 0) {
    // The rest position is taken once per shake. A second refusal in mid-shake extends it without
    // mistaking the displaced position for the rest.
    if (!resting_) {
      rest_ = target->transform().localPosition();
      resting_ = true;
    }
    shakeLeft_ -= dt;
    float t = kShakeSeconds - shakeLeft_;
    // Under reduced motion the button stays still; the notice says it all.
    const bool still = kh::presentation::reducedMotion();
    // The swing fades linearly: with 0.15 of the 0.3 seconds left its limit is 12 * 0.5 = 6 units.
    float dx = shakeLeft_ > 0 && !still ? 12 * std::sin(t * 60) * (shakeLeft_ / kShakeSeconds) : 0;
    target->transform().setLocalPosition({rest_.x + dx, rest_.y, rest_.z});
  } else if (resting_) {
    target->transform().setLocalPosition(rest_);
    resting_ = false;
  }
}

namespace {
const kh::Registration<PurchaseFeedback> kFeedback("PurchaseFeedback", [](auto& c) {
  c.field("catalogue", &PurchaseFeedback::catalogue)
      .field("notice", &PurchaseFeedback::notice)
      .field("shakeTarget", &PurchaseFeedback::shakeTarget)
      .field("audio", &PurchaseFeedback::audio)
      .field("boughtClip", &PurchaseFeedback::boughtClip)
      .field("refusedClip", &PurchaseFeedback::refusedClip)
      .field("noticeSeconds", &PurchaseFeedback::noticeSeconds)
      .op("Before", &PurchaseFeedback::Before)
      .op("After", &PurchaseFeedback::After);
});
}  // namespace
