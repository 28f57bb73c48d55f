// Rebinding: moving keys and pad buttons between actions, and the input that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../../Scratch.h"
#include "audio/MenuSoundManager.h"
#include "audio/settings/ControlsPage.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace {

const kh::ActionBinding& of(const std::vector<kh::ActionBinding>& b, const char* action) {
  for (const auto& a : b)
    if (a.action == action) return a;
  throw std::runtime_error("no action");
}

TEST(Rebinding, AKeyBoundElsewhereMovesAndEscapeIsNeverBound) {
  auto b = kh::defaultBindings();
  rebindKey(b, "Shuriken", "W");  // W was one of Jump's keys
  EXPECT_EQ(of(b, "Shuriken").keys, (std::vector<std::string>{"W"}));
  EXPECT_EQ(of(b, "Jump").keys, (std::vector<std::string>{"Up"}));
  rebindKey(b, "Jump", "Escape");
  EXPECT_EQ(of(b, "Jump").keys, (std::vector<std::string>{"Up"}));
  rebindPad(b, "Defense", "a");  // Jump's pad button
  EXPECT_EQ(of(b, "Defense").pad, "a");
  EXPECT_EQ(of(b, "Jump").pad, "");
}

TEST(Rebinding, InputFollowsTheBindings) {
  kh::Engine engine;
  kh::Input& in = engine.input();
  auto b = kh::defaultBindings();
  rebindKey(b, "Jump", "Space");
  in.setBindings(b);
  in.keyNameEvent("Space", true, kh::Key::Space);
  engine.runFrame(0.01);
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  EXPECT_TRUE(kh::Input::getKeyDown(kh::Key::Space));  // the key itself is still read
  EXPECT_EQ(kh::Input::keyNameDown(), "Space");
  in.keyNameEvent("Space", false, kh::Key::Space);
  in.keyEvent(kh::Key::W, true);  // no longer bound to anything
  engine.runFrame(0.01);
  EXPECT_FALSE(kh::Input::getButton("Jump"));
  in.keyEvent(kh::Key::W, false);
  in.keyEvent(kh::Key::Escape, true);  // always pauses
  in.padEvent("x", true);              // the shuriken's pad button
  engine.runFrame(0.01);
  EXPECT_TRUE(kh::Input::getButtonDown("Pause"));
  EXPECT_TRUE(kh::Input::getButtonDown("Shuriken"));
  EXPECT_EQ(kh::Input::padButtonDown(), "x");
}

TEST(Rebinding, AnActionHeldByTwoKeysGoesUpWithTheLast) {
  kh::Engine engine;
  kh::Input& in = engine.input();
  in.keyEvent(kh::Key::Up, true);
  in.keyEvent(kh::Key::W, true);
  engine.runFrame(0.01);
  in.keyEvent(kh::Key::Up, false);
  engine.runFrame(0.01);
  EXPECT_TRUE(kh::Input::getButton("Jump"));
  in.keyEvent(kh::Key::W, false);
  engine.runFrame(0.01);
  EXPECT_FALSE(kh::Input::getButton("Jump"));
}

TEST(Rebinding, ThePageWaitsForAKeyAndEscapeCancels) {
  test::ScratchFolder scratch("rebinding");
  const std::filesystem::path& dir = scratch.path;
  kh::setPersistentDataPath(dir);
  kh::Engine engine;
  auto* page = engine.createObject("Page")->addComponent<ControlsPage>();
  engine.runFrame(0.01);
  page->SelectKey<2>();  // Shuriken
  EXPECT_TRUE(ControlsPage::capturing());
  engine.input().keyEvent(kh::Key::Escape, true);
  engine.runFrame(0.01);
  EXPECT_FALSE(ControlsPage::capturing());
  engine.input().keyEvent(kh::Key::Escape, false);
  page->SelectKey<2>();
  engine.input().keyNameEvent("Q", true);
  engine.runFrame(0.01);
  EXPECT_FALSE(ControlsPage::capturing());
  EXPECT_EQ(of(engine.input().bindings(), "Shuriken").keys, (std::vector<std::string>{"Q"}));
  EXPECT_EQ(of(settings::load().bindings, "Shuriken").keys,  // kept in settings.json
            (std::vector<std::string>{"Q"}));
  ControlsPage::instance.reset();
}

}  // namespace

namespace {

// The shipped main menu with its settings panel open, in a data folder of its own (holding
// settingsText as settings.json when given).
class ShippedSettings : public ::testing::Test {
 protected:
  void open(const char* settingsText = nullptr) {
    dir = test::scratchFolder("settings-panel");
    if (settingsText) std::ofstream(dir / "settings.json") << settingsText;
    kh::setPersistentDataPath(dir);
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::setLogSink([](std::string_view) {});
    engine = std::make_unique<kh::Engine>();
    ASSERT_EQ(engine->loadSceneNow("MainMenu"), "");
    engine->runFrame(0.02);
    for (kh::Object* root : engine->rootObjects())
      if (kh::Object* p = root->findChild("SettingsMenu")) panel = p;
    ASSERT_TRUE(panel);
    panel->setActive(true);
    engine->runFrame(0.02);
  }
  void TearDown() override {
    engine.reset();
    ControlsPage::instance.reset();
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(dir);
  }
  std::string textOf(const char* path) const {
    kh::Object* o = panel->findChild(path);
    auto* t = o ? o->getComponent<kh::Text>() : nullptr;
    return t ? t->text : "<missing>";
  }

  std::filesystem::path dir;
  std::unique_ptr<kh::Engine> engine;
  kh::Object* panel = nullptr;
};

// The controls page shows the bindings, and a rebinding there reaches the page, the input and
// settings.json.
TEST_F(ShippedSettings, TheControlsPageShowsAndRebinds) {
  open();
  ControlsPage* page = ControlsPage::instance.get();
  ASSERT_TRUE(page);
  page->Open();
  EXPECT_EQ(textOf("SettingsKeys/ControlsJumpKeys/ControlsJumpKeysLabel"), "Up / W");
  EXPECT_EQ(textOf("SettingsKeys/ControlsPausePad/ControlsPausePadLabel"), "Start");
  page->SelectKey<4>();  // Defense
  engine->runFrame(0.02);
  engine->input().keyEvent(kh::Key::W, true);  // taken from Jump
  engine->runFrame(0.02);
  EXPECT_EQ(textOf("SettingsKeys/ControlsDefenseKeys/ControlsDefenseKeysLabel"), "W");
  EXPECT_EQ(textOf("SettingsKeys/ControlsJumpKeys/ControlsJumpKeysLabel"), "Up");
  EXPECT_EQ(of(settings::load().bindings, "Defense").keys, (std::vector<std::string>{"W"}));
}

// The volume row: the - button steps the music volume down by ten; the value shows, the menu
// music follows through its sound manager, and settings.json keeps it.
TEST_F(ShippedSettings, TheVolumeRowStepsShowsAppliesAndKeeps) {
  open(R"({"musicVolume": 45})");
  const char* value = "SettingsPage/SettingsMusicVolumeValue";
  EXPECT_EQ(textOf(value), "45%");
  kh::AudioSource* music = MenuSoundManager::instance->mainMenu_Audio.get();
  ASSERT_TRUE(music);
  const float atFortyFive = music->volume;
  auto* down = panel->findChild("SettingsPage/SettingsMusicVolumeDown")->getComponent<kh::Button>();
  down->click();
  engine->runFrame(0.02);  // the music's volume control follows at the next frame
  EXPECT_EQ(textOf(value), "40%");
  EXPECT_NEAR(music->volume, atFortyFive * 40 / 45, 1e-4);
  for (int i = 0; i < 6; ++i) down->click();
  EXPECT_EQ(textOf(value), "0%");
  EXPECT_EQ(settings::load().musicVolume, 0);
}

}  // namespace
