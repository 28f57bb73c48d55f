/*
 * Loads scenes and templates from JSON and checks what the engine builds from them, or the error
 * it returns. Text goes either straight to the loader or through files in a scratch asset folder,
 * which the fixture sets as the asset root. Probe components write what they hear to one shared
 * journal, so a test clears it before the part it checks. Loads requested by name take effect only
 * as frames run, so those tests step the runner and look at the state between steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "Probe.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

using test::journal;
using test::Probe;

namespace {

namespace fs = std::filesystem;

// A scratch asset folder with scenes and templates written by the test.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    root = test::scratchFolder("scenes");
    fs::create_directories(root / "scenes");
    kh::setAssetRoot(root);
    // The sink captures this fixture, so TearDown must take it out before the fixture is
    // destroyed. Lines are collected in logged instead of being printed.
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
  }
  // Runs before the members are destroyed: the engine is still alive here, but the log sink no
  // longer points into the fixture when it goes. The asset root is process-wide, so it is set to a
  // fixed value for whatever test runs next.
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(root);
  }
  // The path is relative to the asset root. Parent folders are made on the way, so a test can
  // write under Templates although SetUp creates only scenes.
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }

  fs::path root;
  std::vector<std::string> logged;
  // Must be declared before the runner, which takes it by reference. Both are constructed before
  // SetUp runs, so the engine exists before the asset root is set.
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
};

TEST_F(Scenes, BuildsObjectsComponentsFieldsAndReferences) {
  std::string error = engine.loadSceneFromText(R"({"objects": [
    {"name": "Root", "tag": "Boss", "position": [1, 2], "scale": 2, "children": [
      {"name": "Eye", "position": [1, 0], "components": [
        {"type": "Probe", "label": "eye", "partner": "Root"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}
  ]})",
                                               "inline.json");
  ASSERT_EQ(error, "");
  // Hides the fixture's folder of the same name for the rest of this test.
  kh::Object* root = engine.findWithTag("Boss");
  ASSERT_NE(root, nullptr);
  kh::Object* eye = root->findChild("Eye");
  ASSERT_NE(eye, nullptr);
  // The child's place goes through its parent's scale and position: x is 1 + 2 * 1 = 3, y is 2 + 2
  // * 0 = 2.
  EXPECT_EQ(eye->transform().position(), (kh::Vec3{3, 2, 0}));
  Probe* probe = eye->getComponent<Probe>();
  // The file gives the partner by name, here the name of the probe's own parent.
  EXPECT_EQ(probe->partner.get(), root);
  EXPECT_EQ(test::joined(journal()), "eye awake");  // the inactive one waits
  EXPECT_EQ(engine.find("Hidden"), nullptr);
}

struct BadFile {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  const char* text;
  const char* message;  // the error must contain this
};

class MalformedScene : public Scenes, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedScene, FailsWithFileObjectAndField) {
  const BadFile& c = GetParam();
  kh::Object* before = engine.createObject("kept");
  // Counted after "kept" is made, so the number includes it. The count alone would miss one object
  // lost and one left behind, hence the check on its id at the end.
  size_t count = engine.objectCount();
  std::string error = engine.loadSceneFromText(c.text, "broken.json");
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // Nothing of the failed file is left and the current scene stays.
  EXPECT_EQ(engine.objectCount(), count);
  EXPECT_TRUE(kh::isAlive(before->id()));
}

// Each row has one fault and the part of the message that locates it. WrongType puts the fault in
// a child, to show that the object is named by its path, "A/B". In BadOperation the null partner
// on A must be accepted, since the error expected is the one for B's onClick.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScene,
    ::testing::Values(
        BadFile{"BadJson", R"({"objects": [)", "bad JSON at byte"},
        BadFile{"UnknownBehaviour",
                R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "object 'A': field 'type': unknown component type 'Nope'"},
        BadFile{"UnknownField",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
                "object 'A': field 'colour': Probe has no such field"},
        BadFile{
            "WrongType",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "logFrames": 3}]}]}]})",
            "object 'A/B': field 'logFrames': expected true or false"},
        BadFile{
            "DanglingReference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "partner": "Ghost"}]}]})",
            "object 'A': field 'partner': no object 'Ghost'"},
        BadFile{
            "AmbiguousReference",
            R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "C", "components": [{"type": "Probe", "partner": "A"}]}]})",
            "object 'C': field 'partner': the reference 'A' is ambiguous"},
        BadFile{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})",
                "object 'A': field 'colour': unknown key"},
        BadFile{"BadPosition", R"({"objects": [{"name": "A", "position": "left"}]})",
                "object 'A': field 'position': must be a list"},
        BadFile{
            "BadOperation",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "partner": null}]},
                   {"name": "B", "components": [{"type": "ButtonProbe", "onClick": {"object": "A", "call": "Probe.Pong"}}]}]})",
            "object 'B': field 'onClick': class 'Probe' has no operation 'Pong'"},
        BadFile{"NotAScene", R"([1, 2])", "a scene file holds an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// A component with an operation field, as buttons have.
struct ButtonProbe : kh::Behaviour {
  kh::OperationCall onClick;
};
// A namespace-scope object, so the type is registered before any test runs. The BadOperation row
// above relies on it too: without it the loader would stop at an unknown component type.
const kh::Registration<ButtonProbe> kButtonProbe("ButtonProbe", [](auto& c) {
  c.field("onClick", &ButtonProbe::onClick);
});

TEST_F(Scenes, OperationCallsReachTheirTarget) {
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "ButtonProbe", "onClick": {"object": "A", "call": "Probe.Ping"}}]}]})",
                                     "ops.json"),
            "");
  auto* button = engine.find("B")->getComponent<ButtonProbe>();
  EXPECT_TRUE(button->onClick.call());
  // No frame has run since the call, so the operation is carried out inside call() itself.
  EXPECT_EQ(engine.find("A")->getComponent<Probe>()->pings, 1);
}

// A call may start a routine, with the value it takes; a value is given exactly where one is
// taken.
TEST_F(Scenes, OperationCallsStartRoutinesWithTheirValue) {
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "ButtonProbe", "onClick": {"object": "A", "call": "Probe.Wait", "value": 0.5}}]},
    {"name": "C", "components": [{"type": "ButtonProbe", "onClick": {"object": "A", "call": "Probe.Countdown"}}]}]})",
                                     "routines.json"),
            "");
  // Lets the probe's awake and start entries come out first, so that clearing the journal leaves
  // only what the calls write.
  run.frame();
  journal().clear();
  EXPECT_TRUE(engine.find("B")->getComponent<ButtonProbe>()->onClick.call());
  EXPECT_TRUE(engine.find("C")->getComponent<ButtonProbe>()->onClick.call());
  // Both routines run up to their first wait inside call(), before any frame. The value 0.5
  // reaches Wait as seconds and is logged as 500 ms.
  EXPECT_EQ(test::joined(journal()), "a wait 500 ms | a countdown 3");
  // 0.45 s is short of the 0.5 s wait, so nothing is added; the next 0.1 s brings the total to
  // 0.55 s and the wait ends.
  run.seconds(0.45);
  EXPECT_EQ(journal().size(), 2u);
  run.seconds(0.1);
  EXPECT_EQ(journal().back(), "a waited");

  struct Bad {
    const char* call;
    const char* error;
  };
  // Four mismatches: a value left out, one of the wrong kind, one given to a plain operation and
  // one given to a routine that takes none.
  for (const Bad& b : {Bad{R"("call": "Probe.Wait")", "takes a value"},
                       Bad{R"("call": "Probe.Wait", "value": "soon")", "must be a number"},
                       Bad{R"("call": "Probe.Ping", "value": 1)", "takes no \"value\""},
                       Bad{R"("call": "Probe.Countdown", "value": 1)", "takes no \"value\""}}) {
    // The fragment is spliced in after the "object" key, so it must be bare key and value pairs;
    // the tail closes onClick and everything around it.
    std::string error = engine.loadSceneFromText(
        std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
          {"name": "B", "components": [{"type": "ButtonProbe", "onClick": {"object": "A", )") +
            b.call + "}}]}]}",
        "bad.json");
    EXPECT_NE(error.find(b.error), std::string::npos) << b.call << ": " << error;
  }
}

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  write("scenes/One.json",
        R"({"objects": [{"name": "one", "components": [{"type": "Probe", "label": "one"}]}]})");
  write("scenes/Two.json",
        R"({"objects": [{"name": "two", "components": [{"type": "Probe", "label": "two"}]}]})");
  ASSERT_EQ(engine.loadSceneNow("One"), "");
  kh::Object* keeper = engine.createObject("keeper");
  engine.keepAcrossLoads(*keeper);
  // A handle, not a raw pointer, so it can be tested after its object is gone.
  kh::Ref<kh::Object> one(engine.find("one"));
  run.frame();
  journal().clear();
  // Only requests the change; the swap comes when the next frame ends. The new objects awake in
  // that swap and start in the frame after, which the two journal checks below tell apart.
  ASSERT_TRUE(engine.loadScene("Two"));
  EXPECT_TRUE(one);  // still there during the frame
  run.frame();
  EXPECT_FALSE(one) << "a handle to an object of an unloaded scene reads none";
  EXPECT_TRUE(kh::isAlive(keeper->id()));
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_EQ(test::joined(journal()), "two awake");
  run.frame();
  EXPECT_EQ(test::joined(journal()), "two awake | two start");
}

TEST_F(Scenes, BackgroundLoadReportsProgressThenDone) {
  write("scenes/Next.json", R"({"objects": [{"name": "next"}]})");
  auto load = engine.loadSceneAsync("Next");
  std::vector<float> seen;
  // Progress is read before each frame, so the first value is 0 and the fourth frame finishes the
  // load, leaving four values. The limit of 10 keeps a load that never ends from hanging the test.
  for (int i = 0; i < 10 && !load->isDone(); ++i) {
    seen.push_back(load->progress());
    EXPECT_EQ(engine.find("next"), nullptr);
    run.frame();
  }
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.3f, 0.6f, 0.9f}));
  EXPECT_NE(engine.find("next"), nullptr);
}

// A scene whose files are still downloading: a background load shows what has arrived as its
// first stage and a plain load waits; both go on once everything is there.
TEST_F(Scenes, LoadsWaitForTheSceneFilesToArrive) {
  write("scenes/Next.json", R"({"objects": [{"name": "next"}]})");
  write("scenes/Other.json", R"({"objects": [{"name": "other"}]})");
  float arrived = 0;
  // The gate gives the share of a scene's files that has arrived, from 0 to 1. It reads the local
  // by reference, so the test moves the download on by assigning to it.
  engine.setSceneFilesGate([&](const std::string& scene) { return scene == "Next" ? arrived : 1; });
  auto load = engine.loadSceneAsync("Next");
  std::vector<float> seen;
  for (float share : {0.0f, 0.5f, 1.0f}) {
    arrived = share;
    run.frame();
    seen.push_back(load->progress());
  }
  for (int i = 0; i < 5 && !load->isDone(); ++i) run.frame();
  // Here progress is read after each frame. Arrival fills the first stage, worth 0.3, so half the
  // files give 0.5 * 0.3 = 0.15. The load goes past 0.3 only once the share is 1.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.15f, 0.3f}));
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(engine.find("next"), nullptr);

  arrived = 0;
  engine.setSceneFilesGate([&](const std::string&) { return arrived; });
  // The request is accepted although nothing has arrived. Two frames are then run because a load
  // that did not wait would already be done after one.
  ASSERT_TRUE(engine.loadScene("Other"));
  run.frame();
  run.frame();
  EXPECT_EQ(engine.find("other"), nullptr);
  arrived = 1;
  run.frame();
  EXPECT_NE(engine.find("other"), nullptr);
}

TEST_F(Scenes, UnsafeOrMissingNamesAreRefused) {
  // A real file just outside the scenes folder, so "../secret" has to be refused for its name and
  // not because nothing is there.
  write("secret.json", R"({"objects": []})");
  for (const char* name : {"../secret", "/etc/passwd", "scenes/../x", "", "Missing", "a\\b"}) {
    EXPECT_FALSE(engine.loadScene(name)) << name;
    // A refused background load still returns an object to ask, already marked as failed.
    EXPECT_TRUE(engine.loadSceneAsync(name)->failed()) << name;
  }
}

TEST_F(Scenes, TemplatesInstantiateAtAPositionAndResourcesMayBeMissing) {
  write("Templates/Spark.json",
        R"({"name": "Spark", "scale": [2, 2], "components": [{"type": "Probe", "label": "spark"}],
    "children": [{"name": "Glow", "position": [1, 0]}]})");
  kh::TemplateRef t = kh::loadTemplate("Templates/Spark");
  ASSERT_TRUE(t);
  EXPECT_EQ(kh::loadTemplate("Templates/Spark"), t);  // cached
  // The given position places the template's root, and its scale of 2 still applies: Glow ends up
  // at x = 5 + 2 * 1 = 7.
  kh::Object* a = engine.instantiate(t, {5, 1, 0});
  kh::Object* b = engine.instantiate(t, {-5, 1, 0});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->findChild("Glow")->transform().position(), (kh::Vec3{7, 1, 0}));
  EXPECT_EQ(test::joined(journal()), "spark awake | spark awake");
  // Missing resources and a null template give an empty result, which callers must check for.
  EXPECT_FALSE(kh::loadTemplate("Templates/Nothing"));
  EXPECT_FALSE(kh::loadSprite("Sprites/Nothing"));
  EXPECT_EQ(engine.instantiate(nullptr, {}), nullptr);
}

}  // namespace
