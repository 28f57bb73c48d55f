#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

// A scratch asset folder with two small templates ("Templates/Test/Marker" tagged "Spawned",
// "Templates/Test/Other" tagged "Spawned2") and an engine that runs frames of a quarter
// second, so scaled clock readings are exact.
class CourseScene : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root = test::scratchFolder("course");
    fs::create_directories(root / "Templates" / "Test");
    std::ofstream(root / "Templates" / "Test" / "Marker.json")
        << R"({"name": "Marker", "tag": "Spawned"})";
    std::ofstream(root / "Templates" / "Test" / "Other.json")
        << R"({"name": "Other", "tag": "Spawned2"})";
    previousRoot = kh::assetRoot();
    kh::setAssetRoot(root);
    kh::clearResourceCache();
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    kh::random::seed(7);
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot(previousRoot);
    kh::clearResourceCache();
    test::removeFolder(root);
  }
  void load(const std::string& objects) {
    ASSERT_EQ(engine.loadSceneFromText("{\"objects\": [" + objects + "]}", "course.json"), "");
    base = engine.time();  // the scaled clock runs on across scene loads
  }
  // The scaled clock since the last load.
  double clock() const { return engine.time() - base; }
  kh::Object* find(const char* name) { return engine.find(name); }
  kh::Vec3 at(const char* name) { return engine.find(name)->transform().position(); }

  std::filesystem::path root, previousRoot;
  std::vector<std::string> logged;
  double base = 0;
  kh::Engine engine;
  kh::HeadlessRunner run{engine, 0.25};
};
