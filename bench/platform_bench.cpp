// Frame loop and physics costs of the engine layer, with a bare Box2D world as the baseline.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace {

struct Empty : kh::Behaviour {
  void update() override { benchmark::DoNotOptimize(this); }
  void fixedUpdate() override { benchmark::DoNotOptimize(this); }
};

// One frame of 0.02 s (one physics step) with N active objects whose calls do nothing.
void BM_FrameLoop(benchmark::State& state) {
  kh::Engine engine;
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) engine.createObject()->addComponent<Empty>();
  engine.runFrame(0.02);
  for (auto _ : state) engine.runFrame(0.02);
  state.counters["ns/object/frame"] =
      benchmark::Counter(double(n) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(100)->Arg(1000)->Arg(10000);

constexpr int kBoxes = 100, kCircles = 50;
constexpr float kStep = 0.02f;

// Where body i is at step t: every body sweeps its own lane, so pairs keep starting and ending.
b2Vec2 lane(int i, int t) {
  float x = float(i % 15) * 1.5f + 3.0f * std::sin(0.05f * float(t) + float(i));
  float y = float(i / 15) * 1.2f - 6.0f + 0.5f * std::cos(0.07f * float(t) + float(i));
  return {x, y};
}

// A behaviour that sets its object's position every physics step, as the game's movers do.
struct Mover : kh::Behaviour {
  int index = 0, tick = 0;
  void fixedUpdate() override {
    b2Vec2 p = lane(index, ++tick);
    transform().setPosition(kh::Vec2{p.x, p.y});
  }
  void onTriggerEnter2D(kh::Collider2D&) override { ++contacts; }
  static inline long contacts = 0;
};

void BM_PhysicsPlatform(benchmark::State& state) {
  kh::Engine engine;
  for (int i = 0; i < kBoxes + kCircles; ++i) {
    kh::Object* o = engine.createObject();
    o->transform().setPosition(kh::Vec2{lane(i, 0).x, lane(i, 0).y});
    auto* rb = o->addComponent<kh::Rigidbody2D>();
    rb->bodyType = kh::BodyType::Kinematic;
    if (i < kBoxes) {
      auto* c = o->addComponent<kh::BoxCollider2D>();
      c->isTrigger = true;
      c->size = {0.8f, 0.8f};
    } else {
      auto* c = o->addComponent<kh::CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 0.4f;
    }
    o->addComponent<Mover>()->index = i;
  }
  engine.runFrame(kStep);
  Mover::contacts = 0;
  for (auto _ : state) engine.runFrame(kStep);
  // Both sides of a pair hear it.
  state.counters["pairs/step"] = double(Mover::contacts) / 2 / double(state.iterations());
}
BENCHMARK(BM_PhysicsPlatform);

// The same bodies and motion in a bare Box2D world, with a listener that counts contacts.
void BM_PhysicsBareBox2D(benchmark::State& state) {
  struct Listener : b2ContactListener {
    long contacts = 0;
    void BeginContact(b2Contact*) override { ++contacts; }
  } listener;
  b2World world(b2Vec2(0, -9.81f));
  world.SetContactListener(&listener);
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies;
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.4f);
  b2CircleShape circle;
  circle.m_radius = 0.4f;
  for (int i = 0; i < kBoxes + kCircles; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.position = lane(i, 0);
    b2Body* b = world.CreateBody(&def);
    b2FixtureDef fd;
    fd.shape = i < kBoxes ? static_cast<b2Shape*>(&box) : &circle;
    fd.isSensor = true;
    fd.density = 1;
    b->CreateFixture(&fd);
    bodies.push_back(b);
  }
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (int i = 0; i < kBoxes + kCircles; ++i) bodies[size_t(i)]->SetTransform(lane(i, tick), 0);
    world.Step(kStep, 8, 3);
    for (b2Body* b : bodies) benchmark::DoNotOptimize(b->GetPosition());
  }
  state.counters["pairs/step"] = double(listener.contacts) / double(state.iterations());
}
BENCHMARK(BM_PhysicsBareBox2D);

}  // namespace

BENCHMARK_MAIN();
