#include "platform/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/JsonText.h"
#include "platform/Resources.h"
#include "platform/Services.h"

namespace kh::strings {

namespace {

const Language kLanguages[] = {{"en", "English", ",", "."},
                               {"de", "Deutsch", ".", ","},
                               {"es", "Español", ".", ","},
                               // A no-break space: the grouping stays on one line.
                               {"fr", "Français", "\xC2\xA0", ","}};

struct Table {
  std::vector<std::pair<std::string, std::string>> entries;  // in the file's order
  std::unordered_map<std::string, std::string> byKey;
  std::vector<std::string> patterns;  // keys with named placeholders, most literal text first
  bool read = false;
};

// Whether a key has a placeholder other than {n}: "{action}: {key}".
bool isPattern(std::string_view key) {
  for (size_t open = key.find('{'); open != std::string_view::npos;
       open = key.find('{', open + 1)) {
    size_t close = key.find('}', open);
    if (close != std::string_view::npos && key.substr(open, close - open + 1) != "{n}") return true;
  }
  return false;
}

// The literal parts of a pattern and the names between them (one fewer).
void splitPattern(std::string_view key, std::vector<std::string_view>& literals,
                  std::vector<std::string_view>& names) {
  literals.clear();
  names.clear();
  size_t at = 0;
  for (;;) {
    size_t open = key.find('{', at),
           close = open == std::string_view::npos ? std::string_view::npos : key.find('}', open);
    if (close == std::string_view::npos) break;
    literals.push_back(key.substr(at, open - at));
    names.push_back(key.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  literals.push_back(key.substr(at));
}

// Matches a text against a pattern, each placeholder taking a non-empty part; the parts go to
// captures.
bool matchPattern(std::string_view key, std::string_view text,
                  std::vector<std::pair<std::string_view, std::string>>& captures) {
  std::vector<std::string_view> literals, names;
  splitPattern(key, literals, names);
  captures.clear();
  if (!text.starts_with(literals.front())) return false;
  size_t pos = literals.front().size();
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view next = literals[i + 1];
    size_t end;
    if (i + 1 == names.size()) {
      if (!text.ends_with(next) || text.size() < pos + next.size() + 1) return false;
      end = text.size() - next.size();
    } else {
      if (next.empty()) return false;  // two placeholders in a row say nothing of the split
      end = text.find(next, pos + 1);
      if (end == std::string_view::npos) return false;
    }
    captures.emplace_back(names[i], std::string(text.substr(pos, end - pos)));
    pos = end + next.size();
  }
  return pos == text.size();
}

struct State {
  const Language* language = &kLanguages[0];
  std::string systemLocale;
  std::filesystem::path root;                          // the asset folder the tables came from
  std::map<std::string, Table> tables;                 // by code
  std::unordered_map<std::string, std::string> shown;  // English text -> what is shown
  std::deque<std::string> composed;
};

State& state() {
  static State s;
  return s;
}

// The tables and what was shown belong to one asset folder; another one reads them anew.
void followAssetRoot() {
  State& s = state();
  if (s.root == assetRoot()) return;
  s.root = assetRoot();
  s.tables.clear();
  s.shown.clear();
}

Table& tableOf(std::string_view code) {
  followAssetRoot();
  Table& t = state().tables[std::string(code)];
  if (t.read) return t;
  t.read = true;
  const std::string path = "strings/" + std::string(code);
  std::string why, text;
  auto file = findResource(path, ".json", why);
  if (!file) {
    log("No string table " + path + ".json (" + why + "); its texts are shown in English");
    return t;
  }
  nlohmann::json j;
  std::string error = readFile(*file, text)
                          ? parseJsonText(text, file->string(), JsonShape::Plain, j)
                          : "cannot read " + file->string();
  if (error.empty() && !j.is_object()) error = file->string() + ": not an object of texts";
  if (!error.empty()) {
    log(error + "; its texts are shown in English");
    return t;
  }
  for (auto& [key, value] : j.items())
    if (value.is_string() && !key.empty()) {
      t.entries.emplace_back(key, value.get<std::string>());
      t.byKey.emplace(key, value.get<std::string>());
      if (isPattern(key)) t.patterns.push_back(key);
    }
  auto literal = [](const std::string& k) {
    std::vector<std::string_view> literals, names;
    splitPattern(k, literals, names);
    size_t n = 0;
    for (std::string_view l : literals) n += l.size();
    return n;
  };
  std::stable_sort(
      t.patterns.begin(), t.patterns.end(),
      [&](const std::string& a, const std::string& b) { return literal(a) > literal(b); });
  return t;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a digit-group separator at text[i] ("," "." "'", a no-break space, a narrow
// no-break space or the culture's own), 0 for none.
size_t separatorAt(std::string_view text, size_t i) {
  for (std::string_view sep : {std::string_view(","), std::string_view("."), std::string_view("'"),
                               std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF"),
                               std::string_view(groupSeparator())})
    if (!sep.empty() && text.substr(i, sep.size()) == sep) return sep.size();
  return 0;
}

// The whole numbers of a text (with their digit grouping) and the text with each as {n}.
struct Numbers {
  std::string key;
  std::vector<std::string> values;  // digits only
};

Numbers splitNumbers(std::string_view text) {
  Numbers out;
  for (size_t i = 0; i < text.size();) {
    if (!isDigit(text[i])) {
      out.key += text[i++];
      continue;
    }
    std::string digits;
    while (i < text.size() && isDigit(text[i])) digits += text[i++];
    // Groups of three digits after a separator belong to the number.
    for (;;) {
      size_t sep = separatorAt(text, i);
      size_t j = i + sep;
      if (sep == 0 || j + 3 > text.size() || !isDigit(text[j]) || !isDigit(text[j + 1]) ||
          !isDigit(text[j + 2]) || (j + 3 < text.size() && isDigit(text[j + 3])))
        break;
      digits.append(text.substr(j, 3));
      i = j + 3;
    }
    out.key += "{n}";
    out.values.push_back(std::move(digits));
  }
  return out;
}

// Digits grouped by threes with the current language's separator ("12345" -> "12.345").
std::string grouped(const std::string& digits) {
  size_t lead = 0;
  while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;  // "007" stays "7"
  std::string d = digits.substr(lead), out;
  const char* sep = state().language->groupSep;
  for (size_t k = 0; k < d.size(); ++k) {
    if (k > 0 && (d.size() - k) % 3 == 0) out += sep;
    out += d[k];
  }
  return out;
}

// Replaces each {name} of a template by its value; {n} placeholders take the numbers in turn.
std::string fillIn(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values,
                   const std::vector<std::string>& numbers) {
  std::string out;
  size_t nextNumber = 0;
  for (size_t i = 0; i < text.size();) {
    size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += text[i++];
      continue;
    }
    std::string_view name = text.substr(i + 1, close - i - 1);
    const std::string* value = nullptr;
    for (const auto& [n, v] : values)
      if (n == name) value = &v;
    if (value) {
      out += *value;
    } else if (name == "n" && nextNumber < numbers.size()) {
      out += grouped(numbers[nextNumber++]);
    } else {
      out += text.substr(i, close - i + 1);
    }
    i = close + 1;
  }
  return out;
}

const std::string* translation(const std::string& key) {
  Table& t = tableOf(state().language->code);
  auto it = t.byKey.find(key);
  return it == t.byKey.end() ? nullptr : &it->second;
}

void remember(const std::string& text) {
  auto& c = state().composed;
  if (std::find(c.begin(), c.end(), text) != c.end()) return;
  c.push_back(text);
  if (c.size() > 256) c.pop_front();
}

bool isEnglish() { return state().language == &kLanguages[0]; }

// Whether a placeholder takes a name of the file system ("{file}", "{folder}"), shown as it
// stands.
bool isName(std::string_view placeholder) {
  return placeholder == "file" || placeholder == "folder";
}

// A decimal number ("2.75") with the language's decimal sign; null for any other text.
std::optional<std::string> localDecimal(std::string_view part) {
  const size_t point = part.find('.');
  if (point == 0 || point == std::string_view::npos || point + 1 == part.size()) return {};
  for (size_t i = 0; i < part.size(); ++i)
    if (i != point && !isDigit(part[i])) return {};
  return std::string(part.substr(0, point)) + state().language->decimalSep +
         std::string(part.substr(point + 1));
}

}  // namespace

const std::vector<Language>& languages() {
  static const std::vector<Language> all(std::begin(kLanguages), std::end(kLanguages));
  return all;
}

const Language* findLanguage(std::string_view code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return &l;
  return nullptr;
}

const Language& current() { return *state().language; }

void setLanguage(std::string_view code) {
  const Language* l = findLanguage(code);
  if (!l) l = &kLanguages[0];
  if (l == state().language) return;
  state().language = l;
  state().shown.clear();
}

std::string languageOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return findLanguage(code) ? code : std::string();
}

void setSystemLocale(std::string locale) { state().systemLocale = std::move(locale); }

std::string systemLanguage() {
  if (!state().systemLocale.empty()) {
    std::string code = languageOfLocale(state().systemLocale);
    return code.empty() ? "en" : code;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string code = languageOfLocale(v);
    return code.empty() ? "en" : code;  // the first one set decides
  }
  return "en";
}

bool needsKey(std::string_view text) {
  if (text == "SS" || text == "SSS") return false;  // grades read alike in every language
  bool letter = false;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // the rest of a character of several bytes
    bool isLetter = std::isalpha(c) || c >= 0x80;
    if (isLetter && letter) return true;
    letter = isLetter;
  }
  return false;
}

std::string keyOf(std::string_view text) { return splitNumbers(text).key; }

bool hasKey(std::string_view text) {
  const Table& en = tableOf("en");
  if (en.byKey.count(std::string(text)) > 0 || en.byKey.count(keyOf(text)) > 0) return true;
  std::vector<std::pair<std::string_view, std::string>> parts;
  for (const std::string& p : en.patterns)
    if (matchPattern(p, text, parts) && std::all_of(parts.begin(), parts.end(), [](const auto& c) {
          return isName(c.first) || !needsKey(c.second) || hasKey(c.second);
        }))
      return true;
  return false;
}

namespace {

// The text shown for a text that is no key itself: its numbers as {n}, or a pattern it matches
// with its parts looked up in turn; the text itself when neither is in the table.
std::string translated(const std::string& english) {
  if (const std::string* t = translation(english)) return *t;
  Numbers n = splitNumbers(english);
  if (!n.values.empty())
    if (const std::string* t = translation(n.key)) return fillIn(*t, {}, n.values);
  std::vector<std::pair<std::string_view, std::string>> parts;
  for (const std::string& p : tableOf("en").patterns) {
    const std::string* t = translation(p);
    if (!t || !matchPattern(p, english, parts)) continue;
    std::string out = *t;
    for (auto& [name, part] : parts) {
      const std::optional<std::string> decimal = localDecimal(part);
      const std::string shown = name == "n"    ? fillIn("{n}", {}, splitNumbers(part).values)
                                : decimal      ? *decimal
                                : isName(name) ? part
                                               : std::string(lookup(part));
      const std::string placeholder = "{" + std::string(name) + "}";
      if (size_t at = out.find(placeholder); at != std::string::npos)
        out.replace(at, placeholder.size(), shown);
    }
    return out;
  }
  return english;
}

}  // namespace

const std::string& lookup(const std::string& english) {
  if (isEnglish() || !needsKey(english)) return english;
  followAssetRoot();
  State& s = state();
  if (auto it = s.shown.find(english); it != s.shown.end()) return it->second;
  if (s.shown.size() > 4096) s.shown.clear();  // a text that keeps changing (a counter)
  std::string shown = translated(english);
  return s.shown.emplace(english, std::move(shown)).first->second;
}

std::string format(std::string_view english,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string key(english);
  if (values.size() == 0) {  // a whole text (or a part of one)
    const std::string& shown = lookup(key);
    if (shown != key) remember(shown);
    return shown;
  }
  const std::string* t = isEnglish() ? nullptr : translation(key);
  std::string out = fillIn(t ? std::string_view(*t) : english, values, {});
  remember(out);
  return out;
}

std::string number(int64_t value) {
  if (value < 0) return "-" + number(value == INT64_MIN ? INT64_MAX : -value);
  return grouped(std::to_string(value));
}

bool isComposed(std::string_view text) {
  const auto& c = state().composed;
  return std::find(c.begin(), c.end(), text) != c.end();
}

std::vector<std::pair<std::string, std::string>> table(std::string_view code) {
  return tableOf(code).entries;
}

void reload() {
  state().tables.clear();
  state().shown.clear();
}

}  // namespace kh::strings

namespace kh {

std::string fillIn(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out(pattern);
  for (const auto& [name, value] : values) {
    const std::string key = "{" + std::string(name) + "}";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  }
  return out;
}

}  // namespace kh
