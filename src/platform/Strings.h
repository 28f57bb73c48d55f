#pragma once

// The string table: every text the player sees goes through one lookup, keyed by its English
// form. The tables are JSON files of the asset folder, "strings/<code>.json", each an object
// mapping an English text to the language's ("strings/en.json" maps each text to itself and
// lists every key). The drawn text of a Text component is looked up as it is drawn, so scene
// files and behaviours keep their English texts; a text without a translation is shown as it
// stands.
//
// Numbers inside a text are not part of its key: "Need 1,000 rubies" is looked up as
// "Need {n} rubies", and its numbers come back in the language's digit grouping. A key with
// named placeholders is a pattern for texts put together in code: "Jump: Up" matches
// "{action}: {key}", whose parts are looked up in turn ("Springen: Pfeil hoch"). A text of
// digits and signs alone (balances, distances, prices) is never looked up. A decimal number
// taken by a named placeholder ("{seconds}" of "2.5") comes back with the language's decimal
// sign; "{file}" and "{folder}" take names of the file system, shown as they stand.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kh::strings {

struct Language {
  const char* code;        // "de"
  const char* name;        // in the language itself: "Deutsch"
  const char* groupSep;    // digit grouping of whole numbers in prose: "."
  const char* decimalSep;  // the decimal sign of numbers in prose: ","
};

// The languages the game ships, English first.
const std::vector<Language>& languages();
// The language for a code ("de"), or null when the game does not ship it.
const Language* findLanguage(std::string_view code);

// The language texts are shown in (English until set).
const Language& current();
// Shows texts in this language from now on; an unknown code gives English.
void setLanguage(std::string_view code);

// The shipped language of a locale name ("de_DE.UTF-8", "fr-CA", "es", "C"), or "" when it
// names none of them.
std::string languageOfLocale(std::string_view locale);
// The system's language on the desktop: the first of LC_ALL, LC_MESSAGES and LANG that is set
// (a locale the game does not ship, or none, gives "en"). A locale handed in with
// setSystemLocale (the browser's navigator.language) comes first.
std::string systemLanguage();
void setSystemLocale(std::string locale);

// What the player sees for an English text in the current language.
const std::string& lookup(const std::string& english);
// The translation of an English template with {name} placeholders filled in:
// format("Need {n} rubies", {{"n", "5"}}). A missing placeholder stays as written.
std::string format(std::string_view english,
                   std::initializer_list<std::pair<std::string_view, std::string>> values = {});
// A whole number in the current language's digit grouping, for numbers in prose (not for the
// balances and prices, which keep their own formats).
std::string number(int64_t value);

// Whether a text is looked up at all: it holds two letters in a row and is not a grade.
bool needsKey(std::string_view text);
// The key a text is looked up by: its numbers written as {n} ("Lv{n}" for "Lv7").
std::string keyOf(std::string_view text);
// Whether the English table has the key of this text (exactly or with its numbers as {n}).
bool hasKey(std::string_view text);
// Whether this text was put together by format() from translated parts (composed texts are not
// keys themselves); remembers the last few hundred.
bool isComposed(std::string_view text);
// The keys of a language's table, in the file's order; empty when it cannot be read.
std::vector<std::pair<std::string, std::string>> table(std::string_view code);
// Forgets the loaded tables (a test that changes the asset folder).
void reload();

}  // namespace kh::strings

namespace kh {
// The text shown for an English text, in the current language.
inline std::string tr(std::string_view english) { return strings::format(english); }
// Marks an English text (or a pattern of one) that code holds apart from where it is shown: a
// table of names, a notice put together from a pattern. The key check of the string tables
// (tools/strings/list_texts.py) reads every text so marked; the drawer looks it up as it draws.
constexpr std::string_view textKey(std::string_view english) { return english; }
// An English pattern with each "{name}" put in: fillIn("Best {n} m", {{"n", "153"}}). The text
// stays English; the drawer translates it by the pattern's key.
std::string fillIn(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string>> values);
}  // namespace kh
