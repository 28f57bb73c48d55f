#pragma once

// What the tests of the shipped scenes share: the built asset folder (the scenes with the
// game's pictures and sounds), a scratch data folder of the test's own, the English number
// format, a quiet log, no profile or avatar left from another test, and a search for an object
// by name, shown or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

namespace test {

inline kh::Object* findNamed(kh::Object& o, std::string_view name) {
  if (o.name() == name) return &o;
  for (kh::Object* c : o.children())
    if (kh::Object* f = findNamed(*c, name)) return f;
  return nullptr;
}

inline kh::Object* findNamed(const kh::Engine& engine, std::string_view name) {
  for (kh::Object* root : engine.rootObjects())
    if (kh::Object* f = findNamed(*root, name)) return f;
  return nullptr;
}

// A game as at launch, for a test: the English number format, a quiet log, and no profile,
// avatar or kept level left from another test.
inline void freshGame() {
  kh::setCulture("en-US");
  kh::setLogSink([](std::string_view) {});
  GameController::instance.reset();
  PlayerScript::instance.reset();
  forgetPlayerLevel();
}

class ShippedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::clearResourceCache();
    kh::setPersistentDataPath(data);
    freshGame();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
  }

  ScratchFolder scratch{"shipped-scene"};
  const std::filesystem::path data = scratch.path;
};

}  // namespace test
