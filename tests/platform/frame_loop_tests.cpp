#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/headless/Headless.h"

using test::journal;
using test::Probe;

namespace {

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }

  Probe* spawn(const std::string& label, kh::Object* parent = nullptr) {
    kh::Object* o = engine.createObject(label, parent);
    o->setActive(false);  // so that awake sees the label
    auto* p = o->addComponent<Probe>();
    p->label = label;
    o->setActive(true);
    return p;
  }

  kh::Engine engine;
  kh::HeadlessRunner run{engine, 1.0 / 60.0};
};

TEST_F(FrameLoop, AwakeAtOnceStartBeforeFirstStepAndUpdate) {
  Probe* a = spawn("a");
  EXPECT_EQ(test::joined(journal()), "a awake");
  a->logFrames = true;
  run.frames(2);  // 1/30 s: one physics step in the second frame
  EXPECT_EQ(test::joined(journal()), "a awake | a start | a update | a fixed | a update");
}

TEST_F(FrameLoop, BehaviourCreatedDuringFrameStartsBeforeThatFramesUpdates) {
  struct Spawner : kh::Behaviour {
    void fixedUpdate() override {
      if (done) return;
      done = true;
      kh::Object* o = kh::engine().createObject("late");
      o->setActive(false);
      auto* p = o->addComponent<Probe>();
      p->label = "late";
      p->logFrames = true;
      o->setActive(true);
    }
    bool done = false;
  };
  engine.createObject("s")->addComponent<Spawner>();
  run.frames(2);
  // Created in the physics step of frame 2: started, then updated in that same frame.
  EXPECT_EQ(test::joined(journal()), "late awake | late start | late update");
}

struct StepCase {
  double frameTime;
  int frames;
  float timeScale;
  int expectedSteps;
};

class StepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepCount, AccumulatorRunsWholeStepsOfScaledTime) {
  const StepCase& c = GetParam();
  kh::Engine engine;
  auto* p = engine.createObject()->addComponent<Probe>();
  engine.setTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) engine.runFrame(c.frameTime);
  EXPECT_EQ(p->fixedUpdates, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Table, StepCount,
                         ::testing::Values(StepCase{1.0 / 60, 60, 1, 50},  // 1 s of 0.02 s steps
                                           StepCase{0.02, 10, 1, 10}, StepCase{0.05, 4, 1, 10},
                                           StepCase{1.0 / 60, 60, 0, 0},  // frozen
                                           StepCase{1.0 / 60, 60, 0.5f, 25},
                                           // A stall counts as 1/3 s and at most 8 steps run.
                                           StepCase{5.0, 1, 1, 8}));

TEST_F(FrameLoop, ClocksFollowTheTimeScale) {
  run.frames(30);
  engine.setTimeScale(0);
  run.frames(30);
  EXPECT_NEAR(engine.time(), 0.5, 1e-6);
  EXPECT_NEAR(engine.realTime(), 1.0, 1e-6);
  EXPECT_EQ(engine.deltaTime(), 0.0f);
  EXPECT_NEAR(engine.unscaledDeltaTime(), 1.0 / 60, 1e-6);
}

TEST_F(FrameLoop, RoutineRunsFirstPartAtOnceAndWaitsScaledTime) {
  Probe* p = spawn("p");
  run.frame();
  journal().clear();
  ASSERT_TRUE(p->startCoroutine("Countdown"));
  EXPECT_EQ(test::joined(journal()), "p countdown 3");
  run.frames(30);  // 0.5 s
  engine.setTimeScale(0);
  run.frames(600);  // frozen: ten seconds of real time change nothing
  EXPECT_EQ(journal().size(), 1u);
  engine.setTimeScale(1);
  run.frames(29);
  EXPECT_EQ(journal().size(), 1u);
  run.frames(1);  // 1 s of scaled time has passed
  EXPECT_EQ(journal().back(), "p countdown 2");
  run.frames(1);  // a one-frame wait
  EXPECT_EQ(journal().back(), "p countdown 1");
}

TEST_F(FrameLoop, OneFrameWaitResumesEvenAtTimeScaleZero) {
  struct Waiter : kh::Behaviour {
    int step = 0;
    kh::Routine Run() {
      step = 1;
      co_await kh::nextFrame();
      step = 2;
    }
  };
  auto* w = engine.createObject()->addComponent<Waiter>();
  engine.setTimeScale(0);
  w->startCoroutine(w->Run());
  EXPECT_EQ(w->step, 1);
  run.frame();
  EXPECT_EQ(w->step, 2);
}

TEST_F(FrameLoop, RepeatingCallsFollowScaledTimeAndCatchUp) {
  Probe* p = spawn("p");
  p->invokeRepeating("Ping", 1.0f, 0.5f);
  run.frames(59);
  EXPECT_EQ(p->pings, 0);
  run.frames(1);
  EXPECT_EQ(p->pings, 1);
  engine.setTimeScale(0);
  run.frames(300);
  EXPECT_EQ(p->pings, 1);
  engine.setTimeScale(1);
  run.frames(30);
  EXPECT_EQ(p->pings, 2);
  // One long frame: every call that fell due fires, in order.
  engine.runFrame(1.0 / 3.0);
  EXPECT_EQ(p->pings, 2);  // 1/3 s: not yet 0.5
  engine.runFrame(1.0 / 3.0);
  EXPECT_EQ(p->pings, 3);
  p->invoke("Ping", 0);
  p->cancelInvoke("Ping");
  run.frames(120);
  EXPECT_EQ(p->pings, 3);
  EXPECT_FALSE(p->isInvoking("Ping"));
}

TEST_F(FrameLoop, DeactivationStopsCallsAndEndsRoutines) {
  Probe* parent = spawn("parent");
  Probe* child = spawn("child", &parent->object());
  run.frames(2);
  child->startCoroutine("Countdown");
  child->invokeRepeating("Ping", 0.1f, 0.1f);
  parent->object().setActive(false);
  EXPECT_FALSE(child->object().activeInHierarchy());
  int updates = child->updates;
  run.frames(120);
  EXPECT_EQ(child->updates, updates);
  EXPECT_EQ(child->pings, 0);
  parent->object().setActive(true);
  run.frames(120);
  EXPECT_GT(child->updates, updates);
  EXPECT_GT(child->pings, 0);  // the schedule goes on
  // The routine ended with the deactivation and does not come back.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "child countdown 2"), 0);
}

TEST_F(FrameLoop, ObjectCreatedInactiveAwakesAtFirstActivation) {
  kh::Object* o = engine.createObject("o");
  o->setActive(false);
  auto* p = o->addComponent<Probe>();
  p->label = "o";
  run.frames(3);
  EXPECT_TRUE(journal().empty());
  o->setActive(true);
  EXPECT_EQ(test::joined(journal()), "o awake");
  run.frame();
  EXPECT_EQ(test::joined(journal()), "o awake | o start");
}

TEST_F(FrameLoop, DestroyTakesEffectAtEndOfStepAndHandlesReadNone) {
  Probe* p = spawn("p");
  kh::Ref<Probe> ref(p);
  kh::Ref<kh::Object> objectRef(&p->object());
  spawn("child", &p->object());
  size_t before = engine.objectCount();
  engine.destroy(p->object());
  EXPECT_TRUE(ref);  // still there until the step ends
  run.frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(engine.objectCount(), before - 2);
  // A new object in the recycled slot is not reachable through the old handle.
  spawn("new");
  EXPECT_FALSE(objectRef);
}

TEST_F(FrameLoop, RoutinesEndWithTheirObject) {
  Probe* p = spawn("p");
  p->startCoroutine("Countdown");
  engine.destroy(p->object());
  run.frames(120);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p countdown 2"), 0);
}

struct Registered : kh::Behaviour {
  static inline kh::Ref<Registered> instance;
  int mode = 0;  // 0 destroy-own, 1 stay, 2 singleton
  void awake() override {
    if (mode == 0) kh::registerOrDestroy(instance, this);
    if (mode == 1) kh::registerOrStay(instance, this);
    if (mode == 2) kh::makeSingleton(instance, this);
  }
};

TEST_F(FrameLoop, RegisteredInstanceVariants) {
  for (int mode : {0, 1}) {
    Registered::instance.reset();
    auto make = [&] {
      kh::Object* o = engine.createObject();
      o->setActive(false);
      auto* r = o->addComponent<Registered>();
      r->mode = mode;
      o->setActive(true);
      return r;
    };
    Registered* first = make();
    kh::ObjectId second = make()->object().id();
    EXPECT_EQ(Registered::instance.get(), first);
    run.frame();
    EXPECT_EQ(kh::isAlive(second), mode == 1) << "mode " << mode;
    engine.destroy(first->object());
    run.frame();
    EXPECT_FALSE(Registered::instance) << "a destroyed instance counts as none";
  }
}

}  // namespace

namespace {
// Moves its object by a fixed distance in every physics step.
struct Mover : kh::Behaviour {
  kh::Vec3 by{1, 0, 0};
  void fixedUpdate() override { transform().setPosition(transform().position() + by); }
};
}  // namespace

// Drawing between physics steps: a mover is drawn the step fraction of the way from its state
// before the last step to its state after it; a direct move, a jump and a child follow.
TEST_F(FrameLoop, DrawnPositionsLieBetweenTheLastTwoSteps) {
  kh::Object* o = engine.createObject("Mover");
  auto* m = o->addComponent<Mover>();
  m->by = {0.5f, 0.25f, 0};
  kh::Object* child = engine.createObject("Child", o);
  child->transform().setLocalPosition({0, 1, 0});
  engine.runFrame(0.03);  // one step (0.02 s) and 0.01 s left over: halfway to the next
  EXPECT_EQ(engine.lastFrameSteps(), 1);
  EXPECT_NEAR(engine.stepFraction(), 0.5f, 1e-4);
  kh::Vec3 p = o->transform().drawnPosition(engine.stepFraction());
  EXPECT_NEAR(p.x, 0.25f, 1e-4);
  EXPECT_NEAR(p.y, 0.125f, 1e-4);
  kh::Vec3 c = child->transform().drawnPosition(engine.stepFraction());
  EXPECT_NEAR(c.x, 0.25f, 1e-4);
  EXPECT_NEAR(c.y, 1.125f, 1e-4);
  EXPECT_NEAR(o->transform().drawnPosition(1).x, 0.5f, 1e-4);  // the last state itself
  engine.runFrame(0.005);  // no step: the fraction grows, the states stay
  EXPECT_EQ(engine.lastFrameSteps(), 0);
  EXPECT_NEAR(o->transform().drawnPosition(engine.stepFraction()).x, 0.375f, 1e-4);
  o->transform().setPosition({7, 0, 0});  // set outside a step: drawn where it is
  EXPECT_EQ(o->transform().drawnPosition(0.5f).x, 7);
  m->by = {3, 0, 0};  // a jump in one step is not drawn halfway
  engine.runFrame(0.02);
  EXPECT_EQ(o->transform().drawnPosition(0.5f).x, o->transform().position().x);
}
