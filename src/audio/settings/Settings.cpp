#include "audio/settings/Settings.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "profile/JsonFile.h"

namespace {

using nlohmann::json;

const kh::storage::File kFile{"settings.json", kh::storage::Kind::Settings};

void readBool(const json& j, const char* key, bool& out) {
  if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void readVolume(const json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  double v = it->get<double>();
  if (v != v) return;  // not a number
  out = int(std::clamp(v, 0.0, 100.0) + 0.5);
}

// A whole number that must be one of a few values (a percentage of a setting).
void readChoice(const json& j, const char* key, std::initializer_list<int> allowed, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return;
  const int64_t v = it->get<int64_t>();
  for (int a : allowed)
    if (v == a) out = a;
}

// A string that must be one of a few names.
void readName(const json& j, const char* key, std::initializer_list<const char*> allowed,
              std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return;
  for (const char* a : allowed)
    if (it->get<std::string>() == a) out = a;
}

// One action's binding from the file: a list of key names and a pad button name. Only the
// actions the game knows are taken; the others keep their defaults.
void readBindings(const json& j, std::vector<kh::ActionBinding>& out) {
  auto it = j.find("bindings");
  if (it == j.end() || !it->is_object()) return;
  for (kh::ActionBinding& b : out) {
    auto a = it->find(b.action);
    if (a == it->end() || !a->is_object()) continue;
    if (auto keys = a->find("keys"); keys != a->end() && keys->is_array()) {
      std::vector<std::string> names;
      for (const json& k : *keys)
        if (k.is_string() && !k.get<std::string>().empty() && k.get<std::string>().size() < 40)
          names.push_back(k.get<std::string>());
      b.keys = std::move(names);
    }
    if (auto pad = a->find("pad"); pad != a->end() && pad->is_string() && pad->size() < 40)
      b.pad = pad->get<std::string>();
  }
  // A key bound to two actions in a hand-edited file stays with the first one.
  std::vector<std::string> seen;
  for (kh::ActionBinding& b : out)
    std::erase_if(b.keys, [&](const std::string& k) {
      if (std::find(seen.begin(), seen.end(), k) != seen.end()) return true;
      seen.push_back(k);
      return false;
    });
}

// The settings as loaded, and the folder they came from (another folder loads anew).
jsonfile::PerFolder<Settings>& loaded() {
  static jsonfile::PerFolder<Settings> s;
  return s;
}

}  // namespace

bool parseSettings(const std::string& text, Settings& out) {
  out = Settings{};
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  readBool(j, "music", out.music);
  readBool(j, "effects", out.effects);
  readBool(j, "runMusic", out.runMusic);
  readVolume(j, "musicVolume", out.musicVolume);
  readVolume(j, "effectsVolume", out.effectsVolume);
  readBindings(j, out.bindings);
  readBool(j, "fullscreen", out.fullscreen);
  readBool(j, "pauseOnFocusLoss", out.pauseOnFocusLoss);
  readBool(j, "vibration", out.vibration);
  readBool(j, "ghost", out.ghost);
  if (auto it = j.find("frameCap"); it != j.end() && it->is_number_integer())
    out.frameCap = std::clamp(it->get<int>(), 0, 1000);
  readName(j, "language", {"en", "de", "es", "fr"}, out.language);
  readBool(j, "hazardOutlines", out.hazardOutlines);
  readName(j, "palette", {"standard", "redGreen", "blueYellow"}, out.palette);
  if (auto it = j.find("reducedMotion"); it != j.end() && it->is_boolean())
    out.reducedMotion = it->get<bool>();
  readChoice(j, "textSize", {100, 125, 150}, out.textSize);
  readBool(j, "soundCues", out.soundCues);
  readChoice(j, "gameSpeed", {100, 85, 70}, out.gameSpeed);
  readBool(j, "largeButtons", out.largeButtons);
  // Keys this build does not know are kept as they were, for a newer build's sake.
  out.unknown = jsonfile::unknownKeys(
      j, {"music", "effects", "runMusic", "musicVolume", "effectsVolume", "bindings", "fullscreen",
          "pauseOnFocusLoss", "frameCap", "vibration", "ghost", "language", "hazardOutlines",
          "palette", "reducedMotion", "textSize", "soundCues", "gameSpeed", "largeButtons"});
  return true;
}

std::string settingsText(const Settings& s) {
  json j = jsonfile::base(s.unknown);
  j["music"] = s.music;
  j["effects"] = s.effects;
  j["runMusic"] = s.runMusic;
  j["musicVolume"] = s.musicVolume;
  j["effectsVolume"] = s.effectsVolume;
  json bindings = json::object();
  for (const kh::ActionBinding& b : s.bindings)
    bindings[b.action] = {{"keys", b.keys}, {"pad", b.pad}};
  j["bindings"] = bindings;
  j["fullscreen"] = s.fullscreen;
  j["pauseOnFocusLoss"] = s.pauseOnFocusLoss;
  j["frameCap"] = s.frameCap;
  j["vibration"] = s.vibration;
  j["ghost"] = s.ghost;
  // The language and the system's wish for less motion are written once the player chose.
  if (!s.language.empty()) j["language"] = s.language;
  j["hazardOutlines"] = s.hazardOutlines;
  j["palette"] = s.palette;
  if (s.reducedMotion) j["reducedMotion"] = *s.reducedMotion;
  j["textSize"] = s.textSize;
  j["soundCues"] = s.soundCues;
  j["gameSpeed"] = s.gameSpeed;
  j["largeButtons"] = s.largeButtons;
  return j.dump(2) + "\n";
}

namespace settings {

std::filesystem::path filePath() { return kFile.path(); }

Settings& load() {
  Settings s;
  jsonfile::load(kFile, [&](const std::string& text) { return parseSettings(text, s); });
  return loaded().set(std::move(s), kh::persistentDataPath());
}

Settings& current() {
  Settings* s = loaded().get(kh::persistentDataPath());
  return s ? *s : load();
}

bool save() { return kh::storage::write(kFile, settingsText(current())); }

void applyBindings() {
  if (kh::Engine* e = kh::Engine::current()) e->input().setBindings(current().bindings);
}

}  // namespace settings
