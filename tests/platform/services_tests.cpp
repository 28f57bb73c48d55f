/*
 * Checks the platform services one at a time: digit grouping by culture, seeded random numbers,
 * the data folder, resource paths, the log sink and input flags. The culture, the seed, the data
 * path and the sink are set through free functions and stay set after a test, so tests that change
 * the culture or the sink put them back at their end. The input test drives an engine instead:
 * events are given first, and the flags are read after a frame has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;

struct N0Case {
  const char* culture;
  int64_t value;
  const char* text;
};

class NumberFormat : public ::testing::TestWithParam<N0Case> {};

TEST_P(NumberFormat, GroupsDigitsByCulture) {
  kh::setCulture(GetParam().culture);
  EXPECT_EQ(kh::formatN0(GetParam().value), GetParam().text);
  // The culture outlives the test, so it is put back for tests that expect commas.
  kh::setCulture("en-US");
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormat,
    ::testing::Values(N0Case{"en-US", 0, "0"}, N0Case{"en-US", 999, "999"},
                      N0Case{"en-US", 1000, "1,000"}, N0Case{"en_GB.UTF-8", 1234567, "1,234,567"},
                      N0Case{"en-US", -1000, "-1,000"},
                      N0Case{"en-US", 2147483647, "2,147,483,647"},
                      N0Case{"en-US", -2147483648LL, "-2,147,483,648"},
                      N0Case{"de_DE.UTF-8", 1234567, "1.234.567"},
                      N0Case{"fr_FR", 12345, "12\u202F345"}, N0Case{"ru", 12345, "12\u00A0345"},
                      N0Case{"de_CH", 12345, "12\u2019345"}, N0Case{"xx", 12345, "12,345"}));

TEST(NumberFormat, CultureFromTheEnvironment) {
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  kh::setCultureFromEnvironment();
  EXPECT_EQ(kh::groupSeparator(), ".");
  ::setenv("LC_ALL", "C", 1);
  // The C locale groups with commas, which also undoes the German setting for later tests.
  kh::setCultureFromEnvironment();
  EXPECT_EQ(kh::groupSeparator(), ",");
  ::unsetenv("LC_ALL");
}

TEST(Random, RangesAndSeeding) {
  kh::random::seed(7);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    int v = kh::random::range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    first.push_back(v);
    float f = kh::random::range(3.0f, -1.0f);  // bounds in either order
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 3.0f);
  }
  // An empty range gives its bound back, although the upper bound is otherwise left out for
  // integers.
  EXPECT_EQ(kh::random::range(4, 4), 4);
  EXPECT_EQ(kh::random::range(1.5f, 1.5f), 1.5f);
  kh::random::seed(7);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(kh::random::range(2, 5), first[size_t(i)]);
    // The float draw is repeated so that the second pass makes the same calls in the same order;
    // the integers would shift without it if both overloads draw from one sequence.
    kh::random::range(3.0f, -1.0f);
  }
}

TEST(Storage, DataFolderFollowsTheSettingAndTheEnvironment) {
  test::ScratchFolder scratch("xdg");
  const fs::path& dir = scratch.path;
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  // Clears any path set earlier, so the folder comes from XDG_DATA_HOME with kagehop added.
  kh::setPersistentDataPath({});
  EXPECT_EQ(kh::persistentDataPath(), dir / "kagehop");
  EXPECT_TRUE(fs::is_directory(dir / "kagehop"));
  kh::setPersistentDataPath(dir / "custom");
  EXPECT_EQ(kh::persistentDataPath(), dir / "custom");
}

TEST(ResourcePaths, OnlyPathsInsideTheAssetFolder) {
  for (const char* ok :
       {"Sprites/Player/ninja7_lg", "Abilities/Offense/eShot2_a", "scenes/Main Menu"})
    EXPECT_TRUE(kh::isSafeResourcePath(ok)) << ok;
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../b", "a//b", "a/", "a\\b", "a/./b",
                          "C:x", "a\nb", "~/x"})
    EXPECT_FALSE(kh::isSafeResourcePath(bad)) << bad;
}

TEST(Log, LinesGoToTheSinkWithoutPrefix) {
  std::vector<std::string> lines;
  kh::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
  kh::log("Ad Failed");
  // The sink holds a reference to the local vector, so it must go before the test returns.
  kh::setLogSink({});
  EXPECT_EQ(lines, std::vector<std::string>{"Ad Failed"});
}

TEST(Input, DownFlagsLastExactlyOneFrame) {
  kh::Engine engine;
  engine.input().keyEvent(kh::Key::W, true);
  engine.runFrame(0.016);
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  EXPECT_TRUE(kh::Input::getKeyDown(kh::Key::W));
  engine.runFrame(0.016);
  EXPECT_FALSE(kh::Input::getButtonDown("Jump"));
  EXPECT_TRUE(kh::Input::getKey(kh::Key::W));
  engine.input().keyEvent(kh::Key::W, false);
  engine.input().buttonEvent("Jump", true);  // a tap on the play area
  engine.input().buttonEvent("Jump", false);
  // Press and release both arrive before this frame, yet the press is still seen in it.
  engine.runFrame(0.016);
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  EXPECT_FALSE(kh::Input::getKey(kh::Key::W));
  engine.runFrame(0.016);
  EXPECT_FALSE(kh::Input::getButton("Jump"));
}

}  // namespace
