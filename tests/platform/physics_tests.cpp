/*
 * Puts small sets of colliders into a headless engine and checks which object hears of which when
 * they touch. Probes write lines such as "a trigger b" into a journal shared by all tests, so
 * SetUp empties it, and tests that compare contact lines alone empty it again once waking and
 * starting are over. The usual course is to place objects apart, run a frame or more, move one by
 * its transform, run again, then read the journal and the probes' counters.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/headless/Headless.h"

using test::journal;
using test::Probe;

namespace {

class Physics : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }

  // An object at x with a box collider, a probe, and optionally a body.
  Probe* box(const std::string& name, float x, bool trigger, std::optional<kh::BodyType> body) {
    kh::Object* o = engine.createObject(name);
    // Inactive while it is put together, so that body type, trigger flag and label are all set
    // before the probe wakes.
    o->setActive(false);
    o->transform().setPosition(kh::Vec3{x, 0, 0});
    // Without a body the collider stands alone, and the tests below count it as static.
    if (body) {
      auto* rb = o->addComponent<kh::Rigidbody2D>();
      rb->bodyType = *body;
      // Dynamic boxes would otherwise sink between the frames and drift off the line they are
      // placed on.
      rb->gravityScale = 0;
    }
    o->addComponent<kh::BoxCollider2D>()->isTrigger = trigger;
    auto* p = o->addComponent<Probe>();
    p->label = name;
    o->setActive(true);
    return p;
  }

  kh::Engine engine;
  // Declared after the engine because it is built from it. At 0.02 s a frame, 50 frames make one
  // second.
  kh::HeadlessRunner run{engine, 0.02};
};

struct PairCase {
  std::optional<kh::BodyType> a, b;
  bool triggerA, triggerB;
  // The word serves both sides: one trigger in the pair is enough for both to hear "trigger".
  const char* expectA;  // what a hears of b
};

class ContactPairs : public Physics, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactPairs, EachSideHearsTheOtherOnceAfterTheStep) {
  const PairCase& c = GetParam();
  Probe* a = box("a", 0, c.triggerA, c.a);
  Probe* b = box("b", 3, c.triggerB, c.b);
  run.frames(2);
  // Drops the awake and start lines, leaving only what the move causes.
  journal().clear();
  b->transform().setPosition(kh::Vec3{0.5f, 0, 0});  // moved by a behaviour: the body follows
  // More frames than the meeting needs, so a call repeated while the overlap lasts would show up
  // as an extra line.
  run.frames(5);
  std::string heardByA = std::string("a ") + c.expectA + " b";
  std::string heardByB = std::string("b ") + c.expectA + " a";
  EXPECT_EQ(test::joined(journal()), heardByA + " | " + heardByB);
  EXPECT_EQ(a->triggers + a->collisions, 1);
}

using BT = kh::BodyType;
// Box2D by itself makes contacts only where at least one body is dynamic. Four of the six rows
// have none, so they check that kinematic bodies still meet each other and static colliders.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactPairs,
    ::testing::Values(PairCase{BT::Dynamic, BT::Dynamic, true, false, "trigger"},
                      PairCase{BT::Kinematic, std::nullopt, false, true, "trigger"},
                      PairCase{BT::Kinematic, BT::Kinematic, true, true, "trigger"},
                      PairCase{BT::Kinematic, BT::Static, false, false, "collision"},
                      PairCase{BT::Dynamic, BT::Kinematic, false, false, "collision"},
                      PairCase{std::nullopt, BT::Kinematic, false, false, "collision"}));

TEST_F(Physics, TwoStaticCollidersNeverMeet) {
  box("a", 0, true, std::nullopt);
  Probe* b = box("b", 3, false, std::nullopt);
  run.frame();
  b->transform().setPosition(kh::Vec3{0, 0, 0});
  run.frames(3);
  // The journal was not cleared and still holds awake and start lines, so the last line is
  // searched for a trigger call.
  EXPECT_TRUE(journal().empty() || journal().back().find("trigger") == std::string::npos);
}

TEST_F(Physics, DestroyInsideContactWaitsForTheEndOfTheStep) {
  Probe* a = box("a", 0, true, BT::Kinematic);
  Probe* b = box("b", 3, false, BT::Kinematic);
  a->destroyOtherOnContact = true;
  // The handle reads false once its target is destroyed, while the plain pointer b must not be
  // used after the last frame.
  kh::Ref<Probe> bRef(b);
  run.frame();
  journal().clear();
  b->transform().setPosition(kh::Vec3{0.2f, 0, 0});
  run.frame();
  // b still heard its side of the contact in that step, then went.
  EXPECT_EQ(test::joined(journal()), "a trigger b | b trigger a");
  EXPECT_FALSE(bRef);
}

TEST_F(Physics, DeactivatedDuringDeliveryGetsNoFurtherCalls) {
  Probe* a = box("a", 0, true, BT::Kinematic);
  box("b", 0.1f, false, BT::Kinematic);
  box("c", -0.1f, false, BT::Kinematic);
  // The first of the two overlaps switches a off, so the second is not delivered to it and the
  // count stays at 1.
  a->deactivateSelfOnContact = true;
  run.frame();
  EXPECT_EQ(a->triggers, 1);
  EXPECT_FALSE(a->object().activeInHierarchy());
  // Reactivated, it meets both again as the overlaps start anew.
  a->object().setActive(true);
  // Cleared before the frames run, or the first new contact would switch a off again and the count
  // would stop at 2. Both contacts arrive instead: 1 + 2 = 3.
  a->deactivateSelfOnContact = false;
  run.frames(2);
  EXPECT_EQ(a->triggers, 3);
}

TEST_F(Physics, GravityAndVelocityMoveTheTransform) {
  kh::Object* o = engine.createObject("faller");
  auto* rb = o->addComponent<kh::Rigidbody2D>();
  o->addComponent<kh::CircleCollider2D>();
  rb->setVelocity({3, 0});
  run.frames(50);  // one second
  kh::Vec3 p = o->transform().position();
  EXPECT_NEAR(p.x, 3.0f, 0.05f);
  // The exact fall is 4.905. Stepping at 0.02 s with the velocity updated first gives about 5.00,
  // hence the wider tolerance.
  EXPECT_NEAR(p.y, -9.81f / 2, 0.3f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
}

TEST_F(Physics, ChildColliderBelongsToTheParentsBody) {
  kh::Object* parent = engine.createObject("ninja");
  parent->setActive(false);
  auto* rb = parent->addComponent<kh::Rigidbody2D>();
  rb->bodyType = BT::Kinematic;
  auto* pp = parent->addComponent<Probe>();
  pp->label = "ninja";
  kh::Object* area = engine.createObject("area", parent);
  area->transform().setLocalPosition({1, 0, 0});
  area->addComponent<kh::BoxCollider2D>()->isTrigger = true;
  parent->setActive(true);
  Probe* coin = box("coin", 5, false, std::nullopt);
  run.frame();
  journal().clear();
  parent->transform().setPosition(kh::Vec3{4, 0, 0});  // the area (at x 5) reaches the coin
  run.frames(2);
  // The parent's probe hears for the child's collider, but the coin is told the name of the
  // collider's own object, "area", not "ninja".
  EXPECT_EQ(test::joined(journal()), "ninja trigger coin | coin trigger area");
  EXPECT_EQ(coin->triggers, 1);
}

TEST_F(Physics, BoxTriggersIn3D) {
  auto make = [&](const char* name, float x, bool trigger) {
    kh::Object* o = engine.createObject(name);
    o->setActive(false);
    o->transform().setPosition(kh::Vec3{x, 0, 0});
    o->addComponent<kh::Collider3D>()->isTrigger = trigger;
    o->addComponent<Probe>()->label = name;
    o->setActive(true);
    return o;
  };
  make("gate", 0, true);
  kh::Object* pair = make("pair", 5, false);
  run.frame();
  pair->transform().setPosition(kh::Vec3{0.5f, 0, 0});
  run.frames(3);  // overlap start only: one call each
  // Nothing clears the journal here, so the whole life shows: both wake on activation, start in
  // the first frame, and meet after the move.
  EXPECT_EQ(test::joined(journal()),
            "gate awake | pair awake | gate start | pair start | gate trigger3d pair | pair "
            "trigger3d gate");
}

}  // namespace
