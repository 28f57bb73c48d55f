// The settings panel's accessibility page in the shipped main menu: each row's button steps
// through its values, keeps them in settings.json and puts them into effect at once; and the
// first start takes the system's language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../ShippedScene.h"
#include "access/Accessibility.h"
#include "audio/settings/Settings.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "platform/headless/Headless.h"

namespace {

// Settings, language and presentation are reached through free functions and shared by the whole
// process, so the fixture sets them up before each test and puts them back after it.
class AccessibilityPanel : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    setenv("LANG", "es_ES.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let the Spanish
    // value decide whatever the machine's own locale is. This has to happen before the settings
    // are loaded and applied.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    settings::load();
    accessibility::apply();
  }
  void TearDown() override {
    unsetenv("LANG");
    // Applies default settings so that the text size, palette and language of one test do not
    // carry over into the next.
    accessibility::apply(Settings{});
    ShippedSceneTest::TearDown();
  }
  void click(const char* name) {
    kh::Object* o = engine.find(name);
    ASSERT_NE(o, nullptr) << name;
    o->getComponent<kh::Button>()->click();
    run.frame();
  }
  // Takes the row's bare name: "Speed" reads the text of "AccessSpeedLabel". A label that find()
  // does not return gives "(hidden)", which matches no expected value.
  std::string value(const char* row) {
    kh::Object* o = engine.find((std::string("Access") + row + "Label").c_str());
    return o ? o->getComponent<kh::Text>()->text : "(hidden)";
  }
  // Parses the file itself instead of asking the settings in memory, so it proves what was
  // written.
  Settings saved() {
    std::string text;
    Settings s;
    kh::storage::flush();  // what the page saved, on disk
    EXPECT_TRUE(kh::readFile(settings::filePath(), text));
    EXPECT_TRUE(parseSettings(text, s));
    return s;
  }

  kh::Engine engine;
  kh::HeadlessRunner run{engine};
};

TEST_F(AccessibilityPanel, EachRowStepsThroughItsValuesKeepsThemAndShowsThem) {
  // A first start: the system's language, nothing written yet.
  EXPECT_EQ(kh::strings::current().code, std::string("es"));
  EXPECT_FALSE(std::filesystem::exists(settings::filePath()));
  ASSERT_EQ(engine.loadSceneNow("MainMenu"), "");
  run.frames(3);
  engine.find("ControlsHelp")->setActive(false);
  click("HomeSettings");
  run.frames(30);
  click("SettingsAccessButton");
  ASSERT_NE(engine.find("SettingsAccess"), nullptr);
  EXPECT_EQ(engine.find("SettingsPage"), nullptr);  // the page covers the first one
  EXPECT_EQ(value("Outlines"), "Off");
  EXPECT_EQ(value("Palette"), "Standard");
  EXPECT_EQ(value("TextSize"), "100%");
  EXPECT_EQ(value("Speed"), "100%");
  EXPECT_EQ(value("Language"), "Español");

  // The order matters: a row's expected text depends on the clicks before it. Palette, for
  // example, goes from Standard to Red-green and then to Blue-yellow.
  struct Step {
    const char* row;
    const char* shown;
  } steps[] = {{"Outlines", "On"},     {"Palette", "Red-green"}, {"Palette", "Blue-yellow"},
               {"Motion", "On"},       {"TextSize", "125%"},     {"TextSize", "150%"},
               {"Cues", "On"},         {"Speed", "85%"},         {"Speed", "70%"},
               {"LargeButtons", "On"}, {"Language", "Français"}, {"Language", "English"}};
  for (const Step& s : steps) {
    click((std::string("Access") + s.row).c_str());
    EXPECT_EQ(value(s.row), s.shown) << s.row;
  }
  const Settings s = saved();
  EXPECT_TRUE(s.hazardOutlines);
  EXPECT_EQ(s.palette, "blueYellow");
  // This value can also be unset, which leaves the choice to the system, so it is compared with
  // true and not just tested.
  EXPECT_EQ(s.reducedMotion, true);
  EXPECT_EQ(s.textSize, 150);
  EXPECT_TRUE(s.soundCues);
  EXPECT_EQ(s.gameSpeed, 70);
  EXPECT_TRUE(s.largeButtons);
  EXPECT_EQ(s.language, "en");
  // In effect at once for what is drawn.
  EXPECT_EQ(kh::strings::current().code, std::string("en"));
  EXPECT_FLOAT_EQ(kh::presentation::textScale(), 1.5f);
  EXPECT_TRUE(kh::presentation::reducedMotion());
  EXPECT_NE(kh::presentation::lookOf("Sprites/Hazards/kunai0"), nullptr);
  // Round again to the first values.
  for (const char* row : {"Palette", "TextSize", "Speed", "Outlines", "Motion"})
    click((std::string("Access") + row).c_str());
  // Palette, text size and speed stood at their last values, so a single click wraps each to its
  // first.
  EXPECT_EQ(value("Palette"), "Standard");
  EXPECT_EQ(value("TextSize"), "100%");
  EXPECT_EQ(value("Speed"), "100%");
  // The hazard has no special look again once both the palette and the outlines are back.
  EXPECT_EQ(kh::presentation::lookOf("Sprites/Hazards/kunai0"), nullptr);
  click("SettingsAccessBack");
  EXPECT_EQ(engine.find("SettingsAccess"), nullptr);
  EXPECT_NE(engine.find("SettingsPage"), nullptr);
}

// An unset choice follows the system; a stored false wins even while the system asks for less
// motion.
TEST_F(AccessibilityPanel, TheSystemsWishForLessMotionHoldsUntilThePlayerChooses) {
  accessibility::setSystemReducedMotion(true);
  Settings s;
  EXPECT_TRUE(accessibility::reducedMotionOf(s));
  s.reducedMotion = false;
  EXPECT_FALSE(accessibility::reducedMotionOf(s));
  // The system's wish is kept outside Settings, so it is cleared here for the tests that follow.
  accessibility::setSystemReducedMotion(false);
  EXPECT_FALSE(accessibility::reducedMotionOf(Settings{}));
}

}  // namespace
