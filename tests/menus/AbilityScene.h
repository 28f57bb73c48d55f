#pragma once

// A scratch data folder with the profile, an optional progress file for the player's level,
// and small JSON builders for the abilities and settings panels' scenes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "../ShippedScene.h"
#include "SavedLevel.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"
#include "profile/SaveData.h"
#include "profile/SaveManager.h"
#include "run/PlayerScript.h"

namespace test {

// {"name": n, "components": [{"type": t}]}, or a bare object without a type.
inline std::string plain(const std::string& name, const std::string& type = "",
                         bool active = true) {
  std::string o = "{\"name\": \"" + name + "\"";
  if (!active) o += ", \"active\": false";
  if (!type.empty()) o += ", \"components\": [{\"type\": \"" + type + "\"}]";
  return o + "}";
}

inline std::string nameList(const std::string& prefix, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
  return s + "]";
}

class AbilityFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("abilities");
    std::filesystem::create_directories(root / "data");
    kh::setAssetRoot(root);
    kh::clearResourceCache();
    kh::setPersistentDataPath(root / "data");
    freshGame();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
    test::removeFolder(root);
  }

  // The level the menus read before any run: the one in the progress file.
  void setLevel(int level) { writeSavedLevel(level); }

  // Loads the profile and these objects, without running a frame.
  void load(const std::vector<std::string>& objects) {
    std::string scene =
        R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]})";
    for (const std::string& o : objects) scene += "," + o;
    ASSERT_EQ(engine.loadSceneFromText(scene + "]}", "abilities.json"), "");
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
  }

  bool shown(const char* name) const { return engine.find(name) != nullptr; }
  std::string textOf(const char* name) const {
    kh::Object* o = engine.find(name);
    return o && o->getComponent<kh::Text>() ? o->getComponent<kh::Text>()->text : "<none>";
  }
  kh::SpriteRef spriteOf(const char* name) const {
    kh::Object* o = engine.find(name);
    return o && o->getComponent<kh::Image>() ? o->getComponent<kh::Image>()->sprite : nullptr;
  }

  const kh::SpriteRef light = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"light", {}});
  const kh::SpriteRef dark = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"dark", {}});

  std::filesystem::path root;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

}  // namespace test
