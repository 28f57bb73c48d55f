#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "audio/SoundManagerScript.h"
#include "combat/AmmoText.h"
#include "combat/PlayerShoot.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

// A scratch asset folder holding the shipped combat templates and animations, empty pictures
// for the weapon sprites, and an engine that runs frames of one physics step (50 per second).
class CombatScene : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root = test::scratchFolder("combat");
    fs::create_directories(root);
    const fs::path shipped = KAGEHOP_SOURCE_ASSETS;
    for (const char* dir : {"Templates", "Abilities", "Animations"})
      fs::copy(shipped / dir, root / dir, fs::copy_options::recursive);
    for (int i = 0; i < 22; ++i) picture("Sprites/Shuriken/shuriken" + std::to_string(i) + "_lg");
    for (int i = 0; i < 15; ++i) picture("Sprites/Abilities/eShot" + std::to_string(i));
    for (int i = 0; i < 9; ++i) picture("Sprites/Abilities/bShot" + std::to_string(i));
    previousRoot = kh::assetRoot();
    kh::setAssetRoot(root);
    kh::clearResourceCache();
    kh::setPersistentDataPath(root / "data");
    kh::setLogSink([](std::string_view) {});
    GameController::instance.reset();
    GameplayController::instance.reset();
    PlayerScript::instance.reset();
    PlayerShoot::instance.reset();
    SoundManagerScript::instance.reset();
    AmmoText::ammoAmount = 0;
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot(previousRoot);
    kh::clearResourceCache();
    test::removeFolder(root);
  }

  // Writes a file under the scratch asset folder.
  void asset(const std::string& path, const std::string& content) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << content;
  }
  void picture(const std::string& path) { asset(path + ".png", ""); }

  // Loads a scene of these objects and runs its first frame.
  void load(const std::string& objects) {
    ASSERT_EQ(engine.loadSceneFromText("{\"objects\": [" + objects + "]}", "combat.json"), "");
    run.frame();
  }
  kh::Object* spawn(const std::string& path, float x = 0, float y = 0) {
    kh::TemplateRef t = kh::loadTemplate(path);
    EXPECT_TRUE(t) << path;
    return t ? engine.instantiate(t, {x, y, 0}) : nullptr;
  }
  // Live objects with this name, active or not.
  int countNamed(const std::string& name) {
    int n = 0;
    for (kh::Object* o : engine.rootObjects())
      if (o->name() == name && !o->destroyPending()) ++n;
    return n;
  }
  int countTagged(const char* tag) { return int(engine.findAllWithTag(tag).size()); }

  std::filesystem::path root, previousRoot;
  kh::Engine engine;
  kh::HeadlessRunner run{engine, 0.02};
};

namespace combat {

// The profile, the run controller and a ninja parked far from the action with its XP bar,
// so kills can pay rubies and experience.
inline const std::string kRun = R"(
  {"name": "GameController", "components": [{"type": "GameController"}]},
  {"name": "Run", "components": [{"type": "GameplayController"}]},
  {"name": "XpFill", "components": [{"type": "Image"}, {"type": "XpScript", "lerpSpeed": 1000}]},
  {"name": "Ninja", "tag": "Player", "position": [0, 80], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "radius": 0.4},
    {"type": "PlayerScript", "myRigidbody": "Ninja", "fowardSpeed": 0, "Xpscirpt": "XpFill",
     "level": 1}]})";

// The camera-shake object the projectiles look up by tag.
inline const std::string kShake = R"(
  {"name": "Camera", "tag": "Shake", "components": [
    {"type": "CameraShakeScript", "shakeAnim": "Camera"},
    {"type": "Animator", "controller": "Animations/CameraShake"}]})";

}  // namespace combat
