/*
 * Holds small, independent behaviours; the timer, the mover and the lifetime advance by scaled
 * time, so they stand still at a time scale of 0.
 */
#include "run/RunUtilities.h"

#include "platform/Engine.h"
#include "platform/Strings.h"

void Score::update() {
  if (score) score->text = kh::fillIn(kh::textKey("Score{n}"), {{"n", std::to_string(scoreValue)}});
}

void TimerTest::start() {
  fillImg = object().getComponent<kh::Image>();
  time = timeAmt;
}

void TimerTest::update() {
  if (time <= 0) return;
  time -= kh::Time::deltaTime();
  // With timeAmt at 10, the bar stands at 0.6 after 4 seconds. Once time reaches 0 or less, update
  // leaves the fill as it is.
  if (fillImg) fillImg->setFillAmount(timeAmt != 0 ? time / timeAmt : 0.0f);
}

void MoveTest::update() {
  // Moves first, so the check below uses this frame's position.
  MoveSpeed();
  kh::Object* t = trees.get();
  if (!t) return;
  constexpr float kLeap = 19.2f;
  float x = transform().position().x;
  kh::Vec3 tp = t->transform().position();
  // With the trees at 0, reaching 19.2 puts them at 38.4, again one leap ahead; their height stays
  // and their depth becomes 0.
  if (x >= tp.x + kLeap) t->transform().setPosition(kh::Vec3{x + kLeap, tp.y, 0});
}

void MoveTest::MoveSpeed() {
  kh::Vec3 p = transform().position();
  p.x += fowardSpeed * kh::Time::deltaTime();
  transform().setPosition(p);
}

void EffectLifetime::update() {
  age_ += kh::Time::deltaTime();
  // A lifetime of 0 or less removes the object on its first update.
  if (age_ >= lifetime) kh::destroy(object());
}

namespace {
const kh::Registration<EffectLifetime> kLifetime("EffectLifetime", [](auto& c) {
  c.field("lifetime", &EffectLifetime::lifetime);
});
const kh::Registration<Score> kScore("Score",
                                     [](auto& c) { c.shared("scoreValue", &Score::scoreValue); });
const kh::Registration<TimerTest> kTimer("TimerTest",
                                         [](auto& c) { c.field("timeAmt", &TimerTest::timeAmt); });
const kh::Registration<MoveTest> kMove("MoveTest", [](auto& c) {
  c.field("fowardSpeed", &MoveTest::fowardSpeed).field("trees", &MoveTest::trees);
  c.op("MoveSpeed", &MoveTest::MoveSpeed);
});
const kh::Registration<MyTags> kTags("MyTags", [](auto&) {});
}  // namespace
