#pragma once

// What the checks of the shipped scenes share: the built asset folder, a scratch data folder
// and a search for an object by name, shown or not.
#include <gtest/gtest.h>

#include <string_view>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Services.h"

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

class ShippedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::clearResourceCache();
    kh::setPersistentDataPath(data.path);
    kh::setLogSink([](std::string_view) {});
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
  }

  ScratchFolder data{"shipped-scene"};
};

}  // namespace test
