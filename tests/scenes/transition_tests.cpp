/*
 * Checks when and how the scene-changing scripts load their target, and what they do to the time
 * scale on the way. A target scene holds a single named object, so finding "arrived" or "menu"
 * proves that the load took place. The script under test comes from a scene given as text; one
 * frame lets it start, then the test calls it or sends a key and steps on. One engine serves a
 * whole test, so tests that loop load each round's scene over the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/headless/Headless.h"
#include "scenes/SceneLoaderScript.h"
#include "scenes/SceneTransitions.h"

namespace {

namespace fs = std::filesystem;

TEST(LoaderText, SquaredPercentage) {
  EXPECT_EQ(progressPercent(0), "0%");
  EXPECT_EQ(progressPercent(0.5f), "25%");
  EXPECT_EQ(progressPercent(1), "100%");
  // A third of the bar squared is a ninth, and the text keeps seven significant digits instead of
  // rounding to whole percents.
  EXPECT_EQ(progressPercent(0.3f / 0.9f), "11.11111%");
}

// Scenes written to a scratch asset folder: "From" holds the behaviour under test, "To" is
// where it goes.
class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("transitions");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes/To.json") << R"({"objects": [{"name": "arrived"}]})";
    std::ofstream(root / "scenes/MainMenu.json") << R"({"objects": [{"name": "menu"}]})";
    kh::setAssetRoot(root);
  }
  void TearDown() override {
    kh::setAssetRoot("assets");
    test::removeFolder(root);
  }
  template <class T>
  T* open(const std::string& type) {
    std::string text = R"({"objects": [{"name": "T", "components": [{"type": ")" + type +
                       R"(", "sceneNames": "To"}]}]})";
    EXPECT_EQ(engine.loadSceneFromText(text, "from.json"), "");
    run.frame();
    // The component belongs to the loaded scene, so the pointer must not be used after the next
    // load.
    return engine.find("T")->getComponent<T>();
  }
  bool arrived() { return engine.find("arrived") != nullptr; }

  fs::path root;
  kh::Engine engine;
  // Declared after the engine because members are built in that order and the runner needs a
  // finished engine.
  kh::HeadlessRunner run{engine};
};

TEST_F(Transitions, RestartWaitsOneSecondOfScaledTime) {
  auto* t = open<SceneTransitionsRestart>("SceneTransitionsRestart");
  engine.setTimeScale(0);
  t->RestartGame();
  run.seconds(3);
  // Three seconds at time scale 0 must not count towards the wait; the steps of 0.9 and 0.2
  // seconds then bracket the one second.
  EXPECT_FALSE(arrived());
  engine.setTimeScale(1);
  run.seconds(0.9);
  EXPECT_FALSE(arrived());
  run.seconds(0.2);
  EXPECT_TRUE(arrived());
}

TEST_F(Transitions, HomeLoadsAtTheNextFrameAndRestoresTheTimeScaleByButtonOrSpace) {
  for (bool space : {false, true}) {
    auto* t = open<SceneTransitionsHome>("SceneTransitionsHome");
    engine.setTimeScale(0);
    if (space)
      engine.input().keyEvent(kh::Key::Space, true);
    else
      t->HomeButton();
    run.frame();
    if (space) {
      // Released before the second frame, so the key is not still held when the next scene
      // arrives. Both ways get two frames in all.
      engine.input().keyEvent(kh::Key::Space, false);
      run.frame();
    } else {
      run.frame();
    }
    EXPECT_TRUE(arrived()) << "space " << space;
    EXPECT_EQ(engine.timeScale(), 1.0f) << "space " << space;
  }
}

TEST_F(Transitions, SecondMemberStaysButUnregistered) {
  EXPECT_EQ(engine.loadSceneFromText(R"({"objects": [
    {"name": "A", "components": [{"type": "SceneTransitionsShop", "sceneNames": "To"}]},
    {"name": "B", "components": [{"type": "SceneTransitionsShop", "sceneNames": "To"}]}]})",
                                     "two.json"),
            "");
  run.frame();
  EXPECT_EQ(SceneTransitionsShop::instance.get(),
            engine.find("A")->getComponent<SceneTransitionsShop>());
  // B is only refused as the instance; its object must stay in the scene.
  EXPECT_NE(engine.find("B"), nullptr);
}

TEST_F(Transitions, PausePanelCloseRestoresTimeAndHidesThePanel) {
  EXPECT_EQ(engine.loadSceneFromText(
                R"({"objects": [{"name": "Panel", "components": [{"type": "animationEvents"}]}]})",
                "p.json"),
            "");
  engine.setTimeScale(0);
  // No frame runs between this call and the checks, so both effects must be immediate.
  engine.find("Panel")->getComponent<animationEvents>()->PausePanelClose();
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.find("Panel"), nullptr);
}

// The wait fills the first part of the bar and the load the rest; the bar never goes back,
// also with LoadLevel pressed during the wait, and the text is always the bar's value squared.
TEST_F(Transitions, TheLoadingBarFillsOverTheWaitAndTheLoadAndNeverGoesBack) {
  // A negative value means LoadLevel is not pressed; 1.0 presses it at frame 60, well inside the
  // three-second wait.
  for (double pressAt : {-1.0, 1.0}) {
    SCOPED_TRACE(pressAt);
    ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Loader", "components": [{"type": "SceneLoaderScript", "slider": "Bar", "progressText": "Pct"}]},
      {"name": "Bar", "components": [{"type": "Slider"}]},
      {"name": "Pct", "components": [{"type": "Text", "text": "start"}]}]})",
                                       "loading.json"),
              "");
    auto* loader = engine.find("Loader")->getComponent<SceneLoaderScript>();
    std::vector<float> bar;
    std::string last;
    float waited = 0;  // the bar at the end of the wait
    for (int i = 0; i < 400 && !engine.find("menu"); ++i) {
      if (pressAt >= 0 && i == int(pressAt * 60)) loader->LoadLevel();
      run.frame();
      // The bar disappears together with the loader's scene, so the frame in which the menu
      // arrives adds no reading.
      if (kh::Object* b = engine.find("Bar")) {
        bar.push_back(b->getComponent<kh::Slider>()->value());
        last = engine.find("Pct")->getComponent<kh::Text>()->text;
        ASSERT_EQ(last, progressPercent(bar.back())) << "frame " << i;
      }
      if (pressAt < 0 && i == 90) {
        EXPECT_GT(bar.back(), 0.1f) << "the wait fills the bar";
      }
      // Frame 178 falls just short of three seconds, the last moment that still belongs to the
      // wait.
      if (pressAt < 0 && i == 178) waited = bar.back();
    }
    ASSERT_NE(engine.find("menu"), nullptr);
    // Equal neighbours count as sorted, so the bar may stand still but not fall.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar went back";
    if (pressAt < 0) {
      // If the bar ends at 1, the wait alone must have left it below 0.9.
      EXPECT_LT(waited, 0.9f * bar.back()) << "the load fills the rest";
    }
  }
}

TEST_F(Transitions, TheLoaderRunsOneLoadOfTheMenu) {
  // LoadLevel pressed during the wait, just before its end, or twice in a row.
  for (double pressAt : {1.0, 2.95, 3.02}) {
    SCOPED_TRACE(pressAt);
    ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Loader", "components": [{"type": "SceneLoaderScript"}]}]})",
                                       "loading.json"),
              "");
    run.frame();
    auto* loader = engine.find("Loader")->getComponent<SceneLoaderScript>();
    run.seconds(pressAt);
    loader->LoadLevel();
    // Pressed again only if the first call has already begun a load, which covers the double
    // press.
    if (loader->loading()) loader->LoadLevel();
    kh::Object* menu = nullptr;
    for (int i = 0; i < 240 && !menu; ++i) {
      run.frame();
      menu = engine.find("menu");
    }
    ASSERT_TRUE(menu);
    // The new menu of a second load would have the same name, so find could not tell them apart.
    // The Ref turns false once its own object is destroyed.
    kh::Ref<kh::Object> first(menu);
    run.seconds(1);
    EXPECT_TRUE(first) << "a second load replaced the menu";
  }
}

}  // namespace
