/*
 * Draws the player's current choices by polling: every frame each display reads its index from the
 * profile, turns it into a resource path and puts the sprite on its picture. Ninjas, shurikens and
 * power buttons have a sprite path of their own, while abilities borrow the sprite found inside
 * their shot's template. The target component is looked up once in awake, which must run before an
 * update can draw anything. Without a profile a display leaves its picture as it was.
 */
#include "menus/LoadoutDisplay.h"

#include "combat/PlayerShoot.h"
#include "combat/Projectiles.h"
#include "platform/SceneBuilder.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

// The image is looked up only when the object has no sprite renderer, so at most one pointer is
// set. An empty reference leaves both null, and show then does nothing. The pointers own nothing
// and are valid only as long as the component they point to.
LoadoutPicture LoadoutPicture::of(const kh::Ref<kh::Object>& object) {
  LoadoutPicture picture;
  if (kh::Object* o = object.get()) {
    picture.renderer = o->getComponent<kh::SpriteRenderer>();
    if (!picture.renderer) picture.image = o->getComponent<kh::Image>();
  }
  return picture;
}

void LoadoutPicture::show(const kh::SpriteRef& sprite) const {
  if (renderer) renderer->sprite = sprite;
  if (image) image->sprite = sprite;
}

// Button 3 gives "Sprites/PowerBtns/btn3_lg". The number is not checked here.
std::string powerButtonSpritePath(int button) {
  return "Sprites/PowerBtns/btn" + std::to_string(button) + "_lg";
}

namespace {

// Searches depth first: a node's own components in their listed order, then each child's whole
// subtree before the next child. The returned pointer leads into the JSON passed in, so it is
// valid only while that document lives. With the root at depth 0, nodes deeper than 16 are
// ignored, which bounds the recursion.
const nlohmann::json* findSpritePath(const nlohmann::json& node, int depth) {
  if (!node.is_object() || depth > 16) return nullptr;
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object()) continue;
      auto type = c.find("type");
      auto sprite = c.find("sprite");
      // A component without a type, or whose sprite is not a string, is passed over and the search
      // goes on, so a null sprite does not hide a usable one further down.
      if (type == c.end() || sprite == c.end() || !sprite->is_string()) continue;
      if (*type == "SpriteRenderer" || *type == "Image") return &*sprite;
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it)
      if (const nlohmann::json* found = findSpritePath(child, depth + 1)) return found;
  }
  return nullptr;
}

// Shows the picture of an ability's shot template; templates are cached, so the sprite is looked
// up again only when the ability changes.
void showShot(const std::string& path, kh::TemplateRef& tmpl, kh::TemplateRef& spriteOf,
              kh::SpriteRef& sprite, const LoadoutPicture& picture) {
  tmpl = kh::loadTemplate(path);
  // A null template has to enter the branch too. On a first call both references can be null and
  // so equal, and the sprite held from before would stay; this way it is cleared.
  if (tmpl != spriteOf || !tmpl) {
    sprite = templateSprite(tmpl);
    spriteOf = tmpl;
  }
  // The sprite is put on the picture on every call, even when it was not looked up again, so a
  // change made to the picture elsewhere lasts only until the next call.
  picture.show(sprite);
}

// Loads the sprite for an index into a picture, as the profile holds it now.
void showIndexed(std::string path, kh::SpriteRef& sprite, const LoadoutPicture& picture) {
  // Unlike showShot, this asks for the sprite on every call and keeps no record of the last index,
  // so a changed selection needs no special handling.
  sprite = kh::loadSprite(path, "the loadout display");
  picture.show(sprite);
}

}  // namespace

// Works on the template's JSON alone, so no object has to be created to learn its picture. A null
// template gives a null sprite.
kh::SpriteRef templateSprite(const kh::TemplateRef& tmpl) {
  if (!tmpl) return nullptr;
  const nlohmann::json* path = findSpritePath(tmpl->root, 0);
  return path ? kh::loadSprite(path->get<std::string>(),
                               tmpl->file + " (its picture, for the loadout display)")
              : nullptr;
}

// The sprite is also stored in the public currentPlayerSprite, which is overwritten on each call.
void ShowCurrentNinjaScript::ShowPlayer() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(PlayerScript::spritePath(profile->selected_Index), currentPlayerSprite,
              currentPlayer_Renderer);
}

void ShowCurrentShurikenScript::ShowShuriken() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(shurikenSpritePath(profile->selected_Index2), currentShurikenSprite,
              currentShuriken_Renderer);
}

void ShowCurrentPowerShot::ShowBtn() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(powerButtonSpritePath(profile->btn_Index), currentBtnSprite, currentBtn_Renderer);
}

void ShowCurrentAbilityScript::ShowAbility() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  // The path comes from PlayerShoot, so the display and the shot stay in step if the mapping from
  // index to template changes. spriteOf_ remembers the template between frames.
  showShot(PlayerShoot::offensePath(profile->offense_Index), getAbility, spriteOf_,
           currentAbilitySprite, currentAbility_Renderer);
}

void ShowCurrentDefenseScript::ShowDefense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  // Defense has its own index, path function and remembered template, so a change of offense
  // ability does not cause a new lookup here.
  showShot(PlayerShoot::defensePath(profile->defense_Index), getDefense, spriteOf_,
           currentDefenseSprite, currentDefense_Renderer);
}

// One behaviour serves two objects, so both targets are resolved here; either may be empty without
// affecting the other.
void ShowCurrentlySelectedScript::awake() {
  currentPlayer_Renderer = LoadoutPicture::of(currentPlayer);
  currentShuriken_Renderer = LoadoutPicture::of(currentShuriken);
}

void ShowCurrentlySelectedScript::ShowPlayer() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(PlayerScript::spritePath(profile->selected_Index), currentPlayerSprite,
              currentPlayer_Renderer);
}

void ShowCurrentlySelectedScript::ShowShuriken() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(shurikenSpritePath(profile->selected_Index2), currentShurikenSprite,
              currentShuriken_Renderer);
}

namespace {
const kh::Registration<ShowCurrentNinjaScript> kNinja("ShowCurrentNinjaScript", [](auto& c) {
  c.field("currentPlayer", &ShowCurrentNinjaScript::currentPlayer)
      .field("currentPlayerSprite", &ShowCurrentNinjaScript::currentPlayerSprite)
      .op("ShowPlayer", &ShowCurrentNinjaScript::ShowPlayer);
});
const kh::Registration<ShowCurrentShurikenScript> kShuriken(
    "ShowCurrentShurikenScript", [](auto& c) {
      c.field("currentShuriken", &ShowCurrentShurikenScript::currentShuriken)
          .field("currentShurikenSprite", &ShowCurrentShurikenScript::currentShurikenSprite)
          .op("ShowShuriken", &ShowCurrentShurikenScript::ShowShuriken);
    });
const kh::Registration<ShowCurrentPowerShot> kPower("ShowCurrentPowerShot", [](auto& c) {
  c.field("currentBtn", &ShowCurrentPowerShot::currentBtn)
      .field("currentBtnSprite", &ShowCurrentPowerShot::currentBtnSprite)
      .op("ShowBtn", &ShowCurrentPowerShot::ShowBtn);
});
// The target picture and spriteOf_ are left out of the fields, since awake and showShot fill them
// at run time.
const kh::Registration<ShowCurrentAbilityScript> kAbility("ShowCurrentAbilityScript", [](auto& c) {
  c.field("currentAbility", &ShowCurrentAbilityScript::currentAbility)
      .field("getAbility", &ShowCurrentAbilityScript::getAbility)
      .field("currentAbilitySprite", &ShowCurrentAbilityScript::currentAbilitySprite)
      .op("ShowAbility", &ShowCurrentAbilityScript::ShowAbility);
});
const kh::Registration<ShowCurrentDefenseScript> kDefense("ShowCurrentDefenseScript", [](auto& c) {
  c.field("currentDefense", &ShowCurrentDefenseScript::currentDefense)
      .field("getDefense", &ShowCurrentDefenseScript::getDefense)
      .field("currentDefenseSprite", &ShowCurrentDefenseScript::currentDefenseSprite)
      .op("ShowDefense", &ShowCurrentDefenseScript::ShowDefense);
});
// The two ops can be called separately, and each refreshes only its own picture.
const kh::Registration<ShowCurrentlySelectedScript> kBoth(
    "ShowCurrentlySelectedScript", [](auto& c) {
      c.field("currentPlayer", &ShowCurrentlySelectedScript::currentPlayer)
          .field("currentPlayerSprite", &ShowCurrentlySelectedScript::currentPlayerSprite)
          .field("currentShuriken", &ShowCurrentlySelectedScript::currentShuriken)
          .field("currentShurikenSprite", &ShowCurrentlySelectedScript::currentShurikenSprite)
          .op("ShowPlayer", &ShowCurrentlySelectedScript::ShowPlayer)
          .op("ShowShuriken", &ShowCurrentlySelectedScript::ShowShuriken);
    });
}  // namespace
