// Bodies that carry only triggers and move by their transform or velocity ("movers") are kept
// out of the Box2D world; what their behaviours hear must not change for it.
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/headless/Headless.h"
#include "platform/physics/TriggerTree.h"

using test::journal;
using test::Probe;

namespace {

using BT = kh::BodyType;

class Movers : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }

  // An object at x with a box collider, a probe and optionally a weightless body.
  Probe* box(const std::string& name, float x, bool trigger, std::optional<BT> body, float y = 0) {
    kh::Object* o = engine.createObject(name);
    o->setActive(false);
    o->transform().setPosition(kh::Vec3{x, y, 0});
    if (body) {
      auto* rb = o->addComponent<kh::Rigidbody2D>();
      rb->bodyType = *body;
      rb->gravityScale = 0;
    }
    o->addComponent<kh::BoxCollider2D>()->isTrigger = trigger;
    auto* p = o->addComponent<Probe>();
    p->label = name;
    o->setActive(true);
    return p;
  }
  void moveTo(Probe* p, float x) { p->transform().setPosition(kh::Vec3{x, 0, 0}); }

  kh::Engine engine;
  kh::HeadlessRunner run{engine, 0.02};
};

TEST_F(Movers, MeetEveryKindOfBodyOnceWithTheOlderSideFirst) {
  struct Case {
    std::optional<BT> other;
    bool otherTrigger;
  };
  for (Case c : {Case{BT::Dynamic, false}, Case{BT::Dynamic, true}, Case{BT::Kinematic, false},
                 Case{BT::Static, false}, Case{std::nullopt, true}}) {
    journal().clear();
    Probe* other = box("other", 0, c.otherTrigger, c.other);
    Probe* mover = box("mover", 5, true, BT::Kinematic);
    run.frame();
    journal().clear();
    moveTo(mover, 0.5f);
    run.frames(4);
    EXPECT_EQ(test::joined(journal()), "other trigger mover | mover trigger other");
    kh::destroy(other->object());
    kh::destroy(mover->object());
    run.frame();
  }
}

TEST_F(Movers, TeleportAcrossATriggerMeetsNothingAndEveryReturnMeetsAgain) {
  box("gate", 0, true, std::nullopt);
  Probe* mover = box("mover", -3, true, BT::Kinematic);
  run.frame();
  moveTo(mover, 3);  // over the gate within one step: no overlap at either end
  run.frames(2);
  EXPECT_EQ(mover->triggers, 0);
  moveTo(mover, 0.2f);
  run.frames(2);
  moveTo(mover, 0.4f);  // still inside: no second enter
  run.frames(2);
  EXPECT_EQ(mover->triggers, 1);
  moveTo(mover, 3);
  run.frame();
  moveTo(mover, 0);
  run.frame();
  EXPECT_EQ(mover->triggers, 2);
}

TEST_F(Movers, DestroyedDuringDeliveryHearsTheStepOutAndItsSlotStartsClean) {
  Probe* a = box("a", 0, true, BT::Kinematic);
  Probe* b = box("b", 5, true, BT::Kinematic);
  box("c", 5.2f, true, BT::Kinematic);
  a->destroyOtherOnContact = true;
  run.frame();
  journal().clear();
  moveTo(b, 0.3f);  // b meets a (which destroys it) and leaves c in the same step
  run.frame();
  EXPECT_EQ(test::joined(journal()), "a trigger b | b trigger a");
  // A new mover where b was meets a afresh, though it may reuse b's slots.
  a->destroyOtherOnContact = false;
  Probe* d = box("d", 0.3f, true, BT::Kinematic);
  run.frame();
  EXPECT_EQ(d->triggers, 1);
  EXPECT_EQ(a->triggers, 2);
}

TEST_F(Movers, VelocityMovesTheTransformAndReadsBack) {
  Probe* mover = box("mover", 0, true, BT::Kinematic);
  box("wall", 3, true, std::nullopt);
  auto* rb = mover->object().getComponent<kh::Rigidbody2D>();
  rb->setVelocity({2, 0});
  run.frames(60);
  EXPECT_NEAR(mover->transform().position().x, 2.4f, 1e-3f);
  EXPECT_EQ(rb->velocity().x, 2.0f);
  EXPECT_EQ(mover->triggers, 1);  // reached the wall's box (from about 2 on)
}

TEST_F(Movers, FallLikeTheWorldsBodies) {
  // The same fall with a trigger (a mover) and with a solid collider (a Box2D body).
  auto faller = [&](float x, bool trigger) {
    kh::Object* o = engine.createObject("faller");
    o->transform().setPosition(kh::Vec3{x, 0, 0});
    auto* rb = o->addComponent<kh::Rigidbody2D>();
    rb->gravityScale = 0.9f;
    rb->mass = 0.7f;
    o->addComponent<kh::CircleCollider2D>()->isTrigger = trigger;
    rb->setVelocity({1.5f, 4});
    return rb;
  };
  kh::Rigidbody2D* mover = faller(0, true);
  kh::Rigidbody2D* body = faller(100, false);
  for (int i = 0; i < 120; ++i) {
    run.frame();
    if (i == 60) {
      mover->setVelocity({-300, 0});  // faster than a body may go in one step
      body->setVelocity({-300, 0});
    }
  }
  EXPECT_EQ(mover->velocity().y, body->velocity().y);
  EXPECT_EQ(mover->velocity().x, body->velocity().x);
  EXPECT_EQ(mover->transform().position().y, body->transform().position().y);
  EXPECT_NEAR(mover->transform().position().x, body->transform().position().x - 100, 1e-2f);
}

TEST_F(Movers, JoinTheWorldWhenTheyGetASolidCollider) {
  Probe* floor = box("floor", 0, false, std::nullopt, -3);
  Probe* mover = box("mover", 0, true, BT::Dynamic);
  kh::Object* solid = engine.createObject("solid", &mover->object());
  solid->addComponent<kh::CircleCollider2D>()->radius = 0.2f;
  auto* rb = mover->object().getComponent<kh::Rigidbody2D>();
  rb->setGravityScale(1);
  run.frames(60);
  EXPECT_LT(mover->transform().position().y, -1.5f);  // fell onto the floor
  EXPECT_GT(mover->transform().position().y, -3.0f);  // and the floor held it
  EXPECT_GE(floor->collisions, 1);
}

// A kinematic body with a solid collider stands in the world as a static body it moves itself.
TEST_F(Movers, KinematicSolidMeetsKinematicOnesAndPushesDynamicOnes) {
  Probe* a = box("a", 0, false, BT::Kinematic);
  Probe* b = box("b", 5, false, BT::Kinematic);
  Probe* pusher = box("pusher", 5, false, BT::Kinematic, 10);
  Probe* ball = box("ball", 2.5f, false, BT::Dynamic, 10);
  run.frame();
  for (Probe* p : {b, pusher}) p->object().getComponent<kh::Rigidbody2D>()->setVelocity({-4, 0});
  run.frames(60);  // 1.2 s: 4.8 units to the left
  EXPECT_EQ(a->collisions, 1);
  EXPECT_EQ(b->collisions, 1);
  EXPECT_EQ(ball->collisions, 1);
  EXPECT_EQ(pusher->collisions, 1);
  EXPECT_NEAR(b->transform().position().x, 0.2f, 0.01f);
  // The ball was pushed ahead of the pusher, not run through.
  EXPECT_LT(ball->transform().position().x, pusher->transform().position().x - 0.9f);
}

TEST_F(Movers, BodyTurnedStaticStillMeetsKinematicOnes) {
  Probe* crate = box("crate", 0, false, BT::Dynamic);
  Probe* kunai = box("kunai", 5, false, BT::Kinematic);
  run.frame();
  crate->object().getComponent<kh::Rigidbody2D>()->setBodyType(BT::Static);
  moveTo(kunai, 0.5f);
  run.frames(2);
  EXPECT_EQ(crate->collisions, 1);
  EXPECT_EQ(kunai->collisions, 1);
  crate->object().getComponent<kh::Rigidbody2D>()->setBodyType(BT::Dynamic);
  run.frames(2);  // back in the world's hands: met once more as Box2D starts contacts anew
  EXPECT_EQ(kunai->collisions, 2);
}

TEST_F(Movers, InactiveChildColliderMeetsNothingUntilActiveAgain) {
  kh::Object* parent = engine.createObject("ninja");
  parent->setActive(false);
  parent->addComponent<kh::Rigidbody2D>()->bodyType = BT::Kinematic;
  kh::Object* area = engine.createObject("area", parent);
  area->addComponent<kh::BoxCollider2D>()->isTrigger = true;
  parent->setActive(true);
  Probe* coin = box("coin", 5, false, std::nullopt);
  run.frame();
  area->setActive(false);
  parent->transform().setPosition(kh::Vec3{5, 0, 0});
  run.frames(2);
  EXPECT_EQ(coin->triggers, 0);
  area->setActive(true);
  run.frames(2);
  EXPECT_EQ(coin->triggers, 1);
}

}  // namespace

namespace {

// The tree's own tests for circles and unrotated boxes give Box2D's answer.
TEST(TriggerTreeOverlap, CirclesAndBoxesAgreeWithBox2D) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  auto shape = [&](b2PolygonShape& box, b2CircleShape& circle, int kind) -> const b2Shape& {
    if (kind == 0) {
      circle.m_radius = 0.1f + next();
      circle.m_p.Set(next() - 0.5f, 0);
      return circle;
    }
    // Kind 2 is turned, which the tree leaves to Box2D.
    box.SetAsBox(0.1f + next(), 0.1f + next(), b2Vec2(next() - 0.5f, 0), kind == 2 ? 0.3f : 0);
    return box;
  };
  kh::CircleCollider2D ca, cb;
  ca.isTrigger = cb.isTrigger = true;
  int agreed = 0, touching = 0;
  for (int i = 0; i < 3000; ++i) {
    b2PolygonShape boxA, boxB;
    b2CircleShape circleA, circleB;
    const b2Shape& a = shape(boxA, circleA, i % 3);
    const b2Shape& b = shape(boxB, circleB, (i / 3) % 3);
    b2Transform xa(b2Vec2(0, 0), b2Rot(0));
    b2Transform xb(b2Vec2(4 * next() - 2, 4 * next() - 2), b2Rot(0));
    kh::TriggerTree tree;
    tree.add(ca, {}, 0, kh::TriggerTree::Side::Mover, a, xa, true);
    tree.add(cb, {}, 1, kh::TriggerTree::Side::Static, b, xb, true);
    std::vector<kh::Contact2D> began;
    tree.update(began);
    const bool box2d = b2TestOverlap(&a, 0, &b, 0, xa, xb);
    agreed += (began.size() == 1) == box2d;
    touching += box2d;
  }
  EXPECT_EQ(agreed, 3000);
  EXPECT_GT(touching, 300);  // the table holds both answers
}

}  // namespace
