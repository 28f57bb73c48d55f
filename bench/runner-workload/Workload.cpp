// The runner workload on the platform layer: every object is an object with behaviours, a
// body and a collider, and every contact arrives through the trigger callbacks.
#include "Workload.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"

namespace workload {

namespace {

// Builds and steps a side-scrolling scene whose behaviours share the camera, the player and one
// set of counters through gScene. build() fills gScene before creating the spawner, player and
// camera, and frame() then advances the engine and samples the totals. Each spawned object adds
// one to live at creation and takes one off when its behaviour destroys it. Movement in
// fixedUpdate uses kStep and movement in update uses kFrameTime, so these must match how often the
// engine makes those calls.
constexpr float kStep = 0.02f;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSpawnAhead = 14;
constexpr float kKunaiYs[] = {-4, -2, 0, 2, 4};
constexpr float kProbeY = -2.6f;

struct Player;
struct Camera;

// Shared by the scene's behaviours, as a scene's singletons would be.
struct Scene {
  // Borrowed from the caller of build(), so it must outlive every frame run on the scene.
  Counters* counters = nullptr;
  kh::Ref<Player> player;
  kh::Ref<Camera> camera;
  Settings settings;
};
// There is one per process: another build() redirects all behaviours to the new counters, so two
// workloads cannot run side by side.
Scene gScene;

// Falls under gravity, runs right by its position and bounces when low and falling.
struct Player : kh::Behaviour {
  kh::Rigidbody2D* body = nullptr;
  void awake() override { body = object().getComponent<kh::Rigidbody2D>(); }
  void fixedUpdate() override {
    kh::Vec3 p = transform().position();
    // Only x is advanced, by 0.06 a step; y is passed back as read so that gravity keeps control
    // of it. The camera moves at the same speed.
    transform().setPosition(kh::Vec2{p.x + 3 * kStep, p.y});
    ++gScene.counters->physicsSteps;
  }
  void update() override {
    // Without the velocity test, a player still below -3 just after a bounce would be kicked to 4
    // again on each frame until it rose above that height.
    if (transform().position().y < -3 && body->velocity().y <= 0) body->setVelocity({0, 4});
  }
};

struct Camera : kh::Behaviour {
  void fixedUpdate() override { transform().translate({3 * kStep, 0, 0}); }
};

void died() { --gScene.counters->live; }

bool isPlayer(kh::Collider2D& other) { return &other.object() == &gScene.player->object(); }

// A kunai or a demon shot: flies left, hurts the player once, expires after 300 frames.
struct Missile : kh::Behaviour {
  float speed = 2;
  int age = 0;
  bool dead = false;
  // Points at kunaiHits or shotHits, so one behaviour serves both kinds; the spawning code must
  // set it before a contact can arrive.
  int* hits = nullptr;
  void update() override {
    // A kunai closes on the player at 2 + 3 = 5 units/s, so it covers the 14 units of kSpawnAhead
    // in about 168 frames, well before it expires.
    if (++age >= 300) return die();
    transform().translate({-speed * kFrameTime, 0, 0});
  }
  void onTriggerEnter2D(kh::Collider2D& other) override {
    if (dead || !isPlayer(other)) return;
    ++*hits;
    die();
  }
  void die() {
    if (dead) return;
    dead = true;
    died();
    kh::destroy(object());
  }
};

struct Coin : kh::Behaviour {
  bool dead = false;
  void update() override {
    // The first coin of a row starts 14 ahead of the camera and goes at 10 behind: 24 units at 3
    // units/s, or about 8 s.
    if (transform().position().x < gScene.camera->transform().position().x - 10) die();
  }
  void onTriggerEnter2D(kh::Collider2D& other) override {
    if (dead || !isPlayer(other)) return;
    ++gScene.counters->coins;
    die();
  }
  void die() {
    if (dead) return;
    dead = true;
    died();
    kh::destroy(object());
  }
};

kh::Object* spawnObject(const char* name, float x, float y) {
  kh::Object* o = kh::engine().createObject(name);
  o->transform().setPosition(kh::Vec2{x, y});
  ++gScene.counters->live;
  return o;
}

// A kinematic body with one trigger collider of type C.
template <class C>
C* addTrigger(kh::Object& o, bool moves) {
  if (moves) o.addComponent<kh::Rigidbody2D>()->bodyType = kh::BodyType::Kinematic;
  C* c = o.addComponent<C>();
  c->isTrigger = true;
  return c;
}

void spawnShot(float x, float y) {
  kh::Object* o = spawnObject("Shot", x, y);
  addTrigger<kh::CircleCollider2D>(*o, true)->radius = 0.2f;
  auto* m = o->addComponent<Missile>();
  m->speed = 8;
  m->hits = &gScene.counters->shotHits;
  ++gScene.counters->spawnedShots;
}

// Sweeps right and up and down, firing at ages 1, 3, 5 and 7 s; gone at 8 s.
struct Demon : kh::Behaviour {
  float dirY = -1;
  int age = 0;
  void fixedUpdate() override { transform().translate({8 * kStep, dirY * 3 * kStep, 0}); }
  void update() override {
    if (++age >= 480) {
      died();
      kh::destroy(object());
      return;
    }
    float y = transform().position().y;
    // The sign is set, not negated, because a frame without a physics step leaves y unchanged
    // beyond the limit, and negating twice would send the demon back outward.
    if (y < -6)
      dirY = 1;
    else if (y > 6)
      dirY = -1;
    if (age >= 60 && (age - 60) % 120 == 0) {
      kh::Vec3 p = transform().position();
      spawnShot(p.x, p.y);
    }
  }
};

// Spawns on the workload's schedules, in whole frames (frame k is at t = k / 60 s).
struct Spawner : kh::Behaviour {
  int kunaiPeriod = 60, kunaiExtraPeriod = 30, coinPeriod = 240, demonPeriod = 180;
  int64_t frame = 0;
  void update() override {
    Counters& n = *gScene.counters;
    if (frame % kunaiPeriod == 0) spawnKunai();
    // From 70 s on these come on top of the first schedule: at rate 1, two more a second, three in
    // all.
    if (frame >= 4200 && (frame - 4200) % kunaiExtraPeriod == 0) spawnKunai();
    if (frame % coinPeriod == 0) spawnCoins();
    if (frame >= 60 && (frame - 60) % demonPeriod == 0) {
      kh::Object* o = spawnObject("Demon", cameraX() + kSpawnAhead, 0);
      addTrigger<kh::BoxCollider2D>(*o, true)->size = {1, 1};
      o->addComponent<Demon>();
      ++n.spawnedDemons;
    }
    ++frame;
  }
  float cameraX() const { return gScene.camera->transform().position().x; }
  void spawnKunai() {
    float y = kKunaiYs[kh::random::range(0, 5)];
    // The random draw above is made in probe mode too, so both modes use up the same random
    // sequence.
    if (gScene.settings.probe) y = kProbeY;
    kh::Object* o = spawnObject("Kunai", cameraX() + kSpawnAhead, y);
    addTrigger<kh::BoxCollider2D>(*o, true)->size = {0.6f, 0.2f};
    auto* m = o->addComponent<Missile>();
    m->hits = &gScene.counters->kunaiHits;
    ++gScene.counters->spawnedKunai;
  }
  void spawnCoins() {
    float y0 = kh::random::range(-3.4f, -2.0f);
    if (gScene.settings.probe) y0 = kProbeY;
    for (int i = 0; i < 5; ++i) {
      kh::Object* o = spawnObject("Coin", cameraX() + kSpawnAhead + float(i), y0);
      addTrigger<kh::CircleCollider2D>(*o, false)->radius = 0.3f;
      o->addComponent<Coin>();
      ++gScene.counters->spawnedCoins;
    }
  }
};

}  // namespace

void build(kh::Engine& engine, const Settings& settings, Counters& counters) {
  gScene = Scene{&counters, {}, {}, settings};
  kh::random::seed(12345);
  auto* spawner = engine.createObject("Spawner")->addComponent<Spawner>();
  // These are integer divisions: rate 10 turns 60, 30, 240 and 180 into 6, 3, 24 and 18. The rate
  // must divide all four, since a remainder would shift the schedule and a period of 0 would break
  // the spawner's modulo.
  spawner->kunaiPeriod /= settings.rate;
  spawner->kunaiExtraPeriod /= settings.rate;
  spawner->coinPeriod /= settings.rate;
  spawner->demonPeriod /= settings.rate;

  kh::Object* player = engine.createObject("Player");
  // The body type is left at its default, unlike the kinematic spawned objects. It is added before
  // Player because awake() looks it up.
  player->addComponent<kh::Rigidbody2D>();
  auto* circle = player->addComponent<kh::CircleCollider2D>();
  circle->isTrigger = true;
  circle->radius = 0.5f;
  gScene.player = player->addComponent<Player>();
  gScene.camera = engine.createObject("Camera")->addComponent<Camera>();
}

void frame(kh::Engine& engine, Counters& counters) {
  engine.runFrame(1.0 / 60.0);
  ++counters.frames;
  if (counters.live > counters.peakLive) counters.peakLive = counters.live;
  if (Player* p = gScene.player.get()) {
    kh::Vec3 pos = p->transform().position();
    counters.playerX = pos.x;
    counters.playerY = pos.y;
  }
}

}  // namespace workload
