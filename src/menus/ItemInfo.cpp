/*
 * Looks up a shop item's name and descriptive line in constant tables: the catalogue picks the
 * table and the index picks the entry. Ninjas share one fixed line and shurikens another, while an
 * ability's line has its cooldown put in, read from the shot template that PlayerShoot names for
 * the same index. Nothing is kept between calls here, so each request for an ability asks for its
 * template again. An index outside its table gives an empty name and an empty line.
 */
#include "menus/ItemInfo.h"

#include <cstdio>
#include <span>

#include "combat/PlayerShoot.h"
#include "platform/Resources.h"
#include "platform/SceneBuilder.h"
#include "platform/Strings.h"

namespace {

using kh::textKey;

// The position in a table is the item's index, so the order carries meaning: index 0 is "Kage" and
// index 19 is "Ryu", the range that SelectNinja1 to SelectNinja20 preview.
constexpr std::string_view kNinjas[] = {
    textKey("Kage"), textKey("Aoi"),    textKey("Mori"),   textKey("Akane"), textKey("Fuji"),
    textKey("Yuki"), textKey("Taro"),   textKey("Nami"),   textKey("Gan"),   textKey("Kurama"),
    textKey("Kero"), textKey("Karasu"), textKey("Sakura"), textKey("Ishi"),  textKey("Neko"),
    textKey("Suna"), textKey("Hyo"),    textKey("Raiden"), textKey("Usagi"), textKey("Ryu")};
// Eleven colours come twice, plain and then jewelled: entry i + 11 is the jewelled form of entry
// i's colour (2 is "Blue Ring", 13 "Jewelled Blue Hooks"). The shapes repeat every four entries.
constexpr std::string_view kShurikens[] = {textKey("Steel Star"),
                                           textKey("Golden Hooks"),
                                           textKey("Blue Ring"),
                                           textKey("Red Disc"),
                                           textKey("Teal Star"),
                                           textKey("Violet Hooks"),
                                           textKey("Green Ring"),
                                           textKey("Grey Disc"),
                                           textKey("Orange Star"),
                                           textKey("Pink Hooks"),
                                           textKey("Lilac Ring"),
                                           textKey("Jewelled Steel Disc"),
                                           textKey("Jewelled Gold Star"),
                                           textKey("Jewelled Blue Hooks"),
                                           textKey("Jewelled Red Ring"),
                                           textKey("Jewelled Teal Disc"),
                                           textKey("Jewelled Violet Star"),
                                           textKey("Jewelled Green Hooks"),
                                           textKey("Jewelled Grey Ring"),
                                           textKey("Jewelled Orange Disc"),
                                           textKey("Jewelled Pink Star"),
                                           textKey("Jewelled Lilac Hooks")};
// The same index also goes to PlayerShoot::offensePath, so a name moved within this table would be
// shown with another ability's cooldown.
constexpr std::string_view kOffense[] = {
    textKey("Fire Shot"),  textKey("Bolt"),         textKey("Ice Shard"),  textKey("Wind Blade"),
    textKey("Water Wave"), textKey("Leaf Storm"),   textKey("Shadow Orb"), textKey("Star Burst"),
    textKey("Comet"),      textKey("Poison Cloud"), textKey("Rune"),       textKey("Sun Flare"),
    textKey("Spear"),      textKey("Dragon"),       textKey("Void")};
// Nine names, tied by index to PlayerShoot::defensePath in the same way.
constexpr std::string_view kDefense[] = {
    textKey("Hex Shield"), textKey("Bubble"),   textKey("Stone Wall"),
    textKey("Leaf Guard"), textKey("Ice Wall"), textKey("Lotus"),
    textKey("Mirror"),     textKey("Vortex"),   textKey("Thorns")};

// What each kind of item does (the parts of the game that tell them apart).
constexpr std::string_view kNinjaLine =
    textKey("A look of your own: every ninja runs and bounces alike.");
constexpr std::string_view kShurikenLine =
    textKey("A look of your own: every shuriken flies and hits alike.");
// The marker must stay "{seconds}", since itemInfo fills it under the name "seconds".
constexpr std::string_view kOffenseLine = textKey(
    "Kills demons for rubies and XP, breaks shots and kunai.\nReady again after {seconds} s.");
// Only the cooldown is filled in; the "3 s" is plain text and does not follow a change in the
// templates.
constexpr std::string_view kDefenseLine = textKey(
    "Kills demons for rubies (no XP), breaks shots and kunai\nfor 3 s. Ready again after {seconds} "
    "s.");

// The cooldown a shot template gives its ability ("6.5"), or "?" when it cannot be read.
std::string cooldownOf(const std::string& path, const char* behaviour) {
  const kh::TemplateLookup& t = kh::findTemplate(path);
  if (t.asset) {
    const nlohmann::json& root = t.asset->root;
    // The first component of the wanted type with a numeric "cooldownTime" gives the answer; one
    // of that type without such a number is passed over and the search goes on.
    if (auto cs = root.find("components"); cs != root.end() && cs->is_array())
      for (const auto& c : *cs)
        if (c.is_object() && c.value("type", "") == behaviour)
          if (auto v = c.find("cooldownTime"); v != c.end() && v->is_number()) {
            char s[16];
            // "%g" drops trailing zeros, so 6.5 gives "6.5" and 8.0 gives "8".
            std::snprintf(s, sizeof s, "%g", v->get<double>());
            return s;
          }
  }
  return "?";
}

// N is deduced from the table, so a longer table needs no change here. An index of -1, or 9 in the
// nine defense names, gives an empty view, which itemInfo takes as "no such item".
template <size_t N>
std::string_view nameIn(const std::string_view (&names)[N], int i) {
  return i >= 0 && size_t(i) < N ? names[size_t(i)] : std::string_view{};
}

}  // namespace

ItemInfo itemInfo(Catalogue c, int i) {
  switch (c) {
    case Catalogue::Ninja:
      if (auto n = nameIn(kNinjas, i); !n.empty()) return {std::string(n), std::string(kNinjaLine)};
      break;
    case Catalogue::Shuriken:
      if (auto n = nameIn(kShurikens, i); !n.empty())
        return {std::string(n), std::string(kShurikenLine)};
      break;
    // The template is looked up only after the index has passed the name table, so a path is never
    // asked for an index without a name.
    case Catalogue::Offense:
      if (auto n = nameIn(kOffense, i); !n.empty())
        return {std::string(n),
                kh::fillIn(kOffenseLine,
                           {{"seconds", cooldownOf(PlayerShoot::offensePath(i), "AbilityShot")}})};
      break;
    // The cooldown sits in a differently named component here; a type name that does not match the
    // template's would put "?" in the line.
    case Catalogue::Defense:
      if (auto n = nameIn(kDefense, i); !n.empty())
        return {std::string(n),
                kh::fillIn(kDefenseLine, {{"seconds", cooldownOf(PlayerShoot::defensePath(i),
                                                                 "DefenseShotScript")}})};
      break;
    default:
      break;
  }
  // Reached by an index without a name and by a catalogue without a case above.
  return {};
}
