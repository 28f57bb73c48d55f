#pragma once

// A scratch asset folder with test clips, and the gameplay sound manager's part of a scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "../Wav.h"
#include "audio/SoundManagerScript.h"
#include "platform/Services.h"
#include "profile/GameController.h"

namespace test {

// The manager's eleven sources: field name, child object name, and whether it is music.
struct SourceSlot {
  const char* field;
  const char* child;
  kh::Ref<kh::AudioSource> SoundManagerScript::*member;
  bool music;
};
inline const SourceSlot kSlots[] = {
    {"mainMenu_Audio", "MainMenu", &SoundManagerScript::mainMenu_Audio, true},
    {"intro_Gameplay_Audio", "Intro", &SoundManagerScript::intro_Gameplay_Audio, true},
    {"gameplay_background_Audio", "Background", &SoundManagerScript::gameplay_background_Audio,
     true},
    {"shoot_Audio", "Shoot", &SoundManagerScript::shoot_Audio, false},
    {"clash_Audio", "Clash", &SoundManagerScript::clash_Audio, false},
    {"coin_pickup_Audio", "Coin", &SoundManagerScript::coin_pickup_Audio, false},
    {"demonDead_Audio", "DemonDead", &SoundManagerScript::demonDead_Audio, false},
    {"explosionEnd_Audio", "ExplosionEnd", &SoundManagerScript::explosionEnd_Audio, false},
    {"ammo_Audio", "Ammo", &SoundManagerScript::ammo_Audio, false},
    {"jump_Audio", "Jump", &SoundManagerScript::jump_Audio, false},
    {"hit_Audio", "Hit", &SoundManagerScript::hit_Audio, false},
};

// A manager object with a child source per sound. Music loops on clip "music", effects play
// clip "effect" once, unless a clip is given for a child by name.
inline std::string managerObject(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& clips = {}) {
  std::string fields, children;
  for (const SourceSlot& s : kSlots) {
    std::string clip = s.music ? "music" : "effect";
    for (const auto& [child, c] : clips)
      if (child == s.child) clip = c;
    fields += std::string(", \"") + s.field + "\": \"" + name + "/" + s.child + "\"";
    children += std::string(children.empty() ? "" : ",") + "{\"name\": \"" + s.child +
                "\", \"components\": [{\"type\": \"AudioSource\", \"clip\": \"" + clip +
                "\", \"loop\": " + (s.music ? "true" : "false") + "}]}";
  }
  return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"SoundManagerScript\"" +
         fields + "}], \"children\": [" + children + "]}";
}

inline std::string profileObject() {
  return R"({"name": "GameController", "components": [{"type": "GameController"}]})";
}

// Points the assets and the data folder at a scratch folder holding clips "music" and
// "effect", 2 s each; a fresh profile (all switches on) comes with each scene.
class SoundFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("sound");
    std::filesystem::create_directories(root / "data");
    writeSine(root / "music.wav", 2.0, 400, 0.3, 0.3);
    writeSine(root / "effect.wav", 2.0, 1000, 0.3, 0.3);
    kh::setAssetRoot(root);
    kh::clearResourceCache();
    kh::setPersistentDataPath(root / "data");
    kh::setLogSink([](std::string_view) {});
    GameController::instance.reset();
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
    test::removeFolder(root);
  }

  std::filesystem::path root;
};

}  // namespace test
