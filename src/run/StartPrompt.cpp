/*
 * Holds the run at time scale 0 in two situations: before the first jump, and for a short count
 * after a continue. Update handles one of them at a time and steps aside while the pause panel is
 * open, so neither a jump nor the countdown goes through behind it. The end of the continue offer
 * is found by polling GameplayController and comparing with the previous look.
 */
#include "run/StartPrompt.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/RefCalls.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

using namespace kh::refs;

bool StartPrompt::paused() const {
  const GameplayController* run = GameplayController::instance.get();
  const kh::Object* panel = run ? run->pause_Panel.get() : nullptr;
  return panel && panel->activeInHierarchy();
}

void StartPrompt::start() {
  waiting_ = true;
  kh::Time::setTimeScale(0);
  setActive(tapPrompt, true);
  setActive(readyPrompt, false);
}

void StartPrompt::update() {
  watchContinue();
  if (waiting_) {
    if (paused()) return;
    kh::Time::setTimeScale(0);  // a pause closed over the prompt gave time back
    if (kh::Input::getButtonDown("Jump")) Begin();
    return;
  }
  if (readyLeft_ <= 0 || paused()) return;
  // Set again each frame, since closing the pause panel may have restarted time during the
  // countdown.
  kh::Time::setTimeScale(0);
  readyLeft_ -= kh::Time::unscaledDeltaTime();
  if (readyLeft_ > 0) return;
  readyLeft_ = 0;
  setActive(readyPrompt, false);
  kh::Time::setTimeScale(1);
}

void StartPrompt::Begin() {
  // A second call does nothing, so it cannot add a bounce in mid-run.
  if (!waiting_) return;
  waiting_ = false;
  setActive(tapPrompt, false);
  kh::Time::setTimeScale(1);
  // The starting press becomes a bounce at the next physics step, now that time runs.
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = true;
}

void StartPrompt::GetReady() {
  if (kh::Object* n = ninja.get()) {
    kh::Vec3 p = n->transform().position();
    n->transform().setPosition({p.x, midHeight, p.z});
    // Without this the ninja would go on with the speed it had at the fatal contact.
    if (auto* body = n->getComponent<kh::Rigidbody2D>()) body->setVelocity({0, 0});
  }
  // Drops a jump asked for earlier, which would otherwise fire as soon as time resumes.
  if (PlayerScript* p = PlayerScript::instance.get()) p->didUp = false;
  readyLeft_ = readySeconds;
  setActive(readyPrompt, true);
  kh::Time::setTimeScale(0);
}

// Called from both update and fixedUpdate. Whichever sees the offer close first stores the new
// state, so GetReady runs once per closing.
void StartPrompt::watchContinue() {
  const GameplayController* run = GameplayController::instance.get();
  if (!run) return;
  const bool open = run->offerOpen();
  // The offer closed and the run goes on: the video was watched to the end.
  if (offerWasOpen_ && !open && !run->isOver()) GetReady();
  offerWasOpen_ = open;
}

namespace {
const kh::Registration<StartPrompt> kStartPrompt("StartPrompt", [](auto& c) {
  c.field("tapPrompt", &StartPrompt::tapPrompt)
      .field("readyPrompt", &StartPrompt::readyPrompt)
      .field("ninja", &StartPrompt::ninja)
      .field("readySeconds", &StartPrompt::readySeconds)
      .field("midHeight", &StartPrompt::midHeight)
      .op("Begin", &StartPrompt::Begin)
      .op("GetReady", &StartPrompt::GetReady);
});
}  // namespace
