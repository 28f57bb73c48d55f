/*
 * Runs animators from small JSON files written to a scratch folder and checks what they do to
 * objects over time: states and transitions, events that call behaviours, keyed tracks, sprite
 * frames, and the fades and rings of reduced motion. A Probe sits beside the animator, so an
 * event's call shows up as a counter or a journal line. The runners step by 1/60 s, and the tests
 * look between events, not right on them. The asset root and the reduced motion switch are shared
 * by the whole process, so a fixture that changes them puts them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "Probe.h"
#include "platform/Animation.h"
#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

using test::journal;
using test::Probe;

namespace {

namespace fs = std::filesystem;

// Closes a panel from an animation event, as the pause panel does.
class PanelCloser : public kh::Behaviour {
 public:
  int closes = 0;
  void Close() {
    ++closes;
    // The animator runs on unscaled time, so this call can come while the game is frozen and set
    // it going again.
    kh::Time::setTimeScale(1);
    object().setActive(false);
  }
};
// Registered while the program starts up, so that "Close" in an animation file can be found by
// name.
const kh::Registration<PanelCloser> kCloser("PanelCloser",
                                            [](auto& c) { c.op("Close", &PanelCloser::Close); });

// The window's position keys are listed last first, so the tests also show that the order in the
// file does not matter. A track without a target works on the animator's own object: the scale is
// the panel's. "SlideIn" runs into "Shown" by "next", while the transitions wait for a trigger.
constexpr const char* kPanel = R"({
  "default": "Idle",
  "states": {
    "Idle": {},
    "SlideIn": {"length": 0.5, "next": "Shown",
                "tracks": [{"target": "Window", "property": "position",
                            "keys": [[0.5, 0, 0], [0, 0, -8]]},
                           {"target": "Window", "property": "alpha", "keys": [[0, 0], [0.25, 1]]},
                           {"property": "scale", "keys": [[0, 0.5], [0.5, 1]]}]},
    "Shown": {"length": 0.1, "loop": true, "events": [{"time": 0.05, "call": "Ping"}]},
    "SlideOut": {"length": 0.5, "events": [{"time": 0.25, "call": "Ping"},
                                           {"time": 0.5, "call": "Close"}]},
    "Resume": {"length": 0.1, "events": [{"time": 0, "call": "Wait", "value": 0.25}]}
  },
  "transitions": [{"from": "Idle", "trigger": "Open", "to": "SlideIn"},
                  {"from": "Shown", "trigger": "Close", "to": "SlideOut"}]
})";

class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    root = test::scratchFolder("anim");
    fs::create_directories(root / "Animations");
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // animator reads it.
    std::ofstream(root / "Animations/Panel.json") << kPanel;
    kh::setAssetRoot(root);
    // The sink holds this fixture's address, which is why TearDown replaces it before the fixture
    // goes.
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });

    panel = engine.createObject("Panel");
    window = engine.createObject("Window", panel);
    image = window->addComponent<kh::Image>();
    probe = panel->addComponent<Probe>();
    closer = panel->addComponent<PanelCloser>();
    animator = panel->addComponent<kh::Animator>();
    animator->controller = "Animations/Panel";
    // Lets a test freeze the game and still see the panel move;
    // ScaledAnimatorStandsStillWhileFrozen turns it off.
    animator->unscaledTime = true;
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(root);
  }

  fs::path root;
  std::vector<std::string> logged;
  kh::Engine engine;
  kh::HeadlessRunner run{engine, 1.0 / 60.0};
  kh::Object *panel = nullptr, *window = nullptr;
  kh::Image* image = nullptr;
  Probe* probe = nullptr;
  PanelCloser* closer = nullptr;
  kh::Animator* animator = nullptr;
};

TEST_F(Animation, EventFiresOnceAtItsTimeInRealTimeWhileFrozen) {
  engine.setTimeScale(0);
  run.frame();
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->play("SlideOut");
  run.seconds(0.2);
  EXPECT_EQ(probe->pings, 0);
  run.seconds(0.1);  // 0.3 s: past the event at 0.25
  EXPECT_EQ(probe->pings, 1);
  EXPECT_EQ(closer->closes, 0);
  run.seconds(0.25);  // the end: the closing event runs, restores time and hides the panel
  EXPECT_EQ(closer->closes, 1);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  // Shown again, or a repeated event could not be noticed.
  panel->setActive(true);
  run.seconds(1);  // a finished state holds its end: nothing fires again
  EXPECT_EQ(probe->pings, 1);
  EXPECT_EQ(closer->closes, 1);
}

// An event may start a routine of the object's behaviours with the value it gives.
TEST_F(Animation, AnEventStartsARoutineWithItsValue) {
  run.frame();
  // Drops the lines of awake and start, so only the routine's remain.
  journal().clear();
  animator->play("Resume");
  // The event lies at time 0 and so fires in the frame that enters the state.
  run.frame();
  EXPECT_EQ(test::joined(journal()), "probe wait 250 ms");
  run.seconds(0.3);
  EXPECT_EQ(journal().back(), "probe waited");
}

TEST_F(Animation, ScaledAnimatorStandsStillWhileFrozen) {
  animator->unscaledTime = false;
  engine.setTimeScale(0);
  animator->play("SlideOut");
  run.seconds(2);
  EXPECT_EQ(probe->pings, 0);
  // Two real seconds passed, but scaled by 0 they add nothing to the state's time.
  EXPECT_EQ(animator->stateTime(), 0.0f);
  engine.setTimeScale(1);
  run.seconds(0.3);
  EXPECT_EQ(probe->pings, 1);
}

TEST_F(Animation, LoopEventsFireOncePerPassEvenInOneBigStep) {
  animator->play("Shown");
  engine.runFrame(0);    // entered
  engine.runFrame(1.0);  // counts as 1/3 s: passes at 0.05, 0.15, 0.25
  EXPECT_EQ(probe->pings, 3);
  // From 1/3 s to 4/3 s the event times are 0.35, 0.45 and so on to 1.25: ten, so 3 + 10 = 13.
  run.seconds(1.0);  // ten more passes
  EXPECT_EQ(probe->pings, 13);
}

TEST_F(Animation, TriggerMovesOnlyFromItsStateAtTheNextFrame) {
  run.frame();
  animator->setTrigger("Close");  // no transition from Idle: dropped at the next frame
  run.frame();
  animator->setTrigger("Open");
  // setTrigger only notes the request; the state changes while a frame runs.
  EXPECT_EQ(animator->currentState(), "Idle");
  run.frame();
  EXPECT_EQ(animator->currentState(), "SlideIn");
  run.seconds(0.6);  // SlideIn ends and "next" moves on
  EXPECT_EQ(animator->currentState(), "Shown");
  EXPECT_EQ(closer->closes, 0);  // the early "Close" was not kept for later
  animator->setTrigger("Close");
  run.frame();
  EXPECT_EQ(animator->currentState(), "SlideOut");
}

TEST_F(Animation, TracksInterpolateBetweenKeysAndHoldTheLast) {
  animator->play("SlideIn");
  run.seconds(0.15);
  // 0.15 of 0.5 s is 0.3 of the way: -8 + 0.3 * 8 = -5.6 for the position and 0.5 + 0.3 * 0.5 =
  // 0.65 for the scale. Alpha's keys span 0.25 s, so it stands at 0.15 / 0.25 = 0.6.
  EXPECT_NEAR(window->transform().localPosition().y, -5.6f, 1e-3);
  EXPECT_NEAR(image->color.a, 0.6f, 1e-3);
  EXPECT_NEAR(panel->transform().localScale().x, 0.65f, 1e-3);
  EXPECT_NEAR(panel->transform().localScale().y, 0.65f, 1e-3);  // one value: uniform
  run.seconds(0.15);                                            // alpha's last key is at 0.25: held
  // At 0.3 s: -8 + 0.6 * 8 = -3.2.
  EXPECT_NEAR(window->transform().localPosition().y, -3.2f, 1e-3);
  EXPECT_EQ(window->transform().localPosition().x, 0.0f);
  EXPECT_EQ(image->color.a, 1.0f);
  run.seconds(0.5);  // SlideIn ended on its last keys; Shown animates nothing
  EXPECT_EQ(window->transform().localPosition(), (kh::Vec3{0, 0, 0}));
  EXPECT_EQ(panel->transform().localScale(), (kh::Vec3{1, 1, 1}));
  // Moved by hand: a state without tracks must not write the old position back.
  window->transform().setLocalPosition({3, 3, 0});
  run.frame();
  EXPECT_EQ(window->transform().localPosition(), (kh::Vec3{3, 3, 0}));
}

TEST_F(Animation, MissingFileOrStateIsLoggedAndDoesNothing) {
  kh::Object* o = engine.createObject("Other");
  auto* lost = o->addComponent<kh::Animator>();
  lost->controller = "Animations/Nowhere";
  lost->play("SlideIn");
  run.frames(3);
  // With no file there is no state to be in, so the name stays empty even after play().
  EXPECT_EQ(lost->currentState(), "");
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged[0].find("Animations/Nowhere.json"), std::string::npos) << logged[0];
  EXPECT_EQ(logged.size(), 1u);  // once, not every frame

  animator->play("Nope");
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_NE(logged.back().find("no state 'Nope'"), std::string::npos) << logged.back();
}

TEST_F(Animation, SpriteFramesStepThroughTheTargetsSetAndKeepTheLastOnAMissingFrame) {
  // Frames of two sets; "b_run1" is missing.
  for (const char* f : {"a_run0", "a_run1", "b_run0", "icon"}) {
    fs::create_directories(root / "Sprites/N");
    // The test compares paths and never pixels, so the three letters are content enough.
    std::ofstream(root / "Sprites/N" / (std::string(f) + ".png")) << "png";
  }
  // "{set}" is filled in from the target renderer's spriteSet: "Sprites/N/a" and "{set}_run1" give
  // "Sprites/N/a_run1". One file can thus serve several sets of frames.
  std::ofstream(root / "Animations/Frames.json") << R"({
    "default": "Run",
    "states": {"Run": {"length": 0.4, "loop": true, "tracks": [
      {"target": "Body", "property": "sprite",
       "keys": [[0.2, "{set}_run1"], [0, "{set}_run0"]]},
      {"target": "Window", "property": "sprite", "keys": [[0, "Sprites/N/icon"]]}]}}
  })";
  kh::Object* body = engine.createObject("Body", panel);
  auto* renderer = body->addComponent<kh::SpriteRenderer>();
  renderer->spriteSet = "Sprites/N/a";
  animator->controller = "Animations/Frames";
  auto shown = [&] { return renderer->sprite ? renderer->sprite->path : std::string("none"); };
  run.frame();
  EXPECT_EQ(shown(), "Sprites/N/a_run0");
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->path, "Sprites/N/icon");  // an image takes the path as it stands
  run.seconds(0.25);
  EXPECT_EQ(shown(), "Sprites/N/a_run1");  // frames hold until the next key: stepped
  run.seconds(0.2);
  EXPECT_EQ(shown(), "Sprites/N/a_run0");  // the loop starts over
  renderer->spriteSet = "Sprites/N/b";     // another ninja: the same file, its own frames
  run.frame();
  EXPECT_EQ(shown(), "Sprites/N/b_run0");
  // The key at 0.2 is reached again and asks for "b_run1", which has no file.
  run.seconds(0.2);
  EXPECT_EQ(shown(), "Sprites/N/b_run0");  // its missing frame keeps the one shown
}

struct BadFile {
  const char* text;
  const char* message;
};

class MalformedAnimation : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedAnimation, NamesFileStateAndKey) {
  std::string error = kh::checkAnimationFile(GetParam().text, "Panel.json");
  // rfind from position 0 matches only at the very start, so the message has to begin with the
  // file name.
  EXPECT_EQ(error.rfind("Panel.json", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each row breaks one rule, and the misspelled "lenght" is part of the test. Tracks, events and
// transitions are counted from 1 in the messages. The event at 2 s fails because its state lasts
// only 1 s, and an empty sprite path is refused like a number in its place.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedAnimation,
    ::testing::Values(
        BadFile{"{", "bad JSON"}, BadFile{"[]", "holds an object"},
        BadFile{R"({"states": {}})", "at least one state"},
        BadFile{R"({"states": {"A": {"lenght": 1}}})", "state 'A': unknown key \"lenght\""},
        BadFile{R"({"states": {"A": {"length": -1}}})", "state 'A': \"length\" must not"},
        BadFile{R"({"states": {"A": {"loop": true}}})", "looping state needs a length"},
        BadFile{R"({"states": {"A": {"next": "B"}}})", "state 'A': \"next\": no state 'B'"},
        BadFile{R"({"default": "B", "states": {"A": {}}})", "\"default\": no state 'B'"},
        BadFile{R"({"states": {"A": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}})",
                "state 'A': track 1: unknown property 'colour'"},
        BadFile{R"({"states": {"A": {"tracks": [{"property": "position", "keys": [[0, 1]]}]}}})",
                "track 1: each key of 'position' is [time, x, y]"},
        BadFile{R"({"states": {"A": {"length": 1, "events": [{"time": 2, "call": "X"}]}}})",
                "event 1: \"time\" must lie within the state"},
        BadFile{R"({"states": {"A": {}}, "transitions": [{"trigger": "T"}]})",
                "transition 1: \"to\" is missing"},
        BadFile{R"({"states": {"A": {"tracks": [{"property": "sprite", "keys": [[0, 1]]}]}}})",
                "track 1: each key of 'sprite' is [time, \"resource path\"]"},
        BadFile{R"({"states": {"A": {"tracks": [{"property": "sprite", "keys": [[0, ""]]}]}}})",
                "each key of 'sprite'"}));

}  // namespace

namespace {

// Reduced motion: a widget's slide becomes a short fade where it is shown, a camera holds
// still, and a blink becomes a ring round the picture.
constexpr const char* kMotion = R"({
  "states": {
    "In": {"length": 0.4, "events": [{"time": 0.4, "call": "Ping"}],
           "tracks": [{"target": "Widget", "property": "anchoredPosition",
                       "keys": [[0, 0, 720], [0.4, 0, 0]]}]},
    "Out": {"length": 0.4, "tracks": [{"target": "Widget", "property": "anchoredPosition",
                                       "keys": [[0, 0, 0], [0.4, 0, 720]]}]},
    "Shake": {"length": 0.3, "tracks": [{"target": "Camera", "property": "position",
                                         "keys": [[0, 0, 0], [0.1, 0.3, -0.2], [0.3, 0, 0]]}]},
    "Hit": {"length": 0.6, "tracks": [{"target": "Sprite", "property": "alpha",
            "keys": [[0, 1], [0.1, 0.2], [0.2, 1], [0.3, 0.2], [0.4, 1]]}]},
    "Rest": {}
  }
})";

// Builds one holder with the three kinds of target that are treated differently: a widget, a
// camera and a sprite. The switch is on from before the first frame and is turned off again for
// later tests.
class ReducedMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("reduced-motion");
    fs::create_directories(root / "Animations");
    std::ofstream(root / "Animations/Motion.json") << kMotion;
    kh::setAssetRoot(root);
    kh::presentation::setReducedMotion(true);
    kh::Object* holder = engine.createObject("Holder");
    widget = engine.createObject("Widget", holder);
    rect = widget->addComponent<kh::RectTransform>();
    camera = engine.createObject("Camera", holder);
    camera->addComponent<kh::Camera>();
    sprite = engine.createObject("Sprite", holder)->addComponent<kh::SpriteRenderer>();
    probe = holder->addComponent<Probe>();
    animator = holder->addComponent<kh::Animator>();
    animator->controller = "Animations/Motion";
    animator->unscaledTime = true;
    run.frame();
  }
  void TearDown() override {
    kh::presentation::setReducedMotion(false);
    kh::setAssetRoot("assets");
    fs::remove_all(root);
  }

  fs::path root;
  kh::Engine engine;
  kh::HeadlessRunner run{engine, 1.0 / 60.0};
  kh::Object *widget = nullptr, *camera = nullptr;
  kh::RectTransform* rect = nullptr;
  kh::SpriteRenderer* sprite = nullptr;
  Probe* probe = nullptr;
  kh::Animator* animator = nullptr;
};

TEST_F(ReducedMotion, APanelFadesInWhereItIsShownAndItsEventsComeSooner) {
  animator->play("In");
  run.frame();
  // The track begins at y = 720; the fade puts the panel at its last key instead.
  EXPECT_EQ(rect->anchoredPosition, (kh::Vec2{0, 0}));  // in place from the start
  EXPECT_LT(widget->widgetAlpha(), 0.5f);
  run.seconds(kh::presentation::kFadeSeconds);
  EXPECT_FLOAT_EQ(widget->widgetAlpha(), 1);
  EXPECT_EQ(probe->pings, 1);  // the end's event
  animator->play("Out");
  run.frame();
  EXPECT_EQ(rect->anchoredPosition, (kh::Vec2{0, 0}));  // fades where it was shown
  EXPECT_LT(widget->widgetAlpha(), 1);
  run.seconds(kh::presentation::kFadeSeconds);
  // Only once it is invisible does the panel take the closing position.
  EXPECT_EQ(rect->anchoredPosition, (kh::Vec2{0, 720}));
  EXPECT_FLOAT_EQ(widget->widgetAlpha(), 0);
  // With reduced motion off again, the panel slides and is seen whole.
  kh::presentation::setReducedMotion(false);
  // Three frames are about 0.05 of 0.4 s, so the slide is still near 720 - 720 / 8 = 630. The
  // alpha of 0 that the last fade left has to go back to 1.
  animator->play("In");
  run.frames(3);
  EXPECT_GT(rect->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(widget->widgetAlpha(), 1);
}

TEST_F(ReducedMotion, TheCameraHoldsStillAndABlinkBecomesARing) {
  animator->play("Shake");
  // 20 frames are 1/3 s, longer than the 0.3 s shake, whose keys would shift the camera by (0.3,
  // -0.2) at 0.1 s.
  for (int k = 0; k < 20; ++k) {
    run.frame();
    EXPECT_EQ(camera->transform().localPosition(), (kh::Vec3{0, 0, 0}));
  }
  animator->play("Hit");
  // A third of a second covers both dips of the track, at 0.1 and 0.3 s, where alpha would fall to
  // 0.2.
  for (int k = 0; k < 20; ++k) {
    run.frame();
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    EXPECT_EQ(sprite->outline, (kh::Color{1, 1, 1, 1}));
  }
  animator->play("Rest");
  run.frame();
  EXPECT_EQ(sprite->outline.a, 0) << "the ring goes with the state";
}

}  // namespace
