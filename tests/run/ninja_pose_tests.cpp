// The ninja's picture follows its flight: the run cycle of the chosen ninja near the top of a
// bounce, the rising and falling poses, and the hit pose on a fatal contact.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;

// Flies a ninja without gravity or forward speed, so that its vertical velocity stays whatever a
// test sets, and reads back the animator's state and the picture on the renderer. SetUp loads the
// scene, chooses ninja 7, runs two frames and keeps the component pointers that the tests steer
// and read. A test then writes a velocity or hands PlayerScript a contact, steps frames and
// compares state and path.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameController", "components": [{"type": "GameController"}]},
  {"name": "Ninja", "tag": "Player", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "radius": 0.4},
    {"type": "PlayerScript", "myRigidbody": "Ninja", "player": "Ninja/Body", "fowardSpeed": 0},
    {"type": "NinjaPose", "animator": "Ninja/Body", "body": "Ninja"}],
   "children": [{"name": "Body", "components": [
     {"type": "SpriteRenderer", "spriteSet": "Sprites/Player/ninja0"},
     {"type": "Animator", "controller": "Animations/NinjaRun"}]}]},
  {"name": "Kunai", "tag": "Kunai", "position": [30, 30],
   "components": [{"type": "BoxCollider2D", "size": [0.9, 0.3]}]}
]})";

class NinjaPoses : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() /
           ("kagehop-pose-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    test::removeFolder(data);
    kh::setPersistentDataPath(data);
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::setLogSink([](std::string_view) {});
    ASSERT_EQ(engine.loadSceneFromText(kScene, "pose.json"), "");
    // The scene draws ninja0, so a path with ninja7 in it shows that the choice reached the
    // picture.
    if (GameController* g = GameController::instance.get()) g->selected_Index = 7;
    run.frames(2);
    ninja = engine.find("Ninja");
    body = engine.find("Body")->getComponent<kh::Animator>();
    renderer = engine.find("Body")->getComponent<kh::SpriteRenderer>();
    rb = ninja->getComponent<kh::Rigidbody2D>();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(data);
  }
  std::string shown() const { return renderer->sprite ? renderer->sprite->path : "none"; }

  fs::path data;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  kh::Object* ninja = nullptr;
  kh::Animator* body = nullptr;
  kh::SpriteRenderer* renderer = nullptr;
  kh::Rigidbody2D* rb = nullptr;
};

TEST_F(NinjaPoses, VerticalSpeedPicksTheChosenNinjasPose) {
  struct Case {
    float vy;
    const char* state;
    const char* picture;
  };
  // Small speeds belong to the run cycle: 0.5 upwards still gives Run, while 4 and -4 are far
  // enough from zero for the other two states.
  for (Case c : {Case{4, "Rise", "Sprites/Player/ninja7_rise"},
                 Case{-4, "Fall", "Sprites/Player/ninja7_fall"},
                 Case{0.5f, "Run", "Sprites/Player/ninja7_run"}}) {
    rb->setVelocity({0, c.vy});
    run.frames(2);
    EXPECT_EQ(body->currentState(), c.state) << c.vy;
    // rfind at position 0 tests for a prefix, so the path may go on after the given text.
    EXPECT_EQ(shown().rfind(c.picture, 0), 0u) << c.vy << ": " << shown();
  }
  // The run cycle steps through its frames.
  std::set<std::string> frames;
  // The set drops repeats, so the 4 below counts different pictures over these 30 frames and not
  // changes of picture.
  for (int k = 0; k < 30; ++k) {
    rb->setVelocity({0, 0});
    run.frame();
    frames.insert(shown());
  }
  EXPECT_EQ(frames.size(), 4u);
}

TEST_F(NinjaPoses, AFatalHitShowsTheHitPoseUntilItHasRunItsCourse) {
  // The kunai's contact, as the physics reports it.
  auto* kunai = engine.find("Kunai")->getComponent<kh::Collider2D>();
  ASSERT_TRUE(kunai);
  PlayerScript::instance->onTriggerEnter2D(*kunai);
  run.frame();
  EXPECT_EQ(body->currentState(), "Hit");
  EXPECT_EQ(shown(), "Sprites/Player/ninja7_hit");
  kh::Time::setTimeScale(1);  // the continue offer stopped time; going on starts it again
  rb->setVelocity({0, 4});
  // Without gravity the speed stays at 4, which gives Rise in the test above; here it must not
  // replace Hit yet.
  run.frames(10);
  EXPECT_EQ(body->currentState(), "Hit");  // held while it flashes, whatever the speed
  run.seconds(1);
  EXPECT_EQ(body->currentState(), "Rise");
}

}  // namespace
