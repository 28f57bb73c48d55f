/*
 * Freezes the run at two points: at the start until a tap, and after a continue until a tap or a
 * timeout. Each update first looks for the offer having closed, then draws the countdown over the
 * closing pause menu, then serves the hold that is active. Both holds set the time scale to 0
 * again every frame and stand aside while the pause panel is open. They end by setting the
 * player's didUp, which PlayerScript turns into a bounce in its next fixed step.
 */
#include "run/StartPrompt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/RefCalls.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

namespace {
constexpr int kCountFrom = 3;
// Must match the name of the pause animator's closing state, or the countdown never shows.
constexpr std::string_view kClosing = "PauseMenu_SlideOut";
}  // namespace

// Still true while the panel slides out, as long as it is active; showCountdown relies on that.
bool StartPrompt::paused() const {
  const GameplayController* run = GameplayController::instance.get();
  const kh::Object* panel = run ? run->pause_Panel.get() : nullptr;
  return panel && panel->activeInHierarchy();
}

bool StartPrompt::tapped() {
  return kh::Input::getButtonDown("Jump") || kh::Input::getKeyDown(kh::Key::Space) ||
         kh::Input::getKeyDown(kh::Key::Return);
}

void StartPrompt::start() {
  waiting_ = true;
  kh::Time::setTimeScale(0);
  setActive(tapPrompt, true);
  setActive(readyPrompt, false);
  if (kh::Text* c = countdown.get()) c->object().setActive(false);
}

void StartPrompt::update() {
  watchContinue();
  showCountdown();
  if (waiting_) {
    // A tap while the pause menu is open must not begin the run.
    if (paused()) return;
    kh::Time::setTimeScale(0);  // a pause closed over the prompt gave time back
    if (tapped()) Begin();
    return;
  }
  if (readyLeft_ > 0 && !paused()) holdReady();
}

void StartPrompt::holdReady() {
  kh::Time::setTimeScale(0);
  // Real time, since scaled time stands still during the hold.
  const float dt = kh::Time::unscaledDeltaTime();
  readyAge_ += dt;
  readyLeft_ -= dt;
  if (readyForTap() && tapped()) {
    goOn(true);
    return;
  }
  // A tap during the hold does not bounce later.
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = false;
  if (readyLeft_ <= 0) goOn(false);
}

// Ends the hold after a continue. didUp is overwritten, not just set, so a timeout also drops a
// tap still waiting there.
void StartPrompt::goOn(bool bounce) {
  readyLeft_ = 0;
  setActive(readyPrompt, false);
  kh::Time::setTimeScale(1);
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = bounce;
}

void StartPrompt::Begin() {
  // One call serves both prompts: a ready tap after a continue is handled first, then the start
  // prompt. At other times the call does nothing, so a late press can't cause a bounce.
  if (readyForTap()) {
    goOn(true);
    return;
  }
  if (!waiting_) return;
  waiting_ = false;
  setActive(tapPrompt, false);
  kh::Time::setTimeScale(1);
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = true;
}

void StartPrompt::GetReady() {
  if (kh::Object* n = ninja.get()) {
    kh::Vec3 p = n->transform().position();
    // The shield given with the continue rises with the ninja (it still covers the lane).
    for (kh::Object* shield : kh::engine().findAllWithTag("AdShield")) {
      kh::Vec3 s = shield->transform().position();
      // The shield moves by the same amount as the ninja: with the ninja at -3, midHeight 1 and
      // the shield at -2.5, it goes to 1.5 and keeps its offset of 0.5.
      shield->transform().setPosition({s.x, s.y + midHeight - p.y, s.z});
    }
    n->transform().setPosition({p.x, midHeight, p.z});
    // Drops the speed of the fall, which would otherwise carry on when time runs again.
    if (auto* body = n->getComponent<kh::Rigidbody2D>()) body->setVelocity({0, 0});
  }
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = false;
  // A value above 0 is what makes update call holdReady.
  readyLeft_ = readyTimeout;
  readyAge_ = 0;
  setActive(readyPrompt, true);
  kh::Time::setTimeScale(0);
}

void StartPrompt::showCountdown() {
  const GameplayController* run = GameplayController::instance.get();
  const kh::Animator* a = run ? run->pause_Anim.get() : nullptr;
  // -1 stands for "not closing".
  const float t = a && paused() && a->currentState() == kClosing ? a->stateTime() : -1;
  const float into = t - countdownStart;
  // The count covers three steps from countdownStart; a step of 0 or less turns it off and keeps
  // the divisions below from dividing by zero.
  counting_ = into >= 0 && countdownStep > 0 && into < kCountFrom * countdownStep;
  kh::Text* c = countdown.get();
  if (c) c->object().setActive(counting_);
  if (!counting_) return;
  // A tap during the count neither bounces now nor when time runs again.
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = false;
  if (!c) return;
  // For example, with a start of 0.5 and a step of 0.4, a state time of 1.0 is 0.5 into the count:
  // step 1, so "2" shows.
  const int step = int(std::floor(into / countdownStep));
  c->text = std::to_string(kCountFrom - step);
  // Each number pops in and settles.
  const float f = into / countdownStep - float(step);
  // The number starts at 1.5 times its size and reaches normal size after a quarter of its step.
  const float s = 1 + 0.5f * std::max(0.0f, 1 - f * 4);
  c->object().transform().setLocalScale({s, s, 1});
}

void StartPrompt::watchContinue() {
  const GameplayController* run = GameplayController::instance.get();
  if (!run) return;
  const bool open = run->offerOpen();
  // The offer closed and the run goes on: the video was watched to the end.
  if (offerWasOpen_ && !open && !run->isOver()) GetReady();
  // Stored after the comparison, so GetReady runs once for each closing, not every frame after it.
  offerWasOpen_ = open;
}

namespace {
const kh::Registration<StartPrompt> kStartPrompt("StartPrompt", [](auto& c) {
  c.field("tapPrompt", &StartPrompt::tapPrompt)
      .field("readyPrompt", &StartPrompt::readyPrompt)
      .field("ninja", &StartPrompt::ninja)
      .field("countdown", &StartPrompt::countdown)
      .field("readySeconds", &StartPrompt::readySeconds)
      .field("readyTimeout", &StartPrompt::readyTimeout)
      .field("midHeight", &StartPrompt::midHeight)
      .field("countdownStart", &StartPrompt::countdownStart)
      .field("countdownStep", &StartPrompt::countdownStep)
      .op("Begin", &StartPrompt::Begin)
      .op("GetReady", &StartPrompt::GetReady);
});
}  // namespace
