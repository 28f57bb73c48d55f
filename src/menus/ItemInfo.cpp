#include "menus/ItemInfo.h"

#include <cstdio>
#include <span>

#include "combat/PlayerShoot.h"
#include "platform/Resources.h"
#include "platform/SceneBuilder.h"

namespace {

constexpr std::string_view kNinjas[] = {
    "Kage", "Aoi",    "Mori",   "Akane", "Fuji", "Yuki", "Taro", "Nami",   "Gan",   "Kurama",
    "Kero", "Karasu", "Sakura", "Ishi",  "Neko", "Suna", "Hyo",  "Raiden", "Usagi", "Ryu"};
constexpr std::string_view kShurikens[] = {"Steel Star",
                                           "Golden Hooks",
                                           "Blue Ring",
                                           "Red Disc",
                                           "Teal Star",
                                           "Violet Hooks",
                                           "Green Ring",
                                           "Grey Disc",
                                           "Orange Star",
                                           "Pink Hooks",
                                           "Lilac Ring",
                                           "Jewelled Steel Disc",
                                           "Jewelled Gold Star",
                                           "Jewelled Blue Hooks",
                                           "Jewelled Red Ring",
                                           "Jewelled Teal Disc",
                                           "Jewelled Violet Star",
                                           "Jewelled Green Hooks",
                                           "Jewelled Grey Ring",
                                           "Jewelled Orange Disc",
                                           "Jewelled Pink Star",
                                           "Jewelled Lilac Hooks"};
constexpr std::string_view kOffense[] = {"Fire Shot",  "Bolt",         "Ice Shard",  "Wind Blade",
                                         "Water Wave", "Leaf Storm",   "Shadow Orb", "Star Burst",
                                         "Comet",      "Poison Cloud", "Rune",       "Sun Flare",
                                         "Spear",      "Dragon",       "Void"};
constexpr std::string_view kDefense[] = {"Hex Shield", "Bubble",   "Stone Wall",
                                         "Leaf Guard", "Ice Wall", "Lotus",
                                         "Mirror",     "Vortex",   "Thorns"};

// What each kind of item does (the parts of the game that tell them apart).
constexpr std::string_view kNinjaLine = "A look of your own: every ninja runs and bounces alike.";
constexpr std::string_view kShurikenLine =
    "A look of your own: every shuriken flies and hits alike.";
constexpr std::string_view kOffenseLine =
    "Kills demons for rubies and XP, breaks shots and kunai.\nReady again after {seconds} s.";
constexpr std::string_view kDefenseLine =
    "Kills demons for rubies (no XP), breaks shots and kunai\nfor 3 s. Ready again after {seconds} "
    "s.";

// The cooldown a shot template gives its ability ("6.5"), or "?" when it cannot be read.
std::string cooldownOf(const std::string& path, const char* behaviour) {
  const kh::TemplateLookup& t = kh::findTemplate(path);
  if (t.asset) {
    const nlohmann::json& root = t.asset->root;
    if (auto cs = root.find("components"); cs != root.end() && cs->is_array())
      for (const auto& c : *cs)
        if (c.is_object() && c.value("type", "") == behaviour)
          if (auto v = c.find("cooldownTime"); v != c.end() && v->is_number()) {
            char s[16];
            std::snprintf(s, sizeof s, "%g", v->get<double>());
            return s;
          }
  }
  return "?";
}

template <size_t N>
std::string_view nameIn(const std::string_view (&names)[N], int i) {
  return i >= 0 && size_t(i) < N ? names[size_t(i)] : std::string_view{};
}

}  // namespace

std::string fillIn(std::string_view pattern, std::string_view name, std::string_view value) {
  std::string out(pattern);
  const std::string key = "{" + std::string(name) + "}";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
    out.replace(at, key.size(), value);
  return out;
}

ItemInfo itemInfo(Catalogue c, int i) {
  switch (c) {
    case Catalogue::Ninja:
      if (auto n = nameIn(kNinjas, i); !n.empty()) return {std::string(n), std::string(kNinjaLine)};
      break;
    case Catalogue::Shuriken:
      if (auto n = nameIn(kShurikens, i); !n.empty())
        return {std::string(n), std::string(kShurikenLine)};
      break;
    case Catalogue::Offense:
      if (auto n = nameIn(kOffense, i); !n.empty())
        return {std::string(n), fillIn(kOffenseLine, "seconds",
                                       cooldownOf(PlayerShoot::offensePath(i), "AbilityShot"))};
      break;
    case Catalogue::Defense:
      if (auto n = nameIn(kDefense, i); !n.empty())
        return {std::string(n),
                fillIn(kDefenseLine, "seconds",
                       cooldownOf(PlayerShoot::defensePath(i), "DefenseShotScript"))};
      break;
    default:
      break;
  }
  return {};
}
