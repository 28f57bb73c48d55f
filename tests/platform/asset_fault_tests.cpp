// Faulty asset files: each fault gives one clear message, naming the file that holds it, and
// never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "../Scratch.h"
#include "Probe.h"
#include "platform/Animation.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own asset folder and, beside it, a folder "outside" that no asset path may
// reach. Log lines are collected in logged, so a test can demand an exact list of messages. Faults
// reach a test in two ways: a load that fails returns its error, while a fault the scene can live
// with is logged and the load succeeds.
class AssetFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    base = test::scratchFolder("faults");
    root = base / "assets";
    fs::create_directories(root / "scenes");
    fs::create_directories(base / "outside");
    kh::setAssetRoot(root);
    // Holds this fixture's address, so TearDown replaces it before the fixture goes.
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(base);
  }
  // Makes the parent folders it needs and replaces a file that is already there, so one test can
  // write its scene several times.
  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // The scene's error, also checked to be the one line logged while loading.
  std::string loadFails(const std::string& scene) {
    // Cleared first, so only lines from this load count. The error comes back as the return value
    // and must not be logged as well, or the caller's own report would be the second.
    logged.clear();
    std::string error = engine.loadSceneNow(scene);
    EXPECT_NE(error, "") << scene;
    EXPECT_EQ(logged, std::vector<std::string>{}) << "the caller reports the error";
    return error;
  }

  fs::path base, root;
  std::vector<std::string> logged;
  kh::Engine engine;
};

struct Fault {
  // Becomes the end of the test's name, so it holds only letters and digits and differs from row
  // to row.
  const char* name;
  std::map<std::string, std::string> files;  // under the asset folder
  const char* message;                       // the scene "S" fails with this
  bool exact = true;                         // ... and nothing else (else: holds it)
};

// AssetFaults stays a plain fixture for the TEST_F tests below, so the parameter comes in through
// a second base.
class AssetFaultTable : public AssetFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(AssetFaultTable, GivesOneMessageNamingTheFileObjectAndField) {
  for (const auto& [file, text] : GetParam().files) write(root / file, text);
  std::string expected = GetParam().message;
  // The table writes "ROOT/" where the scratch folder's path belongs, which is known only at run
  // time. "ROOT/" has five characters, and the loop goes on until none is left, as a message may
  // name several files.
  for (size_t at; (at = expected.find("ROOT/")) != std::string::npos;)
    expected.replace(at, 5, root.string() + "/");
  std::string error = loadFails("S");
  if (GetParam().exact)
    EXPECT_EQ(error, expected);
  else
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  // Objects made before the fault was found have to be gone too.
  EXPECT_EQ(engine.objectCount(), 0u) << "nothing of the failed scene is left";
}

// A template whose root holds two instances of the next one: 2^24 objects if unbounded.
std::map<std::string, std::string> fanOut() {
  // T/F0 to T/F23 each hold two instances of the next, so the number doubles 24 times: 16,777,216
  // leaves. The nesting stays well under the limit of 64, so the limit on the number of objects
  // has to stop it.
  std::map<std::string, std::string> files;
  files["scenes/S.json"] = R"({"objects": [{"name": "Top", "template": "T/F0"}]})";
  for (int i = 0; i < 24; ++i)
    files["T/F" + std::to_string(i) + ".json"] =
        "{\"name\": \"F" + std::to_string(i) + "\", \"children\": [{\"template\": \"T/F" +
        std::to_string(i + 1) + "\"}, {\"template\": \"T/F" + std::to_string(i + 1) + "\"}]}";
  // Ends the chain, so no template holds itself and every file on its own is valid.
  files["T/F24.json"] = R"({"name": "Leaf"})";
  return files;
}

// The number rows differ in where the value stops fitting. 1e999 is too big even for a double and
// fails while the JSON is parsed; 1e39 is a fine double but over a float's limit of about 3.4e38;
// 3e9 is a whole number above 2,147,483,647. A fault inside a template names the template's file
// first and then the chain of users, from the nearest out to the scene. T/Loop holds itself and
// runs into the depth limit, FanOut into the object limit, and DeepJson's 5000 brackets into the
// limit of 200.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetFaultTable,
    ::testing::Values(
        Fault{"DoubleOverflowInScene",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "position": [1e999, 0]}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'position': number overflow parsing '1e999'"},
        Fault{"DoubleOverflowInComponent",
              {{"scenes/S.json",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
                    {"type": "SpriteRenderer", "pixelsPerUnit": -1e999}]}]}]})"}},
              "ROOT/scenes/S.json: object 'A/B': field 'pixelsPerUnit': number overflow parsing "
              "'-1e999'"},
        Fault{"FloatOverflowPosition",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'position': the number 1e+39 is beyond the "
              "range of a float"},
        Fault{"FloatOverflowRotation",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "rotation": -1e308}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'rotation': the number -1e+308 is beyond "
              "the range of a float"},
        Fault{"FloatOverflowField",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "components": [
                    {"type": "SpriteRenderer", "color": [1, 1, 1e39]}]}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'color': the number 1e+39 is beyond the "
              "range of a float"},
        Fault{"IntOutOfRange",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "components": [
                    {"type": "SpriteRenderer", "sortingOrder": 3e9}]}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'sortingOrder': expected a whole number in "
              "the 32-bit range"},
        Fault{"OverflowInATemplate",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "template": "T/Bad"}]})"},
               {"T/Bad.json", R"({"name": "Bad", "scale": [1, 1e400]})"}},
              "ROOT/T/Bad.json: object 'Bad': field 'scale': number overflow parsing '1e400' "
              "(template used by object 'A' in ROOT/scenes/S.json)"},
        Fault{
            "NestedTemplateNamesTheFileWithTheFault",
            {{"scenes/S.json",
              R"({"objects": [{"name": "Course", "children": [{"name": "Run1", "template": "T/Outer"}]}]})"},
             {"T/Outer.json",
              R"({"name": "Outer", "children": [{"name": "In", "template": "T/Inner"}]})"},
             {"T/Inner.json",
              R"({"name": "Inner", "children": [{"name": "Eye", "components": [{"type": "Probe", "logFrames": 3}]}]})"}},
            "ROOT/T/Inner.json: object 'Inner/Eye': field 'logFrames': expected true or false, "
            "not a number (template used by object 'Outer/In' in ROOT/T/Outer.json, object "
            "'Course/Run1' in ROOT/scenes/S.json)"},
        Fault{"FanOut", fanOut(),
              "more than 10000 objects in one scene or template instance (do templates hold "
              "instances of each other?) (template used by object 'F",
              false},
        Fault{"TemplateHoldingItself",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "template": "T/Loop"}]})"},
               {"T/Loop.json", R"({"name": "Loop", "children": [{"template": "T/Loop"}]})"}},
              "ROOT/T/Loop.json: object 'Loop/?': objects nested more than 64 deep (template used "
              "by object 'Loop/Loop' in ROOT/T/Loop.json, object 'Loop/Loop' in ROOT/T/Loop.json, "
              "..., object 'A' in ROOT/scenes/S.json)"},
        Fault{"RefusedTemplatePath",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "template": "../secret"}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'template': refused the path '../secret': "
              "only relative paths inside the asset folder (no '..', no '\\')"},
        Fault{"MissingTemplate",
              {{"scenes/S.json", R"({"objects": [{"name": "A", "template": "T/None"}]})"}},
              "ROOT/scenes/S.json: object 'A': field 'template': no template 'T/None' (no file "
              "ROOT/T/None.json)"},
        Fault{"DeepJson",
              {{"scenes/S.json", "{\"objects\": " + std::string(5000, '[') + "}"}},
              "ROOT/scenes/S.json: at 'objects/0/0/.../0/0/0': lists and objects nested more "
              "than 200 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(AssetFaults, AnimationFilesCheckEveryNumber) {
  // The first number fails in the parser, which gives only the path of keys; the others fit a
  // double and are refused when the state is read, so the message can name the state.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": {"Run": {"length": 1e999}}})",
       "anim.json: at 'states/Run/length': number overflow parsing '1e999'"},
      {R"({"states": {"Run": {"length": 1e39}}})",
       "anim.json: state 'Run': \"length\": the number 1e+39 is beyond the range of a float"},
      {R"({"states": {"Run": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0, -1e300]]}]}}})",
       "anim.json: state 'Run': track 1: \"key value\": the number -1e+300 is beyond the range "
       "of a float"}};
  for (auto [text, message] : cases) EXPECT_EQ(kh::checkAnimationFile(text, "anim.json"), message);
}

// Values a float holds but Box2D cannot use (its sums overflow) stay out of the physics world.
TEST_F(AssetFaults, HugeFiniteValuesReachPhysicsBounded) {
  // 3e38 is just below a float's limit of about 3.4e38, so the loader accepts it, but adding two
  // of them gives infinity. The masses are far apart as well, 3e38 against 1e-38.
  write(root / "scenes/S.json", R"({"objects": [
    {"name": "A", "position": [3e38, -3e38], "rotation": 3e38, "scale": [3e38, 3e38], "components": [
      {"type": "Rigidbody2D", "velocity": [3e38, 3e38], "mass": 3e38, "gravityScale": 3e38},
      {"type": "BoxCollider2D", "size": [3e38, 3e38]}]},
    {"name": "B", "position": [-3e38, 3e38], "components": [
      {"type": "Rigidbody2D", "velocity": [-3e38, 3e38], "mass": 1e-38},
      {"type": "CircleCollider2D", "radius": 3e38}]}
  ]})");
  ASSERT_EQ(engine.loadSceneNow("S"), "");
  // A hundred frames let velocity and gravity build on each other's results.
  kh::HeadlessRunner(engine).frames(100);
  for (const char* name : {"A", "B"}) {
    kh::Vec3 p = engine.find(name)->transform().position();
    // Infinity and NaN both fail here; z is left out, as the physics is flat.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
  }
}

// Symbolic links in the asset folder that lead out of it: the scene, the scenes folder, a
// template file or folder, a sprite. Each is refused with one line saying so.
TEST_F(AssetFaults, SymbolicLinksOutOfTheAssetFolderAreRefused) {
  // These files are valid, so a followed link would load "Stolen" and the check for an error would
  // fail.
  write(base / "outside/S.json", R"({"objects": [{"name": "Stolen"}]})");
  write(base / "outside/T.json", R"({"name": "Stolen"})");
  write(base / "outside/pic.png", "not read");
  fs::create_symlink(base / "outside/S.json", root / "scenes/Linked.json");
  EXPECT_EQ(loadFails("Linked"),
            "scene 'Linked': refused the path 'scenes/Linked': a symbolic link leads outside the "
            "asset folder (to " +
                (base / "outside/S.json").string() + ")");

  fs::create_directories(root / "T");
  fs::create_symlink(base / "outside/T.json", root / "T/File.json");
  // A link in the middle of a path: "Folder/T" leads to outside/T.json, though the last name in it
  // is no link.
  fs::create_symlink(base / "outside", root / "Folder");
  fs::create_directories(root / "Sprites");
  fs::create_symlink(base / "outside/pic.png", root / "Sprites/pic.png");
  write(root / "scenes/S.json", R"({"objects": [{"name": "A", "template": "T/File"}]})");
  EXPECT_NE(loadFails("S").find("field 'template': refused the path 'T/File': a symbolic link "
                                "leads outside the asset folder"),
            std::string::npos);
  write(root / "scenes/S.json", R"({"objects": [{"name": "A", "template": "Folder/T"}]})");
  EXPECT_NE(loadFails("S").find("refused the path 'Folder/T'"), std::string::npos);
  write(
      root / "scenes/S.json",
      R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/pic"}]}]})");
  logged.clear();
  // A scene can do without a sprite, so the refusal is logged and the load goes on, unlike the
  // template's.
  ASSERT_EQ(engine.loadSceneNow("S"), "") << "a refused sprite reads as none";
  EXPECT_EQ(logged, std::vector<std::string>{
                        (root / "scenes/S.json").string() +
                        ": object 'A': field 'sprite': refused the path 'Sprites/pic': a symbolic "
                        "link leads outside the asset folder (to " +
                        (base / "outside/pic.png").string() + ")"});
  EXPECT_FALSE(engine.find("A")->getComponent<kh::SpriteRenderer>()->sprite);

  // The whole scenes folder as a link out.
  fs::remove_all(root / "scenes");
  // remove_all deleted the link Linked.json and not the file it led to, so outside/S.json is still
  // there and only the refusal keeps it from loading.
  fs::create_symlink(base / "outside", root / "scenes");
  EXPECT_NE(loadFails("S").find("refused the path 'scenes/S'"), std::string::npos);
  // A link that stays inside is followed.
  fs::remove(root / "scenes");
  // This target lies under the asset root, so following the link does not lead out.
  write(root / "real/S.json", R"({"objects": [{"name": "Kept"}]})");
  fs::create_symlink(root / "real", root / "scenes");
  EXPECT_EQ(engine.loadSceneNow("S"), "");
}

// A missing resource names the file, object and field that asked for it, once.
TEST_F(AssetFaults, MissingResourcesNameWhoAskedOnce) {
  write(root / "scenes/S.json", R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Gone"}]},
    {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Gone"}]}]})");
  ASSERT_EQ(engine.loadSceneNow("S"), "");
  // Two objects ask in two loads, four times in all. The single line expected below names A, the
  // first to ask.
  ASSERT_EQ(engine.loadSceneNow("S"), "");
  EXPECT_EQ(logged, std::vector<std::string>{(root / "scenes/S.json").string() +
                                             ": object 'A': field 'sprite': no sprite "
                                             "'Sprites/Gone' (no file " +
                                             (root / "Sprites/Gone.png").string() + ")"});
}

// A broken template is reported at its first use only, however often it is instantiated.
TEST_F(AssetFaults, ATemplateErrorIsShownOnce) {
  write(root / "T/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  // Loading succeeds, because the JSON itself is in order; the unknown type comes up only when an
  // instance is made.
  kh::TemplateRef t = kh::loadTemplate("T/Broken");
  ASSERT_TRUE(t);
  // Each attempt gives null, and the log still ends up with one line.
  for (int i = 0; i < 29; ++i) EXPECT_EQ(engine.instantiate(t, {}), nullptr);
  EXPECT_EQ(logged, std::vector<std::string>{(root / "T/Broken.json").string() +
                                             ": object 'Broken': field 'type': unknown component "
                                             "type 'Nope'"});
}

// Names inside a template resolve within each instance: two instances are not ambiguous.
TEST_F(AssetFaults, ReferencesResolveWithinEachTemplateInstance) {
  write(root / "T/Pair.json",
        R"({"name": "Pair", "components": [{"type": "Probe", "partner": "Eye"}],
    "children": [{"name": "Eye"}]})");
  write(
      root / "scenes/S.json",
      R"({"objects": [{"name": "One", "template": "T/Pair"}, {"name": "Two", "template": "T/Pair"}]})");
  ASSERT_EQ(engine.loadSceneNow("S"), "");
  for (const char* name : {"One", "Two"}) {
    kh::Object* o = engine.find(name);
    // Had both names led to the first "Eye", "Two" would hold its neighbour's child and fail here.
    EXPECT_EQ(o->getComponent<test::Probe>()->partner.get(), o->findChild("Eye")) << name;
  }
}

}  // namespace
