#pragma once

// A scratch asset and data folder for the ninja and shuriken panels, the loadout pictures and
// the coins video: placeholder pictures, the shipped offense shots, and a loaded profile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "SavedLevel.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "profile/Nrbf.h"
#include "profile/SaveData.h"
#include "profile/SaveManager.h"
#include "run/PlayerScript.h"

namespace shop {

namespace fs = std::filesystem;

// ["N0", "N1", ...] as scene text.
inline std::string names(const std::string& prefix, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
  return s + "]";
}

// Inactive objects named prefix0, prefix1... as scene text.
inline std::string previews(const std::string& prefix, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += ", {\"name\": \"" + prefix + std::to_string(i) + "\", \"active\": false}";
  return s;
}

class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("shop");
    fs::create_directories(root / "data");
    fs::copy(fs::path(KAGEHOP_SOURCE_ASSETS) / "Abilities", root / "Abilities",
             fs::copy_options::recursive);
    for (const char* p : {"Sprites/UI/button_Light", "Sprites/UI/button_Dark"}) picture(p);
    for (int i = 0; i < GameController::kNinjas; ++i)
      picture("Sprites/Player/ninja" + std::to_string(i) + "_lg");
    for (int i = 0; i < GameController::kShurikens; ++i)
      picture("Sprites/Shuriken/shuriken" + std::to_string(i) + "_lg");
    for (int i = 0; i < GameController::kOffense; ++i)
      picture("Sprites/Abilities/eShot" + std::to_string(i));
    for (int i = 0; i < 3; ++i) picture("Sprites/PowerBtns/btn" + std::to_string(i) + "_lg");
    previousRoot = kh::assetRoot();
    kh::setAssetRoot(root);
    kh::clearResourceCache();
    kh::setPersistentDataPath(root / "data");
    kh::setCulture("en-US");
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    GameController::instance.reset();
    PlayerScript::instance.reset();
    forgetPlayerLevel();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot(previousRoot);
    kh::clearResourceCache();
    test::removeFolder(root);
  }

  void picture(const std::string& path) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / (path + ".png")) << "png";
  }

  // The level the menus read before any run: the one in the progress file.
  void setLevel(int level) { test::writeSavedLevel(level); }

  // Loads the profile and these objects and runs the first frame. The fresh profile's file is
  // then removed, so that a later save shows as a new file.
  void load(const std::string& objects) {
    std::string scene =
        R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]})";
    ASSERT_EQ(engine.loadSceneFromText(scene + objects + "]}", "shop.json"), "");
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
    run.frame();
    kh::storage::flush();  // the fresh profile has landed
    fs::remove(profileFile());
  }

  fs::path profileFile() const { return root / "data" / "GameData.dat"; }
  // Whether a save has landed since the scene loaded.
  bool saved() const {
    kh::storage::flush();
    return fs::exists(profileFile());
  }
  GameData savedProfile() const {
    kh::storage::flush();
    std::string bytes;
    EXPECT_TRUE(kh::readFile(profileFile(), bytes));
    auto r = nrbf::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return r.gameData() ? *r.gameData() : GameData{};
  }

  std::string textOf(const char* name) const {
    kh::Object* o = engine.find(name);
    return o && o->getComponent<kh::Text>() ? o->getComponent<kh::Text>()->text : "<none>";
  }
  kh::SpriteRef imageOf(const char* name) const {
    kh::Object* o = engine.find(name);
    return o && o->getComponent<kh::Image>() ? o->getComponent<kh::Image>()->sprite : nullptr;
  }
  // A root object by name, active or not.
  kh::Object* rootNamed(const std::string& name) const {
    for (kh::Object* o : engine.rootObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
  static kh::SpriteRef sprite(const std::string& path) { return kh::loadSprite(path); }

  fs::path root, previousRoot;
  std::vector<std::string> logged;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
};

}  // namespace shop
