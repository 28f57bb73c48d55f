// The built pictures: every picture the scenes, templates, animations and code name is there
// at 1x and 2x, and the ninjas differ in shape, not only in colour.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "combat/Projectiles.h"
#include "menus/LoadoutDisplay.h"
#include "run/PlayerScript.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBuilt = KAGEHOP_BUILD_ASSETS;

constexpr int kNinjas = 20, kShurikens = 22, kOffense = 15;

// Pictures that no file names but the menus and panels show by these names.
const char* const kNamedByCode[] = {
    "Sprites/UI/logo",           "Sprites/UI/panel",          "Sprites/UI/coin_icon",
    "Sprites/UI/ruby_icon",      "Sprites/UI/lock",           "Sprites/UI/pause",
    "Sprites/UI/icon_sound_on",  "Sprites/UI/icon_sound_off", "Sprites/UI/icon_music_on",
    "Sprites/UI/icon_music_off", "Sprites/UI/icon_play",      "Sprites/UI/icon_close",
    "Sprites/UI/icon_next",      "Sprites/UI/icon_prev",      "Sprites/UI/switch_on",
    "Sprites/UI/switch_off",     "Sprites/UI/focus_ring",     "Sprites/UI/loading_bg",
    "Sprites/Effects/levelup",   "Sprites/Effects/mist",      "Sprites/Pickups/ruby",
};

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(const fs::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  uint8_t channel(int x, int y, int c) const {
    return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + c];
  }
  uint8_t alpha(int x, int y) const { return channel(x, y, 3); }
};

// Every "Sprites/..." string in a JSON value, and the sets that "{set}" frames stand for.
void collect(const json& v, std::set<std::string>& paths, std::set<std::string>& sets) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.rfind("Sprites/", 0) == 0 || s.find("{set}") != std::string::npos) paths.insert(s);
  } else if (v.is_object()) {
    if (v.value("type", "") == "SpriteRenderer" && v.contains("spriteSet"))
      sets.insert(v["spriteSet"].get<std::string>());
    if (v.value("type", "") == "LookCycle")
      for (int k = 0; k < v.value("looks", 1); ++k)
        sets.insert(v["setPrefix"].get<std::string>() + std::to_string(k));
    for (const auto& item : v.items()) collect(item.value(), paths, sets);
  } else if (v.is_array()) {
    for (const auto& item : v) collect(item, paths, sets);
  }
}

std::set<std::string> namedPictures() {
  std::set<std::string> paths, sets, framed;
  for (const auto& e : fs::recursive_directory_iterator(kBuilt)) {
    if (e.path().extension() != ".json" || e.path().string().ends_with(".slice.json")) continue;
    std::ifstream in(e.path());
    collect(json::parse(in), paths, sets);
  }
  for (int i = 0; i < kNinjas; ++i) {
    paths.insert(PlayerScript::spritePath(i));
    sets.insert(PlayerScript::spriteSetPath(i));
  }
  for (int i = 0; i < kShurikens; ++i) paths.insert(shurikenSpritePath(i));
  for (int i = 0; i < kOffense; ++i) paths.insert(powerButtonSpritePath(i));
  for (const char* p : kNamedByCode) paths.insert(p);
  for (const std::string& set : sets) paths.erase(set);  // a set names its frames, no picture
  // A frame "{set}_run0" stands for that frame of every set that has one of its frames: the
  // ninjas' sets have the run frames, the demons' the flapping ones.
  for (const std::string& p : paths) {
    size_t at = p.find("{set}");
    if (at == std::string::npos) {
      framed.insert(p);
      continue;
    }
    std::string suffix = p.substr(at + 5);
    bool ninja =
        suffix.find("_run") == 0 || suffix == "_rise" || suffix == "_fall" || suffix == "_hit";
    for (const std::string& set : sets)
      if ((set.find("/Player/") != std::string::npos) == ninja) framed.insert(set + suffix);
  }
  return framed;
}

TEST(BuiltPictures, EveryNamedPictureIsThereAtOneAndTwoTimesTheDensity) {
  std::set<std::string> named = namedPictures();
  ASSERT_GT(named.size(), 200u);  // the ninjas' frames alone are 160
  EXPECT_TRUE(named.count("Sprites/Enemies/demon2_float3"));
  EXPECT_TRUE(named.count("Sprites/Player/ninja19_hit"));
  for (const std::string& p : named) {
    Surface one(kBuilt / (p + ".png")), two(kBuilt / (p + "@2x.png"));
    ASSERT_TRUE(one.s) << p << ".png is missing or unreadable";
    ASSERT_TRUE(two.s) << p << "@2x.png is missing or unreadable";
    EXPECT_EQ(two.s->w, 2 * one.s->w) << p;
    EXPECT_EQ(two.s->h, 2 * one.s->h) << p;
    if (fs::exists(kBuilt / (p + "@4x.png"))) {
      Surface four(kBuilt / (p + "@4x.png"));
      ASSERT_TRUE(four.s) << p;
      EXPECT_EQ(four.s->w, 4 * one.s->w) << p;
    }
  }
}

TEST(BuiltPictures, TheNinjasDifferInShapeNotOnlyInColour) {
  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < kNinjas; ++i) {
    Surface s(kBuilt / (PlayerScript::spritePath(i) + ".png"));
    ASSERT_TRUE(s.s) << i;
    std::vector<bool> mask;
    for (int y = 0; y < s.s->h; ++y)
      for (int x = 0; x < s.s->w; ++x) mask.push_back(s.alpha(x, y) >= 128);
    masks.push_back(std::move(mask));
  }
  for (int a = 0; a < kNinjas; ++a)
    for (int b = a + 1; b < kNinjas; ++b) {
      ASSERT_EQ(masks[a].size(), masks[b].size());
      int both = 0, either = 0;
      for (size_t k = 0; k < masks[a].size(); ++k) {
        both += masks[a][k] && masks[b][k];
        either += masks[a][k] || masks[b][k];
      }
      // At least a tenth of their joint outline belongs to only one of them.
      EXPECT_LT(double(both) / double(either), 0.9) << "ninjas " << a << " and " << b;
    }
}

TEST(BuiltPictures, SceneryStripsTileWithoutASeam) {
  // Where one tile ends the next begins: the last column of a strip meets its first.
  for (const char* strip :
       {"Sprites/Background/mountains", "Sprites/Background/hills", "Sprites/Background/trees",
        "Sprites/Background/trees_near", "Sprites/Background/bushes", "Sprites/Background/ground",
        "Sprites/Background/slide", "Sprites/Background/mist", "Sprites/Boundary/boundary"}) {
    Surface s(kBuilt / (std::string(strip) + "@2x.png"));
    ASSERT_TRUE(s.s) << strip;
    int rows = 0;  // rows whose first and last pixels differ (colour weighted by coverage)
    for (int y = 0; y < s.s->h; ++y) {
      int last = s.s->w - 1, worst = 0;
      for (int c = 0; c < 4; ++c) {
        int a = c == 3 ? 255 : s.alpha(0, y), b = c == 3 ? 255 : s.alpha(last, y);
        worst = std::max(worst, std::abs(s.channel(0, y, c) * a - s.channel(last, y, c) * b) / 255);
      }
      rows += worst > 24;
    }
    EXPECT_LE(rows, s.s->h / 50) << strip << ": " << rows << " rows differ at the edges";
  }
}

TEST(BuiltPictures, NineSliceBordersFitTheirPictures) {
  int sliced = 0;
  for (const auto& e : fs::recursive_directory_iterator(kBuilt / "Sprites")) {
    std::string file = e.path().string();
    if (!file.ends_with(".slice.json")) continue;
    ++sliced;
    std::ifstream in(e.path());
    json border = json::parse(in).at("border");
    Surface s(file.substr(0, file.size() - 11) + ".png");
    ASSERT_TRUE(s.s) << file;
    EXPECT_LT(border[0].get<float>() + border[2].get<float>(), float(s.s->w)) << file;
    EXPECT_LT(border[1].get<float>() + border[3].get<float>(), float(s.s->h)) << file;
  }
  EXPECT_GE(sliced, 3);  // the panel and both buttons at least
}

}  // namespace
