// The string table: lookups by English text, numbers and patterns inside texts, the system's
// language, and tables that are missing or damaged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Strings.h"

namespace {

namespace fs = std::filesystem;
namespace strings = kh::strings;

// Builds an asset folder with a small English and a German table for each test. The asset root,
// language, culture and sink outlive a test, so TearDown puts back the usual ones.
class StringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root.path / "scenes");
    fs::create_directories(root.path / "strings");
    write("en", R"({"Play": "Play", "Need {n} rubies": "Need {n} rubies", "Up": "Up",
                    "Jump": "Jump", "{action}: {key}": "{action}: {key}",
                    "Ready after {seconds} s.": "Ready after {seconds} s.",
                    "Saved {file} in {folder}": "Saved {file} in {folder}",
                    "Daily course {year}-{month}-{day}": "Daily course {year}-{month}-{day}"})");
    write("de", R"({"Play": "Spielen", "Need {n} rubies": "Du brauchst {n} Rubine",
                    "Up": "Pfeil hoch", "Jump": "Springen", "{action}: {key}": "{action} = {key}",
                    "Ready after {seconds} s.": "Nach {seconds} s bereit.",
                    "Saved {file} in {folder}": "{file} in {folder} gespeichert",
                    "Daily course {year}-{month}-{day}": "Tagesstrecke {day}.{month}.{year}"})");
    kh::setAssetRoot(root.path);
    kh::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
    // Comes after the tables are written and the root is set; tables loaded earlier would stay in
    // use otherwise.
    strings::reload();
  }
  void TearDown() override {
    strings::setLanguage("en");
    strings::setSystemLocale("");
    kh::setCulture("en-US");
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    // Comes after the root is changed back, so that the tables of the scratch folder are dropped.
    strings::reload();
  }
  // Changes the file only; a test that rewrites a table must call strings::reload() to see it.
  void write(const std::string& code, const std::string& text) {
    std::ofstream(root.path / "strings" / (code + ".json")) << text;
  }

  test::ScratchFolder root{"strings"};
  std::vector<std::string> logged;
};

TEST_F(StringTable, EnglishTextsStandAsTheyAre) {
  for (const char* text : {"Play", "Need 1,000 rubies", "Not in the table", "Jump: Up"})
    EXPECT_EQ(strings::lookup(text), text);
  // This text is not in the table, yet its placeholders are filled all the same.
  EXPECT_EQ(strings::format("Lv{n} of {max}", {{"n", "3"}, {"max", "9"}}), "Lv3 of 9");
  EXPECT_EQ(strings::number(1234567), "1,234,567");
}

TEST_F(StringTable, TextsNumbersAndPatternsInAnotherLanguage) {
  strings::setLanguage("de");
  EXPECT_EQ(strings::current().code, std::string("de"));
  struct Case {
    const char* english;
    const char* shown;
  } cases[] = {
      {"Play", "Spielen"},
      {"Need 1,000 rubies", "Du brauchst 1.000 Rubine"},  // numbers come back grouped anew
      {"Need 5 rubies", "Du brauchst 5 Rubine"},
      {"Need 12345 rubies", "Du brauchst 12.345 Rubine"},
      {"Jump: Up", "Springen = Pfeil hoch"},  // a pattern's parts are looked up in turn
      {"Jump: W", "Springen = W"},
      {"Ready after 2.75 s.", "Nach 2,75 s bereit."},  // a decimal with the language's sign
      {"Ready after 8 s.", "Nach 8 s bereit."},
      {"Saved Play in ~/Up", "Play in ~/Up gespeichert"},      // names of files stand as they are
      {"Daily course 2026-12-30", "Tagesstrecke 30.12.2026"},  // no digit grouping in a date
      {"Not in the table", "Not in the table"},
      {"1,000", "1,000"},  // balances and prices are never looked up
      {"SSS", "SSS"},
  };
  // "Need 1,000 rubies" matches the key "Need {n} rubies" with n as 1,000. The German text then
  // takes the number written with the German separator: "Du brauchst 1.000 Rubine".
  for (const Case& c : cases) EXPECT_EQ(strings::lookup(c.english), c.shown) << c.english;
  // A balance grouped by the culture (a narrow no-break space in French) is still a number.
  kh::setCulture("fr_FR");
  // formatN0(2500) puts U+202F between 2 and 500 here, so the pattern has to accept that separator
  // as well as the comma.
  EXPECT_EQ(strings::lookup("Need " + kh::formatN0(2500) + " rubies"), "Du brauchst 2.500 Rubine");
  EXPECT_EQ(strings::format("Up"), "Pfeil hoch");
  EXPECT_TRUE(strings::isComposed("Pfeil hoch"));
  // The language decides the separator here, not the French culture set above.
  EXPECT_EQ(strings::number(-1234), "-1.234");
  strings::setLanguage("fr");  // no French table here: English texts, and one line says so
  EXPECT_EQ(strings::lookup("Play"), "Play");
  // The grouping is still French although the texts fall back to English.
  EXPECT_EQ(strings::number(1234), "1\u00A0234");
  // The only line of the whole test, so the German table and the text missing from it logged
  // nothing.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("strings/fr"), std::string::npos) << logged[0];
}

TEST_F(StringTable, KeysOfTexts) {
  // A whole run of digits becomes one {n}: 12 is replaced as a number, not digit by digit.
  EXPECT_EQ(strings::keyOf("Upgrade 12"), "Upgrade {n}");
  EXPECT_EQ(strings::keyOf("Lv7"), "Lv{n}");
  EXPECT_TRUE(strings::hasKey("Need 7 rubies"));
  EXPECT_TRUE(strings::hasKey("Jump: Up"));
  // The text fits "{action}: {key}", but "Sideways" is not in the table, so the pattern alone is
  // not enough.
  EXPECT_FALSE(strings::hasKey("Jump: Sideways"));  // a part that needs a key has none
  EXPECT_FALSE(strings::hasKey("Pause"));
  // The file name and folder are taken as they stand, so neither needs a key of its own.
  EXPECT_TRUE(strings::hasKey("Saved kagehop-2026-12-30.replay in ~/Downloads"));
  // Grades, signs and bare numbers need no translation. Capitals alone do not decide it: "SS"
  // needs no key, while "MAX" below does.
  for (const char* text : {"X", "+1", "0 / 250", "100%", "C-", "SS", "-", "\u00d72"})
    EXPECT_FALSE(strings::needsKey(text)) << text;
  for (const char* text : {"MAX", "Lv1", "Esc", "Français"})
    EXPECT_TRUE(strings::needsKey(text)) << text;
}

TEST(FillIn, PutsEachValueInItsPlaceholders) {
  EXPECT_EQ(kh::fillIn("Best {n} m", {{"n", "153"}}), "Best 153 m");
  // The text is filled in one pass, so the "{a}" that comes in as the value of b is not replaced
  // again. {c} has no value and stays.
  EXPECT_EQ(kh::fillIn("{a} and {a}, {b}{c}", {{"a", "x"}, {"b", "{a}"}}), "x and x, {a}{c}");
  EXPECT_EQ(kh::textKey("Saved {file}"), "Saved {file}");
}

TEST_F(StringTable, ADamagedTableShowsEnglish) {
  // The JSON stops after a comma with no closing brace. The whole table is refused, so even the
  // complete "Play" entry is not used.
  write("de", R"({"Play": "Spielen",)");
  strings::reload();
  strings::setLanguage("de");
  EXPECT_EQ(strings::lookup("Play"), "Play");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("de.json"), std::string::npos) << logged[0];
  strings::setLanguage("xx");  // not shipped: English
  EXPECT_EQ(strings::current().code, std::string("en"));
}

TEST(SystemLanguage, FromTheLocale) {
  struct Case {
    const char* locale;
    const char* code;
  } cases[] = {
      {"de_DE.UTF-8", "de"}, {"fr-CA", "fr"}, {"es", "es"},  {"ES_mx", "es"}, {"en_GB", "en"},
      {"pt_BR", ""},         {"C", ""},       {"POSIX", ""}, {"", ""},        {"de@euro", "de"},
      {"french", ""}};
  // Case does not matter and a region or modifier is dropped: "ES_mx" gives "es" and "de@euro"
  // gives "de". "french" shows that a name merely starting with a known code does not match.
  for (const Case& c : cases) EXPECT_EQ(strings::languageOfLocale(c.locale), c.code) << c.locale;

  // The first of LC_ALL, LC_MESSAGES and LANG that is set decides; the browser's comes first.
  struct Env {
    // A null variable is one that is not set at all.
    const char *all, *messages, *lang, *browser, *code;
  } envs[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "", "fr"}, {nullptr, "es_ES", "fr_FR", "", "es"},
      {"de_AT", "es_ES", "fr_FR", "", "de"},       {nullptr, "pt_PT", "fr_FR", "", "en"},
      {nullptr, nullptr, nullptr, "", "en"},       {nullptr, nullptr, "de_DE", "fr-FR", "fr"}};
  for (const Env& e : envs) {
    // Each row has to unset what the row before may have set, and setenv() cannot be given a null
    // value for that.
    auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
    set("LC_ALL", e.all);
    set("LC_MESSAGES", e.messages);
    set("LANG", e.lang);
    strings::setSystemLocale(e.browser);
    // The row with pt_PT shows that the first variable set decides even when its language has no
    // table: the answer is English, not the French from LANG.
    EXPECT_EQ(strings::systemLanguage(), e.code) << (e.lang ? e.lang : "-");
  }
  strings::setSystemLocale("");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
